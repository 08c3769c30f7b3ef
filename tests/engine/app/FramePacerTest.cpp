// The fixed-step pacer: steps owed by ticks on time, late, stalled, and over long runs.
#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng::testing {
namespace {

constexpr double kStep = 1.0 / 60;

struct TickCase {
    std::string name;
    std::vector<double> ticks;  // wall times in steps (1.0 = one step after the first tick)
    std::vector<int> expected;  // steps owed by each tick
};

TEST(FramePacer, StepsOwedByEachTick) {
    const std::vector<TickCase> cases = {
        {"first tick steps at once", {0}, {1}},
        {"ticks on time owe one step each", {0, 1, 2, 3}, {1, 1, 1, 1}},
        {"an early tick owes nothing, its slot comes later", {0, 0.5, 1, 1.99, 2}, {1, 0, 1, 0, 1}},
        {"a tick two steps late catches up", {0, 1, 3.2, 4}, {1, 1, 2, 1}},
        {"a late tick is capped at four, the rest dropped", {0, 10.5, 11, 12}, {1, 4, 1, 1}},
        {"a stall over 0.25 s steps once and starts again from there", {0, 1, 20, 21, 21.5}, {1, 1, 1, 1, 0}},
        {"just under the stall still catches up (capped)", {0, 14.9}, {1, 4}},
        {"a clock going backwards starts again", {100, 101, 50, 51}, {1, 1, 1, 1}},
        {"120 Hz ticks step every other tick", {0, 0.5, 1, 1.5, 2, 2.5, 3}, {1, 0, 1, 0, 1, 0, 1}},
    };
    for (const TickCase& c : cases) {
        FramePacer pacer;
        std::vector<int> got;
        for (double t : c.ticks) got.push_back(pacer.stepsDue(1000 + t * kStep));
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(FramePacer, WaitsUntilTheNextSlot) {
    FramePacer pacer;
    EXPECT_EQ(pacer.secondsUntilNextStep(5), 0) << "before the first tick a step is due at once";
    pacer.stepsDue(5);
    EXPECT_NEAR(pacer.secondsUntilNextStep(5), kStep, 1e-12);
    EXPECT_NEAR(pacer.secondsUntilNextStep(5 + kStep / 4), kStep * 3 / 4, 1e-12);
    EXPECT_EQ(pacer.secondsUntilNextStep(5 + 2 * kStep), 0) << "an overdue step must not wait";
    pacer.stepsDue(5 + 2.5 * kStep);  // owes two, slot 3 is next
    EXPECT_NEAR(pacer.secondsUntilNextStep(5 + 2.5 * kStep), kStep / 2, 1e-12);
    pacer.reset();
    EXPECT_EQ(pacer.secondsUntilNextStep(9), 0) << "after reset the next tick is a first tick";
    EXPECT_EQ(pacer.stepsDue(9), 1);
    EXPECT_NEAR(pacer.secondsUntilNextStep(9), kStep, 1e-12);
}

// A loop that sleeps exactly as told runs exactly 60 steps a second for an hour, never 0 or 2 on a
// tick; one whose ticks wander around the slot (sleeps waking a little late, vsync jitter) loses and
// doubles nothing either.
TEST(FramePacer, LongRunsKeepSixtyStepsASecond) {
    FramePacer exact;
    double now = 12345.678;
    long long steps = 0;
    for (int tick = 0; tick < 60 * 3600; ++tick) {
        const int due = exact.stepsDue(now);
        ASSERT_EQ(due, 1) << "tick " << tick << " of a loop sleeping exactly to each slot";
        steps += due;
        now += exact.secondsUntilNextStep(now);
    }
    EXPECT_EQ(steps, 60 * 3600);

    FramePacer jittered;
    const double start = 50;
    steps = 0;
    for (int tick = 0; tick < 600; ++tick) {
        // Late by 0 .. 3 ms, in a fixed pattern.
        const double late = 0.001 * double((tick * 7) % 4);
        steps += jittered.stepsDue(start + tick * kStep + late);
    }
    EXPECT_EQ(steps, 600) << "600 ticks, each a little late, must run 600 steps";
}

TEST(FramePacer, OtherStepLengthsAndCaps) {
    FramePacer pacer(0.1, 2, 1.0);
    EXPECT_EQ(pacer.stepsDue(0), 1);
    EXPECT_EQ(pacer.stepsDue(0.55), 2) << "five slots passed, capped at two";
    EXPECT_EQ(pacer.stepsDue(0.6), 1);
    EXPECT_EQ(pacer.stepsDue(1.7), 1) << "a gap over the one-second stall steps once";
    EXPECT_NEAR(pacer.secondsUntilNextStep(1.7), 0.1, 1e-12);
}

}  // namespace
}  // namespace eng::testing
