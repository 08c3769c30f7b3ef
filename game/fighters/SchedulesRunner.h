// A node's fighter timers (FighterSchedules) run by one engine schedule of that node.
#pragma once

#include <cstdint>

#include "engine/scheduler/Scheduler.h"
#include "game/rules/FighterSchedules.h"

namespace eng {
class Node;
}

// The runner is scheduled while a timer runs and unscheduled once none does, so it stands where the first
// of them would stand in the scheduler's order: its timers run in the scheduler phase, in the order they
// were started, not while the node is paused or held, and what is started in a frame first counts in the
// next. Timers started while others run run at the runner's place rather than behind what was scheduled
// in between; the timers of the fighters read and move only their own fighter, so that changes nothing.
class SchedulesRunner {
public:
    // `call` runs the timer `key` of `owner` (a plain function: no allocation, one indirect call).
    using Call = void (*)(eng::Node* owner, int32_t key);
    SchedulesRunner(eng::Node* owner, Call call);

    // Where the timers are kept (the fight's state); nullptr for the runner's own store. What runs carries
    // on from the new place.
    void keepIn(FighterSchedules* store);
    const FighterSchedules& schedules() const { return *_store; }

    // Runs `key` every `interval` seconds (every frame for 0) until stopped, first after one interval; a
    // key that runs keeps its count.
    void start(int32_t key, float interval = 0);
    void stop(int32_t key);
    bool has(int32_t key) const { return _store->has(key); }
    // Stops every timer.
    void clear();
    // After the engine's schedules were brought back: the timers' frames move on by `frames`.
    void shiftFrames(int64_t frames) { _store->shiftFrames(frames); }
    // The runner's schedule as the scheduler saves it (its first frame left to the caller), for a restore
    // that left it out of the schedules it saved.
    const eng::Scheduler::Saved& saved();

    // The engine key of the runner's schedule.
    static constexpr const char* kKey = "timers";  // short enough to be kept without allocating

private:
    void step();
    void unscheduleIfIdle();
    void scheduleIfRunning();

    eng::Node* _owner;
    Call _call;
    FighterSchedules _own;
    FighterSchedules* _store = &_own;
    eng::Scheduler::Saved _saved;  // made once
};
