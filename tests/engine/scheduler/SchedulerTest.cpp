// Whole-frame timers: delays, intervals, order within a frame, single schedules, pause and unscheduling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scheduler/Scheduler.h"

using namespace eng;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    Scheduler& s = Scheduler::instance();
    int a = 0, b = 0, c = 0;  // addresses serve as targets
    std::vector<std::string> log;

    // The scheduler is one shared instance, and callbacks hold references to a test's locals, so
    // nothing may stay scheduled from one test to the next.
    void SetUp() override { s.unscheduleAll(); }
    void TearDown() override { s.unscheduleAll(); }
    // Frames as the loop runs them: timers, then the action step that ends the frame. The test body
    // between frames acts as the input phase of the coming frame.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            s.update(1.0f / 60);
            s.endFrame();
        }
    }
    // Runs frames up to and including frame `last`.
    void runThrough(int last) {
        while (frame() < last) run(1);
    }
    // Signed, so that frame differences can be compared with the -1 that stands for not fired.
    int frame() const { return static_cast<int>(s.frameCount()); }
    // The frame that what the test body schedules belongs to.
    int now() const { return static_cast<int>(s.currentFrame()); }
};

}  // namespace

TEST_F(SchedulerTest, DelayFiresOnItsNinetiethFrame) {
    const int start = now();
    int firedAt = -1, calls = 0;
    // 1.5 s * 60 = 90 frames, counted from the frame after the one the call belongs to.
    s.scheduleOnce(
        [&](float) {
            firedAt = frame() - start;
            ++calls;
        },
        &a, "once", 1.5f);
    run(200);
    EXPECT_EQ(firedAt, 90) << "a 1.5 s delay scheduled before the first frame fires on frame 90";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.scheduleCount(), 0u) << "a one-shot timer is gone after it fired";
}

TEST_F(SchedulerTest, DelayScheduledInsideACallbackCountsFromTheNextFrame) {
    int scheduledAt = -1, firedAt = -1;
    s.scheduleOnce(
        [&](float) {
            scheduledAt = frame();
            s.scheduleOnce([&](float) { firedAt = frame(); }, &b, "inner", 1.5f);
        },
        &a, "outer", 0.1f);
    // The outer timer needs 0.1 * 60 = 6 frames and the inner 90 more, so 120 leave room for both.
    run(120);
    ASSERT_GT(scheduledAt, 0);
    EXPECT_EQ(firedAt - scheduledAt, 90) << "expected the 90th frame after the frame it was scheduled in";
}

TEST_F(SchedulerTest, IntervalsInWholeFrames) {
    // At 60 frames a second 0.05 s is 3 frames and 0.1 s is 6; 0.02 s is 1.2 frames and runs on
    // every one, and so does 0.
    struct Case {
        float interval;
        std::vector<int> expectedFrames;
    } cases[] = {
        {0.0f, {1, 2, 3, 4, 5, 6}},
        {0.02f, {1, 2, 3, 4, 5, 6}},
        {0.05f, {3, 6}},
        {0.1f, {6}},
    };
    for (const Case& cs : cases) {
        // The last case's lambda refers to a vector that died with its loop pass, so it must go
        // before the next frame runs.
        s.unscheduleAll();
        std::vector<int> frames;
        const int start = now();
        s.schedule(
            [&](float dt) {
                frames.push_back(frame() - start);
                EXPECT_FLOAT_EQ(dt, 1.0f / 60) << "callbacks get the fixed frame time";
            },
            &a, "tick", cs.interval);
        runThrough(start + 6);
        EXPECT_EQ(frames, cs.expectedFrames)
            << "interval " << cs.interval << " s, frames after the scheduling one";
    }
}

TEST_F(SchedulerTest, RepeatCountsCallsAfterTheFirst) {
    int calls = 0;
    // Interval 0, repeat 2, delay 0: one first call and two repeats, on three frames in a row.
    s.schedule([&](float) { ++calls; }, &a, "three", 0, 2, 0);
    run(10);
    EXPECT_EQ(calls, 3) << "repeat 2 means three calls in all";
    int delayed = -1;
    const int start = now();
    s.schedule(
        [&](float) {
            // Keeps only the first call: 0.1 * 60 = 6 frames, where the interval would give 30.
            if (delayed < 0) delayed = frame() - start;
        },
        &b, "late", 0.5f, REPEAT_FOREVER, 0.1f);
    run(10);
    EXPECT_EQ(delayed, 6) << "the first call comes after the delay, not after the interval";
}

