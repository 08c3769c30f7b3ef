// HerosAnim: roster lookup and skeleton construction for a hero id.
// Limits: a missing or broken animation file is reported by the engine's skeleton cache, not here.
#include "game/fighters/HerosAnim.h"

#include "engine/skeleton/SkeletonCache.h"
#include "game/assets/AssetCatalog.h"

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

const char* HerosAnim::skeletonName(int id) {
    return id >= 0 && id < game::kHeroCount ? game::kHeroSkeletonNames[id] : nullptr;
}

std::string HerosAnim::animationFile(int id) {
    return game::heroSkeletonPath(id);
}
