// HerosAnim: roster lookup and skeleton construction for a hero id.
// Limits: a missing or broken animation file is reported by the engine's skeleton cache, not here.
#include "game/fighters/HerosAnim.h"

#include "engine/skeleton/SkeletonCache.h"
#include "game/assets/AssetCatalog.h"

static_assert(PosePlayback::kMaxBones == eng::SkeletonPlayback::kMaxBones,
              "a fighter's state holds the blend of every bone a skeleton may have");

namespace {
// Skeletons sit this far above the point they are placed at, so that the feet meet the stage line.
constexpr float kLift = 20.0f;
}  // namespace

HerosAnim* HerosAnim::create(int id) {
    auto* anim = new HerosAnim();
    anim->myInit(id);
    anim->autorelease();
    return anim;
}

bool HerosAnim::myInit(int id) {
    this->id = id;
    const char* name = skeletonName(id);
    if (!name) {
        eng::Node::init();  // an empty node, safe to add, play and measure
        return true;
    }
    eng::SkeletonCache::instance().registerFile(animationFile(id));
    initWithName(name);
    return true;
}

HerosAnim::~HerosAnim() = default;

void HerosAnim::setPosition(eng::Vec2 point) {
    eng::SkeletonNode::setPosition(eng::Vec2(point.x, point.y + kLift));
}

void HerosAnim::savePose(PosePlayback& out) const {
    const eng::SkeletonPlayback& p = playback();
    out.animation = p.animation;
    out.loop = p.loop;
    out.blend = p.blend;
    out.length = p.length;
    out.elapsed = p.elapsed;
    out.playFrame = static_cast<int64_t>(p.playFrame);
    for (int i = 0; i < PosePlayback::kMaxBones; ++i) {
        const eng::BlendBone& b = p.blendFrom[i];
        out.blendFrom[i] =
            PoseBone{b.x, b.y, b.rotation, b.scaleX, b.scaleY, b.opacity, b.red, b.green, b.blue};
    }
}

bool HerosAnim::restorePose(const PosePlayback& saved) {
    eng::SkeletonPlayback p;
    p.animation = saved.animation;
    p.loop = saved.loop;
    p.blend = saved.blend;
    p.length = saved.length;
    p.elapsed = saved.elapsed;
    p.playFrame = static_cast<uint64_t>(saved.playFrame);
    for (int i = 0; i < PosePlayback::kMaxBones; ++i) {
        const PoseBone& b = saved.blendFrom[i];
        p.blendFrom[i] =
            eng::BlendBone{b.x, b.y, b.rotation, b.scaleX, b.scaleY, b.opacity, b.red, b.green, b.blue};
    }
    return setPlayback(p);
}

const char* HerosAnim::skeletonName(int id) {
    return id >= 0 && id < game::kHeroCount ? game::kHeroSkeletonNames[id] : nullptr;
}

std::string HerosAnim::animationFile(int id) {
    return game::heroSkeletonPath(id);
}
