// The engine's fixed frame step and the rounding of durations to whole frames.
#pragma once

namespace eng {

inline constexpr float FRAME_DT = 1.0f / 60.0f;
inline constexpr int FRAMES_PER_SECOND = 60;

// Whole frames of a duration: max(1, round(seconds * 60)); 0 (or negative) seconds is 0 frames.
int framesForDuration(float seconds);
// Whole frames of a timer interval: at least 1, so 0 and anything up to 1/60 s run every frame.
int framesForInterval(float seconds);

}  // namespace eng
