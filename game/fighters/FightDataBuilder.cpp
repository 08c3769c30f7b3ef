// The step's skeleton functions on the engine's pure playback functions: a play by name with the file's
// blend and loop, and the pose's width as the skeleton node measures it.
#include "game/fighters/FightDataBuilder.h"

#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonPlayback.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HerosAnim.h"

namespace {

// The rules' playback and the engine's share one layout (HerosAnim.cpp checks it when it compiles).
// A copy of the bits with the compilers' builtin, as there (the browser build has no std::bit_cast).
eng::SkeletonPlayback toEngine(const PosePlayback& p) {
    return __builtin_bit_cast(eng::SkeletonPlayback, p);
}

bool playByName(const void* opaque, PosePlayback& playback, const char* name, int64_t frame) {
    const auto& one = *static_cast<const FighterSkeletons::One*>(opaque);
    const eng::SkeletonAnimation* anim = one.data ? one.data->findAnimation(name) : nullptr;
    if (!anim) return false;
    eng::SkeletonPlayback e = toEngine(playback);
    eng::startPlayback(e, *one.data, static_cast<int>(anim - one.data->animations.data()), -1, -1,
                       static_cast<uint64_t>(frame));
    playback = __builtin_bit_cast(PosePlayback, e);
    return true;
}

float poseWidth(const void* opaque, const PosePlayback& playback) {
    const auto& one = *static_cast<const FighterSkeletons::One*>(opaque);
    if (!one.data) return 0;
    return eng::playbackWidth(*one.data, toEngine(playback), one.toFighter, one.pictureSizes);
}

}  // namespace

FighterSkeletons::FighterSkeletons(const Hero& player, const Hero& opponent) {
    const Hero* heroes[2] = {&player, &opponent};
    for (int i = 0; i < 2; ++i) {
        const HerosAnim* anim = heroes[i]->herosAnim;
        _bodyWidth[i] = heroes[i]->size.width;
        _bodyHeight[i] = heroes[i]->size.height;
        if (!anim || !anim->data()) continue;
        One& one = _one[i];
        one.data = anim->data();
        for (size_t k = 0; k < one.data->pictures.size(); ++k)
            one.pictureSizes.push_back(anim->pictureSize(static_cast<int>(k)));
        one.toFighter = anim->getNodeToParentTransform();
    }
}

void FighterSkeletons::fill(fightstep::FightData& data) const {
    for (int i = 0; i < 2; ++i) {
        data.skeleton[i] = fightstep::Skeleton{&_one[i], playByName, poseWidth};
        data.bodyWidth[i] = _bodyWidth[i];
        data.bodyHeight[i] = _bodyHeight[i];
    }
}
