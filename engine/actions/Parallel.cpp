// Actions side by side, all started together, one frame per step.
#include "engine/actions/Parallel.h"

namespace eng {

// Steps a group of child actions on one node, with a finished flag kept beside each child.
// startWithTarget() clears the flags and starts the children; step() advances the unfinished ones
// and stops each as it ends. stop() then reaches only the children still unfinished.
Parallel* Parallel::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Parallel* Parallel::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* p = new Parallel();
    p->initWithActions(actions);
    p->autorelease();
    return p;
}

bool Parallel::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    int frames = 0;
    float duration = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        _actions.push_back(a);
        // The longest child sets the length: children of 10 and 30 frames give 30, not 40.
        if (a->getFrames() > frames) frames = a->getFrames();
        if (a->getDuration() > duration) duration = a->getDuration();
    }
    // Sized from the kept children, so flag and action share an index even when null entries were
    // skipped.
    _finished.assign(_actions.size(), false);
    _duration = duration;
    setFrames(frames);
    return true;
}

Parallel::~Parallel() {
    for (FiniteTimeAction* a : _actions) a->release();
}

void Parallel::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    for (size_t i = 0; i < _actions.size(); ++i) {
        _finished[i] = false;
        _actions[i]->startWithTarget(target);
    }
}

void Parallel::step() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_target) return;  // a callback removed our node
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions[i];
        a->step();
        if (!_target) return;
        if (a->isDone()) {
            a->stop();
            _finished[i] = true;
        }
    }
}

bool Parallel::isDone() const {
    // With no children there is no flag to fail, so an empty group is done at once.
    for (bool f : _finished)
        if (!f) return false;
    return true;
}

void Parallel::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    Action::stop();
}

FiniteTimeAction* Parallel::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : _actions) {
        FiniteTimeAction* r = a->reverse();
        // One child without a reverse makes the whole group irreversible.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return Parallel::create(reversed);
}

}  // namespace eng
