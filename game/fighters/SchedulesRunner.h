// A node's fighter timers (FighterSchedules) run by one engine schedule of that node, or by a host in its
// place.
#pragma once

#include <cstdint>

#include "game/rules/FighterSchedules.h"

namespace eng {
class Node;
}

// The runner is scheduled while a timer runs and unscheduled once none does (with a host: the host is told
// so), so it stands where the first of them would stand in the scheduler's order: its timers run in the
// scheduler phase, in the order they were started, not while the node is paused or held, and what is started
// in a frame first counts in the next. Timers started while others run run at the runner's place rather than
// behind what was scheduled in between; the timers of the fighters read and move only their own fighter, so
// that changes nothing.
class SchedulesRunner {
public:
    // `call` runs the timer `key` of `owner` (a plain function: no allocation, one indirect call).
    using Call = void (*)(eng::Node* owner, int32_t key);
    SchedulesRunner(eng::Node* owner, Call call);

    // Who runs the runner in place of an engine schedule of its own (the fight, among its own timers): told
    // when the runner is needed (a timer started) and when it is not any more (the last one stopped), it
    // calls step() once a frame at the place an engine schedule made at that moment would have.
    class Host {
    public:
        virtual void runnerNeeded(SchedulesRunner& runner, bool needed) = 0;

    protected:
        ~Host() = default;
    };
    // nullptr: the runner schedules itself with the engine. What runs carries on with the new host.
    void runBy(Host* host);
    eng::Node* owner() const { return _owner; }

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
    // After a restore: the timers' frames move on by `frames` (the frames passed since the save).
    void shiftFrames(int64_t frames) { _store->shiftFrames(frames); }
    // One frame of the timers (the engine schedule's or the host's call).
    void step();

    // The engine key of the runner's schedule.
    static constexpr const char* kKey = "timers";  // short enough to be kept without allocating

private:
    void unscheduleIfIdle();
    void scheduleIfRunning();

    eng::Node* _owner;
    Call _call;
    FighterSchedules _own;
    FighterSchedules* _store = &_own;
    Host* _host = nullptr;
};
