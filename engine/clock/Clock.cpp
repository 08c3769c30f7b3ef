// Engine clock: the only place that reads the system clocks. The fixed clock counts frames and derives the
// time from the count (start + frames * 1000000 / 60 microseconds), so it is exact however long a run lasts.
// Limits: meant for the main thread; the fixed state is plain data.
#include "engine/clock/Clock.h"

#include <ctime>

namespace eng {
namespace {

bool gFixed = false;
int64_t gStartSeconds = 0;
int64_t gFrames = 0;

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kFramesPerSecond = 60;

}  // namespace

ClockTime Clock::now() {
    if (gFixed) {
        const int64_t micros = gFrames * kMicrosPerSecond / kFramesPerSecond;
        return ClockTime{gStartSeconds + micros / kMicrosPerSecond, micros % kMicrosPerSecond};
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ClockTime{static_cast<int64_t>(ts.tv_sec), static_cast<int64_t>(ts.tv_nsec / 1000)};
}

void Clock::setFixed(int64_t startSeconds) {
    gFixed = true;
    gStartSeconds = startSeconds;
    gFrames = 0;
}

void Clock::setReal() {
    gFixed = false;
    gStartSeconds = 0;
    gFrames = 0;
}

bool Clock::isFixed() {
    return gFixed;
}

void Clock::advanceFrame() {
    if (gFixed) ++gFrames;
}

int64_t Clock::fixedFrames() {
    return gFixed ? gFrames : 0;
}

int64_t Clock::fixedStartSeconds() {
    return gFixed ? gStartSeconds : 0;
}

double Clock::steadySeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace eng
