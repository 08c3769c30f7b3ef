// The sixteen animations every fighter has, with their lengths, loop flags and blends.
#pragma once

#include <vector>

namespace heroes {

struct AnimationSpec {
    const char* name;
    int frames;  // last keyframe at 60 frames per second; the animation shows frames 0..frames
    bool loop;
    int blend;  // game frames to blend in from the previous pose
};

// In the order of the hero states (READY .. BOUND); reasons in AnimationTable.cpp.
const std::vector<AnimationSpec>& animationTable();

}  // namespace heroes
