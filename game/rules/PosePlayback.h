// A fighter's skeleton playback as plain data: the animation under way, its frames, and the pose its blend
// starts from. The skeleton's own type has the same layout field for field: in a fight the skeleton plays the
// state's bytes of it in place (game/fighters/HerosAnim.cpp checks the layout when it compiles).
#pragma once

#include <cstdint>

// A bone's values that a blend mixes from.
struct PoseBone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float opacity = 255;
    float red = 255, green = 255, blue = 255;
};

struct PosePlayback {
    // The most bones a fighter's skeleton may have (a hero has 19); a skeleton file with more is refused.
    static constexpr int kMaxBones = 32;

    int32_t animation = -1;  // index of the animation in the skeleton's file; -1 before the first play
    bool loop = false;
    int32_t blend = 0;    // frames the blend lasts
    int32_t length = 0;   // frames of the animation
    int64_t elapsed = 0;  // frames played since the play (its own frame does not count)
    // The frame it was played in, in the frames of the host's loop (as a move's first frame).
    int64_t playFrame = 0;
    PoseBone blendFrom[kMaxBones];  // the pose shown at the play, bone by bone
};
