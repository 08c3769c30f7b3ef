// Frame-stepped action bases.
#include "engine/actions/Action.h"

#include "engine/base/FrameTime.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}

void FiniteTimeAction::setDuration(float seconds) {
    _duration = seconds > 0 ? seconds : 0;
    _frames = framesForDuration(seconds);
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
}

void ActionInterval::step() {
    if (isDone()) return;
    ++_elapsed;
    // Step k of N gives k / N exactly on the last step; zero-length actions jump to the end.
    const float t = _frames <= 0 || _elapsed >= _frames ? 1.0f : static_cast<float>(_elapsed) / _frames;
    if (_frames <= 0) _elapsed = 1;
    update(t);
}

bool ActionInterval::isDone() const {
    return _elapsed >= (_frames > 0 ? _frames : 1);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step() {
    if (_done) return;
    _done = true;
    execute();
}

}  // namespace eng