TEST_F(SchedulerTest, SameFrameCallbacksRunInSchedulingOrder) {
    s.schedule([&](float) { log.push_back("c"); }, &c, "k", 0.1f);
    s.schedule([&](float) { log.push_back("a"); }, &a, "k", 0.1f);
    s.scheduleUpdate(&b, [&](float) { log.push_back("b"); });
    runThrough(now() + 6);
    // Until the sixth frame only the update of b is due, so the order shows in the last three
    // entries; the size check guards the iterator arithmetic.
    ASSERT_GE(log.size(), 3u);
    const std::vector<std::string> lastFrame(log.end() - 3, log.end());
    EXPECT_EQ(lastFrame, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(SchedulerTest, SchedulingAKeyAgainKeepsOneScheduleAndItsCount) {
    int calls = 0;
    const int start = now();
    std::vector<int> frames;
    auto fn = [&](float) {
        ++calls;
        frames.push_back(frame() - start);
    };
    s.schedule(fn, &a, "walk", 0.5f);
    run(10);
    s.schedule(fn, &a, "walk", 0.5f);  // again while it runs
    s.schedule(fn, &a, "walk", 0.5f);
    // Together 31 frames, which reach start + 30 even when the first is the scheduling frame
    // itself. A count restarted after 10 frames would not fire within them.
    run(21);
    EXPECT_EQ(s.scheduleCount(), 1u);
    EXPECT_EQ(frames, std::vector<int>{30}) << "rescheduling must not restart the count nor add calls";
}

TEST_F(SchedulerTest, PausedTargetResumesWhereItStopped) {
    int firedAt = -1;
    int other = 0;
    const int start = now();
    s.scheduleOnce([&](float) { firedAt = frame() - start; }, &a, "once", 1.5f);
    s.scheduleUpdate(&b, [&](float) { ++other; });
    runThrough(start + 10);
    // Frames 11 to 30 do not count: 10 are done, 80 remain, and 30 + 80 = 110.
    s.pauseTarget(&a);  // from frame start + 11 on
    EXPECT_TRUE(s.isTargetPaused(&a));
    runThrough(start + 30);
    s.resumeTarget(&a);
    runThrough(start + 130);
    EXPECT_EQ(firedAt, 110) << "20 paused frames push the 90th counted frame to frame 110";
    EXPECT_EQ(other, 130) << "other targets keep running while one is paused";
}

TEST_F(SchedulerTest, UnscheduleDuringCallbacksIsSafe) {
    int selfCalls = 0, victimCalls = 0, afterCalls = 0;
    // Callbacks run in scheduling order, so a goes first and can cancel b before b's turn; only
    // the update of c is left at the end.
    s.scheduleUpdate(&a, [&](float) {
        ++selfCalls;
        s.unscheduleUpdate(&a);        // itself, while running
        s.unscheduleAllForTarget(&b);  // a later one due in the same frame
    });
    s.scheduleUpdate(&b, [&](float) { ++victimCalls; });
    s.scheduleUpdate(&c, [&](float) { ++afterCalls; });
    runThrough(now() + 3);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(victimCalls, 0) << "a callback unscheduled earlier in the frame must not run";
    EXPECT_EQ(afterCalls, 3);
    EXPECT_FALSE(s.isScheduled(Scheduler::UPDATE_KEY, &a));
    EXPECT_EQ(s.scheduleCount(), 1u);
}

TEST_F(SchedulerTest, WorkBetweenUpdatesWithoutAnActionStepCountsFromTheNextUpdate) {
    // Without endFrame() (a scheduler driven alone) the frame stays open until the next update.
    int firedAt = -1;
    s.update(1.0f / 60);
    const int start = frame();
    // The frame is still open, so the timer belongs to it and fires on the third update after it:
    // 0.05 * 60 = 3.
    s.scheduleOnce([&](float) { firedAt = frame() - start; }, &a, "once", 0.05f);
    for (int i = 0; i < 5; ++i) s.update(1.0f / 60);
    EXPECT_EQ(firedAt, 3);
}

TEST_F(SchedulerTest, OneShotMayRescheduleItsOwnKey) {
    int calls = 0;
    // The lambda passes itself on, so it needs a name and must outlive its timers. Three runs of 3
    // frames each fit well into the 30.
    std::function<void(float)> again = [&](float) {
        if (++calls < 3) s.scheduleOnce(again, &a, "again", 0.05f);
    };
    s.scheduleOnce(again, &a, "again", 0.05f);
    run(30);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(s.scheduleCount(), 0u);
}
