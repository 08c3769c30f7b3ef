// Durations in whole frames so that timers and actions never drift.
#include "engine/base/FrameTime.h"

#include <algorithm>
#include <cmath>

namespace eng {

int framesForDuration(float seconds) {
    if (!(seconds > 0)) return 0;
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(seconds) * FRAMES_PER_SECOND)));
}

int framesForInterval(float seconds) {
    return std::max(1, framesForDuration(seconds));
}

}  // namespace eng
