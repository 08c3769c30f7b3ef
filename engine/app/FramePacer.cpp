// FramePacer: slot arithmetic of the fixed-step loop.
#include "engine/app/FramePacer.h"

#include <cmath>

namespace eng {

namespace {
// A tick this close before a slot's time (a fraction of a step) counts as on time: sleeps wake a
// little early or late, and the division below rounds.
constexpr double kEarlySlots = 1e-4;
}  // namespace

FramePacer::FramePacer(double stepSeconds, int maxStepsPerTick, double stallSeconds)
    : _step(stepSeconds > 0 ? stepSeconds : 1.0 / 60),
      _maxSteps(maxStepsPerTick > 0 ? maxStepsPerTick : 1),
      _stall(stallSeconds > 0 ? stallSeconds : 0.25) {}

int FramePacer::restart(double nowSeconds) {
    _started = true;
    _origin = nowSeconds;
    _lastTick = nowSeconds;
    _consumed = 1;
    return 1;
}

int FramePacer::stepsDue(double nowSeconds) {
    // A clock that went backwards is a new timeline too: the old slots mean nothing against it.
    if (!_started || nowSeconds - _lastTick > _stall || nowSeconds < _lastTick) return restart(nowSeconds);
    _lastTick = nowSeconds;
    const long long slotsPassed = (long long)std::floor((nowSeconds - _origin) / _step + kEarlySlots) + 1;
    const long long due = slotsPassed - _consumed;
    if (due <= 0) return 0;
    _consumed = slotsPassed;  // beyond the cap, the slots are dropped with the ones run
    return due > _maxSteps ? _maxSteps : int(due);
}

double FramePacer::secondsUntilNextStep(double nowSeconds) const {
    if (!_started) return 0;
    const double wait = _origin + double(_consumed) * _step - nowSeconds;
    return wait > 0 ? wait : 0;
}

void FramePacer::reset() {
    _started = false;
    _consumed = 0;
}

}  // namespace eng
