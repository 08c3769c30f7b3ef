// HerosAnim: roster lookup and skeleton construction for a hero id.
// Limits: a missing or broken animation file is reported by the engine's skeleton cache, not here.
#include "game/fighters/HerosAnim.h"

#include <cstddef>
#include <new>
#include <type_traits>

#include "engine/skeleton/SkeletonCache.h"
#include "game/assets/AssetCatalog.h"

namespace {

// std::bit_cast, which the browser build's C++ library lacks; gcc and clang both have the builtin.
template <class To, class From>
constexpr To bitCopy(const From& from) {
    static_assert(
        sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
        "a copy of the bits needs two plain values of one size");
    return __builtin_bit_cast(To, from);
}

// The fight's state and the skeleton hold the playback in one layout, so a copy of its bits converts it
// exactly, field for field (a frame number read back as the same 64 bits). Worked out by the compiler:
// a field moved, retyped or added on one side only fails the build.
constexpr bool convertsFieldForField() {
    PosePlayback p;
    p.animation = 3;
    p.loop = true;
    p.blend = 5;
    p.length = 7;
    p.elapsed = 11;
    p.playFrame = 13;
    p.blendFrom[PosePlayback::kMaxBones - 1] = PoseBone{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto e = bitCopy<eng::SkeletonPlayback>(p);
    const eng::BlendBone& b = e.blendFrom[eng::SkeletonPlayback::kMaxBones - 1];
    return e.animation == 3 && e.loop && e.blend == 5 && e.length == 7 && e.elapsed == 11 &&
           e.playFrame == 13 && b.x == 1 && b.y == 2 && b.rotation == 3 && b.scaleX == 4 && b.scaleY == 5 &&
           b.opacity == 6 && b.red == 7 && b.green == 8 && b.blue == 9;
}
static_assert(PosePlayback::kMaxBones == eng::SkeletonPlayback::kMaxBones,
              "a fighter's state holds the blend of every bone a skeleton may have");
static_assert(convertsFieldForField(), "the fight's state and the skeleton hold the playback alike");
// The skeleton plays a fighter's playback in the state's bytes, as its own type.
static_assert(sizeof(eng::SkeletonPlayback) == sizeof(FighterState::pose) &&
                  alignof(eng::SkeletonPlayback) <= alignof(FighterState) &&
                  offsetof(FighterState, pose) % alignof(eng::SkeletonPlayback) == 0,
              "a fighter's state has room for the skeleton's playback, aligned as it needs");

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

void HerosAnim::keepPoseIn(FighterState* values) {
    if (!values) {
        keepPlaybackIn(nullptr);
        _keptPose = nullptr;
        return;
    }
    void* bytes = values->pose.data();
    if (bytes == _keptPose) return;
    // The skeleton's playback is made in the state's bytes (the values read them back as a PosePlayback), so
    // the state holds the playback as it stands at every moment.
    keepPlaybackIn(nullptr);
    _keptPose = ::new (bytes) eng::SkeletonPlayback(playback());
    keepPlaybackIn(_keptPose);
}

bool HerosAnim::poseRestored(int64_t frameShift) {
    if (!_keptPose) return false;
    _keptPose->playFrame += static_cast<uint64_t>(frameShift);
    if (setPlayback(*_keptPose)) return true;
    *_keptPose = eng::SkeletonPlayback{};
    setPlayback(*_keptPose);
    return false;
}

const char* HerosAnim::skeletonName(int id) {
    return id >= 0 && id < game::kHeroCount ? game::kHeroSkeletonNames[id] : nullptr;
}

std::string HerosAnim::animationFile(int id) {
    return game::heroSkeletonPath(id);
}
