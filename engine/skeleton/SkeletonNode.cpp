// Skeleton node: playback clock, blending, bone transforms, bounding box and drawing. Pictures are
// resolved (textures loaded and retained) once per node; a frame reuses the per-bone caches.
#include "engine/skeleton/SkeletonNode.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Redraw.h"
#include "engine/base/Trig.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonCache.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// translate(x, y) * rotate(clockwise) * scale, the bone's local transform.
AffineTransform boneTransform(const BoneState& s) {
    const float radians = s.rotation * kPi / 180.0f;
    const SinCos sc = sinCos(radians);
    const float cs = static_cast<float>(sc.cos), sn = static_cast<float>(sc.sin);
    return AffineTransform{s.scaleX * cs, -s.scaleX * sn, s.scaleY * sn, s.scaleY * cs, s.x, s.y};
}

uint8_t channel(float value, uint8_t cascaded) {
    const long v = std::lround(std::clamp(value, 0.0f, 255.0f) * cascaded / 255.0f);
    return static_cast<uint8_t>(v);
}

}  // namespace

SkeletonNode* SkeletonNode::create(const std::string& name) {
    SkeletonNode* node = new SkeletonNode();
    if (!node->initWithName(name)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SkeletonNode::initWithName(const std::string& name) {
    std::shared_ptr<const SkeletonData> data = SkeletonCache::instance().find(name);
    if (!data) {
        logPrint(LogPriority::Error, "skeleton", "no skeleton named \"%s\" is registered", name.c_str());
        Node::init();
        return false;
    }
    return initWithData(std::move(data));
}

bool SkeletonNode::initWithData(std::shared_ptr<const SkeletonData> data) {
    if (!Node::init() || !data) return false;
    releasePictures();
    _data = std::move(data);
    _animation = nullptr;
    _elapsed = 0;
    setContentSize(_data->contentSize);
    setAnchorPoint(_data->anchor);

    const size_t n = _data->bones.size();
    _pose.resize(n);
    _animPose.resize(n);
    _blendFrom.resize(n);
    _boneToSkeleton.resize(n);
    _quadToNode.resize(n);
    _drawOrder.resize(n);
    for (size_t i = 0; i < n; ++i) {
        _pose[i] = _data->bones[i].rest;
        _drawOrder[i] = static_cast<int>(i);
    }
    loadPictures();
    updatePose();
    ActionManager::instance().addStepper(this, [this](float) { step(); });
    return true;
}

SkeletonNode::~SkeletonNode() {
    ActionManager::instance().removeStepper(this);
    releasePictures();
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    // A cleanup (removal from a parent) drops the stepper; a node added again must move again.
    if (_data && !ActionManager::instance().hasStepper(this))
        ActionManager::instance().addStepper(this, [this](float) { step(); });
}

void SkeletonNode::loadPictures() {
    _pictures.assign(_data->pictures.size(), Picture{});
    for (size_t i = 0; i < _data->pictures.size(); ++i) {
        const SkeletonPicture& pic = _data->pictures[i];
        Picture& out = _pictures[i];
        const std::string path =
            _data->folder + (pic.texture >= 0 ? _data->textures[static_cast<size_t>(pic.texture)] : pic.file);
        Texture* texture = TextureCache::instance().load(path);  // logs a missing file itself
        if (pic.hasRect) {
            out.src = pic.rect;
        } else if (texture) {
            out.src = Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                           static_cast<float>(texture->getPixelsHigh()));
        }
        out.size = out.src.size;
        if (texture &&
            (out.src.getMaxX() > texture->getPixelsWide() || out.src.getMaxY() > texture->getPixelsHigh())) {
            logPrint(
                LogPriority::Error, "skeleton",
                "skeleton file \"%s\": picture \"%s\" lies outside its %dx%d texture \"%s\"; it is not drawn",
                _data->sourcePath.c_str(), pic.name.c_str(), texture->getPixelsWide(),
                texture->getPixelsHigh(), path.c_str());
            texture = nullptr;
        }
        if (texture) {
            texture->retain();
            out.texture = texture;
        }
        out.pivotShift =
            AffineTransform::translation(-pic.pivot.x * out.size.width, -pic.pivot.y * out.size.height);
    }
}

void SkeletonNode::releasePictures() {
    for (Picture& p : _pictures)
        if (p.texture) p.texture->release();
    _pictures.clear();
}

void SkeletonNode::play(const std::string& animation, int blendFrames, int loop) {
    const SkeletonAnimation* anim = _data ? _data->findAnimation(animation) : nullptr;
    if (!anim) {
        logPrint(LogPriority::Error, "skeleton",
                 "skeleton \"%s\" has no animation \"%s\"; keeping the current pose",
                 _data ? _data->name.c_str() : "", animation.c_str());
        return;
    }
    ensurePose();  // the pose blended from is the one shown until now
    _animation = anim;
    _loop = loop < 0 ? anim->loop : loop != 0;
    _blend = blendFrames < 0 ? anim->blend : std::min(blendFrames, 100000);
    _length = anim->gameFrames();
    _elapsed = 0;
    // Like an action: started in frame P it shows its first frame in P and advances from P + 1 on.
    _playFrame = ActionManager::instance().currentFrame();
    _blendFrom = _pose;  // same size: no allocation
    updatePose();
}

bool SkeletonNode::isPlaying() const {
    if (!_animation) return false;
    // Game logic of frame P + j runs before the frame's step, when j - 1 steps are done (none in P):
    // playing for j <= N.
    return _loop || _elapsed < _length || _elapsed == 0;
}

const std::string& SkeletonNode::currentAnimationName() const {
    static const std::string none;
    return _animation ? _animation->name : none;
}

void SkeletonNode::step() {
    if (!_animation || ActionManager::instance().frameCount() <= _playFrame) return;
    // A finished, fully blended non-looping animation shows a fixed pose; nothing left to compute.
    if (!_loop && _elapsed >= _length && _elapsed >= _blend) return;
    ++_elapsed;
    updatePose();
}

void SkeletonNode::updatePose() {
    if (!_data) return;
    Redraw::request();
    // The pose follows from the playback alone, so it is worked out when first read: frames played
    // again after a restore, or without drawing, step poses nobody looks at.
    _poseStale = true;
}

void SkeletonNode::ensurePose() const {
    // The caches are not part of what the node shows from outside: filling them late changes nothing seen.
    if (_poseStale) const_cast<SkeletonNode*>(this)->computePose();
}

void SkeletonNode::computePose() {
    _poseStale = false;
    if (!_data) return;
    const size_t n = _data->bones.size();
    if (_animation) {
        float t = 0;
        if (_length > 0) {
            const int64_t k = _loop ? _elapsed % _length : std::min<int64_t>(_elapsed, _length);
            t = static_cast<float>(static_cast<double>(_animation->duration) * static_cast<double>(k) /
                                   _length);
        }
        _animation->sample(t, _data->bones, _animPose.data());
        if (_elapsed < _blend) {
            const float w = static_cast<float>(_elapsed) / static_cast<float>(_blend);
            for (size_t i = 0; i < n; ++i) _pose[i] = BoneState::mix(_blendFrom[i], _animPose[i], w);
        } else {
            for (size_t i = 0; i < n; ++i) _pose[i] = _animPose[i];
        }
    }
    const AffineTransform skeletonToNode = AffineTransform::translation(
        _data->anchor.x * _data->contentSize.width, _data->anchor.y * _data->contentSize.height);
    for (size_t i = 0; i < n; ++i) {
        const AffineTransform local = boneTransform(_pose[i]);
        const int parent = _data->bones[i].parent;
        _boneToSkeleton[i] =
            parent < 0 ? local : AffineTransform::concat(local, _boneToSkeleton[static_cast<size_t>(parent)]);
        const int picture = _pose[i].picture;
        const AffineTransform quadToBone =
            picture >= 0 ? _pictures[static_cast<size_t>(picture)].pivotShift : AffineTransform::identity();
        _quadToNode[i] =
            AffineTransform::concat(AffineTransform::concat(quadToBone, _boneToSkeleton[i]), skeletonToNode);
    }
    updateDrawOrder();
}

void SkeletonNode::updateDrawOrder() {
    // Insertion sort by (z, bone index): no allocation, and nearly free when the order did not change.
    for (size_t i = 1; i < _drawOrder.size(); ++i) {
        const int bone = _drawOrder[i];
        const int z = _pose[static_cast<size_t>(bone)].z;
        size_t j = i;
        while (j > 0) {
            const int prev = _drawOrder[j - 1];
            const int pz = _pose[static_cast<size_t>(prev)].z;
            if (pz < z || (pz == z && prev < bone)) break;
            _drawOrder[j] = prev;
            --j;
        }
        _drawOrder[j] = bone;
    }
}

Rect SkeletonNode::getBoundingBox() const {
    ensurePose();
    const AffineTransform& toParent = getNodeToParentTransform();
    bool any = false;
    Rect box;
    if (_data) {
        for (size_t i = 0; i < _pose.size(); ++i) {
            const BoneState& s = _pose[i];
            if (!s.visible || s.picture < 0) continue;
            const Size size = _pictures[static_cast<size_t>(s.picture)].size;
            const Rect r = AffineTransform::concat(_quadToNode[i], toParent).applyToRect(Rect(Vec2(), size));
            box = any ? box.unionWithRect(r) : r;
            any = true;
        }
    }
    if (!any) return Rect(toParent.apply(getAnchorPointInPoints()), Size());
    return box;
}

void SkeletonNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!_data) return;
    ensurePose();
    for (int bone : _drawOrder) {
        const BoneState& s = _pose[static_cast<size_t>(bone)];
        if (!s.visible || s.picture < 0) continue;
        const Picture& pic = _pictures[static_cast<size_t>(s.picture)];
        if (!pic.texture) continue;
        DrawState boneState;
        boneState.opacity = channel(s.opacity, state.opacity);
        if (boneState.opacity == 0) continue;
        boneState.color = Color3B(channel(s.red, state.color.r), channel(s.green, state.color.g),
                                  channel(s.blue, state.color.b));
        renderer.drawTexture(pic.texture, pic.src,
                             AffineTransform::concat(_quadToNode[static_cast<size_t>(bone)], nodeToWorld),
                             pic.size, boneState);
    }
}

SkeletonNode::Playback SkeletonNode::savePlayback() const {
    Playback saved{_animation, _loop, _blend, _length, _elapsed, _playFrame, {}};
    if (_animation && _elapsed < _blend) saved.blendFrom = _blendFrom;
    return saved;
}

void SkeletonNode::restorePlayback(const Playback& saved, int64_t frameShift) {
    if (!_data || (!saved.blendFrom.empty() && saved.blendFrom.size() != _blendFrom.size())) return;
    _animation = saved.animation;
    _loop = saved.loop;
    _blend = saved.blend;
    _length = saved.length;
    _elapsed = saved.elapsed;
    _playFrame = static_cast<uint64_t>(static_cast<int64_t>(saved.playFrame) + frameShift);
    if (!saved.blendFrom.empty()) _blendFrom = saved.blendFrom;
    // Never played: the rest pose, which no animation has changed.
    if (!_animation)
        for (size_t i = 0; i < _pose.size(); ++i) _pose[i] = _data->bones[i].rest;
    updatePose();
}

}  // namespace eng
