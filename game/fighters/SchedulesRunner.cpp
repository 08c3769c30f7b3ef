// The runner schedules itself with the node's first timer and goes with its last.
#include "game/fighters/SchedulesRunner.h"

#include "engine/base/FrameTime.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

namespace {
constexpr const char* kTag = "SchedulesRunner";
}

SchedulesRunner::SchedulesRunner(eng::Node* owner, Call call) : _owner(owner), _call(call) {}

void SchedulesRunner::keepIn(FighterSchedules* store) {
    FighterSchedules* next = store ? store : &_own;
    if (next == _store) return;
    *next = *_store;
    _store = next;
}

void SchedulesRunner::start(int32_t key, float interval) {
    eng::Scheduler& scheduler = eng::Scheduler::instance();
    // As the scheduler counts a schedule: from the frame after the one it is made in.
    const int64_t first = static_cast<int64_t>(scheduler.currentFrame()) + 1;
    if (!_store->start(key, eng::framesForInterval(interval), first)) {
        eng::logPrint(eng::LogPriority::Error, kTag, "%d timers run already, one more dropped",
                      FighterSchedules::kCapacity);
        return;
    }
    scheduleIfRunning();
}

void SchedulesRunner::runBy(Host* host) {
    if (host == _host) return;
    if (_host)
        _host->runnerNeeded(*this, false);
    else
        _owner->unschedule(kKey);
    _host = host;
    scheduleIfRunning();
}

void SchedulesRunner::scheduleIfRunning() {
    if (_store->empty()) return;
    if (_host)
        _host->runnerNeeded(*this, true);
    else if (!_owner->isScheduled(kKey))
        _owner->schedule([this](float) { step(); }, kKey);
}

void SchedulesRunner::stop(int32_t key) {
    _store->stop(key);
    unscheduleIfIdle();
}

void SchedulesRunner::clear() {
    _store->clear();
    unscheduleIfIdle();
}

void SchedulesRunner::step() {
    eng::Scheduler& scheduler = eng::Scheduler::instance();
    const int64_t frame = static_cast<int64_t>(scheduler.frameCount());
    _store->step(frame, [&](int32_t key) {
        _call(_owner, key);
        // The scheduler skips the rest of a target that a call paused (the game pauses only through the
        // node, so the node's flag says it without a look-up).
        return !_owner->isPaused();
    });
    unscheduleIfIdle();
}

void SchedulesRunner::unscheduleIfIdle() {
    if (_store->stepping || !_store->empty()) return;
    if (_host)
        _host->runnerNeeded(*this, false);
    else
        _owner->unschedule(kKey);
}
