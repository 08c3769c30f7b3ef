// Skeleton node: playback clock, blending, bone transforms, bounding box and drawing. Pictures are
// resolved (textures loaded and retained) once per node; a frame reuses the per-bone caches.
#include "engine/skeleton/SkeletonNode.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Redraw.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonCache.h"

namespace eng {

namespace {

// Plays a skeleton's animations on a scene node and draws its bones as textured quads.
// Initialising takes shared skeleton data, loads its pictures and adds a stepper that advances the
// playback once it runs. Starting, stepping or replacing the playback only marks the pose stale
// and asks for a redraw. The first reader, drawing or the bounding box for example, then computes
// bone states, transforms and draw order together, so code that reads those caches must call
// ensurePose() first.
uint8_t channel(float value, uint8_t cascaded) {
    const long v = std::lround(std::clamp(value, 0.0f, 255.0f) * cascaded / 255.0f);
    return static_cast<uint8_t>(v);
}

}  // namespace

SkeletonNode* SkeletonNode::create(const std::string& name) {
    SkeletonNode* node = new SkeletonNode();
    if (!node->initWithName(name)) {
        // Nothing else holds the node yet, so it is deleted directly; the destructor copes with a
        // node that has no data or pictures.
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
        // The base node is initialised even though this fails; initWithData(), which otherwise
        // does it, is not reached.
        Node::init();
        return false;
    }
    return initWithData(std::move(data));
}

bool SkeletonNode::initWithData(std::shared_ptr<const SkeletonData> data) {
    if (!Node::init() || !data) return false;
    // Checked before the old pictures and data are dropped, so a refused skeleton leaves those in
    // place.
    if (data->bones.size() > static_cast<size_t>(SkeletonPlayback::kMaxBones)) {
        logPrint(LogPriority::Error, "skeleton",
                 "skeleton \"%s\" has %zu bones, more than the %d a skeleton may have", data->name.c_str(),
                 data->bones.size(), SkeletonPlayback::kMaxBones);
        return false;
    }
    releasePictures();
    _data = std::move(data);
    *_playback = SkeletonPlayback{};
    setContentSize(_data->contentSize);
    setAnchorPoint(_data->anchor);

    const size_t n = _data->bones.size();
    // The per-bone arrays get their size here and keep it, because posing and drawing index them
    // by bone without checking bounds.
    _pose.resize(n);
    _boneToSkeleton.resize(n);
    _quadToNode.resize(n);
    _drawOrder.resize(n);
    for (size_t i = 0; i < n; ++i) {
        _pose[i] = _data->bones[i].rest;
        // Starts as each bone index once; updateDrawOrder() only reorders these entries, so no
        // bone is lost or drawn twice.
        _drawOrder[i] = static_cast<int>(i);
    }
    loadPictures();
    updatePose();
    // The callback captures this, so the destructor has to remove it. While _hosted is set it does
    // nothing, and the clock moves only if step() is called from elsewhere.
    ActionManager::instance().addStepper(this, [this](float) {
        if (!_hosted) step();
    });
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
        ActionManager::instance().addStepper(this, [this](float) {
            if (!_hosted) step();
        });
}

void SkeletonNode::loadPictures() {
    // These three arrays run parallel to the data's pictures, so a bone's picture index works in
    // each of them, even for a picture that failed to load.
    _pictures.assign(_data->pictures.size(), Picture{});
    _pictureSizes.assign(_data->pictures.size(), Size());
    _pivotShifts.assign(_data->pictures.size(), AffineTransform::identity());
    for (size_t i = 0; i < _data->pictures.size(); ++i) {
        const SkeletonPicture& pic = _data->pictures[i];
        Picture& out = _pictures[i];
        const std::string path =
            _data->folder + (pic.texture >= 0 ? _data->textures[static_cast<size_t>(pic.texture)] : pic.file);
        Texture* texture = TextureCache::instance().load(path);  // logs a missing file itself
        // A given rectangle is kept even when the texture is missing, so the picture still has its
        // size for the pivot and the bounding box. Without either, the size stays zero.
        if (pic.hasRect) {
            out.src = pic.rect;
        } else if (texture) {
            out.src = Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                           static_cast<float>(texture->getPixelsHigh()));
        }
        // Compares the right and bottom edges with the texture: a rectangle at x 200 that is 100
        // wide ends at 300 and is refused on a texture 256 wide.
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
            // This reference is given back in releasePictures(); a picture left without a texture
            // takes none.
            texture->retain();
            out.texture = texture;
        }
        _pictureSizes[i] = out.src.size;
        _pivotShifts[i] = skeletonpose::pivotShift(pic, _pictureSizes[i]);
    }
}

