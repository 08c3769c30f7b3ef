// The stage and the moves through the air that every fighter shares.
#pragma once

namespace stage {

// Points from the stage's left edge to its right edge (the screen's width).
inline constexpr float kWidth = 800.0f;
// A jump rises this high in its first half and comes down in the second, each half this long.
inline constexpr float kJumpHeight = 240.0f;
inline constexpr float kJumpHalfSeconds = 0.3f;

}  // namespace stage
