// The fixed clock starts where it is told and advances exactly 1/60 s per frame without drift.
#include <gtest/gtest.h>

#include "engine/clock/Clock.h"

namespace {

// The second at which the fixed clock starts in these tests; less one day, it is also the lower
// bound for the wall clock.
constexpr int64_t kStart = 1767225600;

class ClockTest : public ::testing::Test {
protected:
    // The clock mode is global, so each test has to hand back the real clock. The wall clock test
    // relies on this, as it never selects a mode.
    void TearDown() override { eng::Clock::setReal(); }
};

TEST_F(ClockTest, FixedClockStartsAtTheGivenSecond) {
    eng::Clock::setFixed(kStart);
    const eng::ClockTime t = eng::Clock::now();
    EXPECT_EQ(t.seconds, kStart);
    EXPECT_EQ(t.microseconds, 0);
    EXPECT_EQ(eng::Clock::now().seconds, kStart) << "without frames the fixed clock must not move";
}

TEST_F(ClockTest, FramesAddExactSixtiethsOfASecond) {
    struct Case {
        int64_t frames, seconds, micros;
    };
    // Microseconds are cut off, not rounded: one frame is 16666.67 and reads 16666. They must come
    // from the total frame count, since adding 16666 sixty times would give 999960 and miss the
    // full second.
    const Case cases[] = {{1, 0, 16666},   {2, 0, 33333},     {3, 0, 50000},
                          {59, 0, 983333}, {60, 1, 0},        {61, 1, 16666},
                          {90, 1, 500000}, {216000, 3600, 0}, {216001, 3600, 16666}};
    for (const Case& c : cases) {
        // Setting the clock again also resets its frame counter, so every case counts from zero.
        eng::Clock::setFixed(kStart);
        for (int64_t i = 0; i < c.frames; ++i) eng::Clock::advanceFrame();
        const eng::ClockTime t = eng::Clock::now();
        EXPECT_EQ(t.seconds, kStart + c.seconds) << "after " << c.frames << " frames";
        EXPECT_EQ(t.microseconds, c.micros) << "after " << c.frames << " frames";
        EXPECT_EQ(eng::Clock::fixedFrames(), c.frames);
    }
}

TEST_F(ClockTest, FixedClockRisesEveryFrame) {
    eng::Clock::setFixed(kStart);
    // Starting at -1 lets the first reading, 0, count as a rise. The 600 frames cross several
    // whole seconds, where the microseconds wrap.
    int64_t last = -1;
    for (int i = 0; i < 600; ++i) {
        const eng::ClockTime t = eng::Clock::now();
        const int64_t micros = (t.seconds - kStart) * 1000000 + t.microseconds;
        ASSERT_GT(micros, last) << "frame " << i << " did not move the clock";
        ASSERT_LT(t.microseconds, 1000000);
        last = micros;
        eng::Clock::advanceFrame();
    }
}

TEST_F(ClockTest, WallClockIgnoresFramesAndIsNearNow) {
    const eng::ClockTime before = eng::Clock::now();
    eng::Clock::advanceFrame();
    EXPECT_FALSE(eng::Clock::isFixed());
    EXPECT_GT(before.seconds, kStart - 86400) << "the wall clock reads a time before this code was written";
    const double a = eng::Clock::steadySeconds();
    const double b = eng::Clock::steadySeconds();
    // Two readings in a row may be equal, so only a step backwards fails.
    EXPECT_LE(a, b) << "the steady clock went backwards";
}

}  // namespace
