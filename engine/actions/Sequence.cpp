// Actions one after another, one frame per step. Zero-length actions take no frame of their own: they
// run in the step that reaches them, so "move then callback" calls back in the move's last frame.
#include "engine/actions/Sequence.h"

namespace eng {

// Walks a list of child actions with _index, while _currentStarted tells whether the child at that
// index has been started. step() first runs any zero-frame children that are due, then advances
// one child with frames. When that child ends, the zero-frame children behind it run in the same
// step.
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    s->initWithActions(actions);
    s->autorelease();
    return s;
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    int frames = 0;
    float duration = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        _actions.push_back(a);
        // Lengths add up: children of 10, 0 and 20 frames give 30.
        frames += a->getFrames();
        duration += a->getDuration();
    }
    _duration = duration;
    setFrames(frames);
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions) a->release();
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _index = 0;
    _currentStarted = false;
}

bool Sequence::runInstants() {
    // Stops at the first child that needs frames, which step() then starts; a run of several
    // zero-frame children is used up in one call.
    while (_index < _actions.size() && _actions[_index]->getFrames() == 0) {
        FiniteTimeAction* a = _actions[_index];
        a->startWithTarget(_target);
        a->step();
        if (!_target) return false;  // the callback removed our node
        a->stop();
        ++_index;
        _currentStarted = false;
    }
    return true;
}

void Sequence::step() {
    if (!_target || isDone()) return;
    if (!_currentStarted && !runInstants()) return;
    // The zero-frame children just run may have been the last ones.
    if (_index >= _actions.size()) return;
    FiniteTimeAction* a = _actions[_index];
    if (!_currentStarted) {
        a->startWithTarget(_target);
        _currentStarted = true;
    }
    a->step();
    if (!_target) return;
    if (a->isDone()) {
        a->stop();
        ++_index;
        _currentStarted = false;
        // With a 10-frame move, a callback and a fade, the callback runs in step 10 and the fade
        // starts in step 11.
        runInstants();
    }
}

bool Sequence::isDone() const {
    return _index >= _actions.size();
}

void Sequence::stop() {
    // Only a child in progress needs stopping: earlier ones were stopped as they ended, later ones
    // never started.
    if (_currentStarted && _index < _actions.size()) _actions[_index]->stop();
    _currentStarted = false;
    Action::stop();
}

FiniteTimeAction* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return Sequence::create(reversed);
}

}  // namespace eng