// Clearing the lists makes a second call harmless, which matters because both initWithData() and
// the destructor call this.
void SkeletonNode::releasePictures() {
    for (Picture& p : _pictures)
        if (p.texture) p.texture->release();
    _pictures.clear();
    _pictureSizes.clear();
    _pivotShifts.clear();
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
    // The pointer difference turns the animation found into its index, so the third one gives 2.
    // _pose must still hold the old pose here, as it is passed in as the start of the blend.
    startPlayback(*_playback, *_data, static_cast<int>(anim - _data->animations.data()), blendFrames, loop,
                  ActionManager::instance().currentFrame(), _pose.data());
    updatePose();
}

const std::string& SkeletonNode::currentAnimationName() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return _playback->animation >= 0 ? _data->animations[static_cast<size_t>(_playback->animation)].name
                                     : none;
}

void SkeletonNode::step() {
    // When the playback reports no change, the cached pose stays valid and no redraw is requested.
    if (stepPlayback(*_playback, ActionManager::instance().frameCount())) updatePose();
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
    // The order matters: bone placement reads the new states, and sorting reads their new z
    // values.
    playbackPose(*_data, *_playback, _pose.data());
    skeletonpose::placeBones(*_data, _pose.data(), _pivotShifts.data(), _boneToSkeleton.data(),
                             _quadToNode.data());
    updateDrawOrder();
}

void SkeletonNode::updateDrawOrder() {
    // Insertion sort by (z, bone index): no allocation, and nearly free when the order did not change.
    for (size_t i = 1; i < _drawOrder.size(); ++i) {
        // With z values 1, 0, 0 for bones 0, 1, 2, the order 0, 1, 2 becomes 1, 0, 2 and then 1,
        // 2, 0.
        const int bone = _drawOrder[i];
        const int z = _pose[static_cast<size_t>(bone)].z;
        size_t j = i;
        while (j > 0) {
            const int prev = _drawOrder[j - 1];
            const int pz = _pose[static_cast<size_t>(prev)].z;
            // Equal z falls back to the bone index, so the result depends on the current pose
            // alone and not on the order left by an earlier frame.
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
    Rect box;
    if (_data && skeletonpose::visibleBox(*_data, _pose.data(), _quadToNode.data(), _pictureSizes.data(),
                                          toParent, box))
        return box;
    // With no data or nothing visible, the box is an empty one at the anchor point in the parent's
    // space, not at the parent's origin.
    return Rect(toParent.apply(getAnchorPointInPoints()), Size());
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
        // Tested after combining with the node's opacity: a bone at 1 under a node at 100 gives
        // 0.39, which rounds to 0 and is skipped.
        if (boneState.opacity == 0) continue;
        boneState.color = Color3B(channel(s.red, state.color.r), channel(s.green, state.color.g),
                                  channel(s.blue, state.color.b));
        renderer.drawTexture(pic.texture, pic.src,
                             AffineTransform::concat(_quadToNode[static_cast<size_t>(bone)], nodeToWorld),
                             _pictureSizes[static_cast<size_t>(s.picture)], boneState);
    }
}

bool SkeletonNode::setPlayback(const SkeletonPlayback& playback) {
    if (!_data) return false;
    // -1 is accepted and means that no animation plays; with three animations the valid range is
    // -1 to 2. A wider value would later index past the animation list.
    if (playback.animation < -1 || playback.animation >= static_cast<int>(_data->animations.size())) {
        logPrint(LogPriority::Error, "skeleton",
                 "skeleton \"%s\" has no animation %d (of %zu); the playback given is not its own",
                 _data->name.c_str(), playback.animation, _data->animations.size());
        return false;
    }
    // The caller may pass the very object the node already plays from, after changing it in place.
    // The copy is then skipped, but the pose must still be marked stale.
    if (&playback != _playback) *_playback = playback;
    updatePose();
    return true;
}

// The node does not own the store: it must stay alive until another one is set or null switches
// back to the node's own. The pose is not marked stale, since the copied playback gives the same
// one.
void SkeletonNode::keepPlaybackIn(SkeletonPlayback* store) {
    SkeletonPlayback* next = store ? store : &_ownPlayback;
    if (next == _playback) return;
    *next = *_playback;  // what plays carries on from the new place
    _playback = next;
}

}  // namespace eng
