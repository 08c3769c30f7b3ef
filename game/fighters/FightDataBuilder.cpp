// The step's skeleton functions on the engine's pure playback functions: a play by name with the file's
// blend and loop, and the pose's width as the skeleton node measures it.
#include "game/fighters/FightDataBuilder.h"

#include <algorithm>
#include <utility>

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

float measure(const FighterSkeletons::One& one, const eng::SkeletonPlayback& playback) {
    return eng::playbackWidth(*one.data, playback, one.toFighter, one.pictureSizes);
}

float poseWidth(const void* opaque, const PosePlayback& playback) {
    const auto& one = *static_cast<const FighterSkeletons::One*>(opaque);
    if (!one.data) return 0;
    if (playback.animation < 0) return one.restWidth;
    // Past the blend, a playback as its file plays it reads its frame's width from the table (the frame
    // as the pose takes it: a loop's modulo its length, else at most its length).
    const auto a = static_cast<size_t>(playback.animation);
    if (a < one.widths.size() && playback.elapsed >= playback.blend) {
        const FighterSkeletons::Widths& w = one.widths[a];
        if (w.length == playback.length && w.loop == playback.loop) {
            const int64_t e = playback.elapsed;
            const int64_t k = w.loop ? (w.length > 0 ? e % w.length : 0) : std::min<int64_t>(e, w.length);
            return w.byFrame[static_cast<size_t>(k)];
        }
    }
    return measure(one, toEngine(playback));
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
        one.restWidth = measure(one, eng::SkeletonPlayback{});
        for (size_t a = 0; a < one.data->animations.size(); ++a) {
            eng::SkeletonPlayback p;
            eng::startPlayback(p, *one.data, static_cast<int>(a), 0, -1, 0);
            Widths w;
            w.length = p.length;
            w.loop = p.loop;
            for (int32_t k = 0; k <= w.length; ++k) {
                p.elapsed = k;
                w.byFrame.push_back(measure(one, p));
            }
            one.widths.push_back(std::move(w));
        }
    }
}

void FighterSkeletons::fill(fightstep::FightData& data) const {
    for (int i = 0; i < 2; ++i) {
        data.skeleton[i] = fightstep::Skeleton{&_one[i], playByName, poseWidth};
        data.bodyWidth[i] = _bodyWidth[i];
        data.bodyHeight[i] = _bodyHeight[i];
    }
}
