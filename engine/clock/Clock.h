// The engine clock: wall-clock time, or a fixed start that advances exactly 1/60 s per frame.
#pragma once

#include <cstdint>

namespace eng {

struct ClockTime {
    int64_t seconds = 0;
    int64_t microseconds = 0;  // 0 .. 999999
};

class Clock {
public:
    // The wall clock, or the fixed clock after setFixed.
    static ClockTime now();
    // From now on now() starts at startSeconds (Unix time) and only advanceFrame moves it.
    static void setFixed(int64_t startSeconds);
    // Back to the wall clock.
    static void setReal();
    static bool isFixed();
    // Adds exactly 1/60 s to a fixed clock (60 calls = 1 s, no rounding drift); nothing on the wall clock.
    static void advanceFrame();
    // Frames counted since setFixed (0 on the wall clock).
    static int64_t fixedFrames();
    // The start given to setFixed (0 on the wall clock).
    static int64_t fixedStartSeconds();
    // Monotonic seconds for frame pacing; unrelated to now() and never fixed.
    static double steadySeconds();
};

}  // namespace eng
