// Endless repetition; each round restarts from the node's state at that moment.
#include "engine/actions/Forever.h"

namespace eng {

Forever* Forever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    auto* f = new Forever();
    f->initWithAction(action);
    f->autorelease();
    return f;
}

bool Forever::initWithAction(FiniteTimeAction* action) {
    action->retain();
    _inner = action;
    return true;
}

Forever::~Forever() {
    if (_inner) _inner->release();
}

void Forever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Forever::step() {
    if (!_target) return;
    _inner->step();
    // A callback run by the inner step may have stopped this action, clearing the target;
    // restarting would then pass on a null node.
    if (!_target) return;
    if (_inner->isDone()) {
        _inner->stop();
        // Restarted but not stepped here, so even a zero-length inner action runs once per frame
        // instead of looping.
        _inner->startWithTarget(_target);
    }
}

void Forever::stop() {
    if (_target) _inner->stop();
    Action::stop();
}

}  // namespace eng
