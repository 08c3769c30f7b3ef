// Relative move. Each step adds only this move's share, so moves running together on a node add up,
// and a move alone ends exactly on start + delta.
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration, delta);
    a->autorelease();
    return a;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    setDuration(duration);
    _delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever else moved the node since our last step shifts our start point along.
    const Vec2 current = _target->getPosition();
    _start += current - _previous;
    const Vec2 next = t >= 1 ? _start + _delta : _start + _delta * t;
    _target->setPosition(next);
    _previous = next;
}

FiniteTimeAction* MoveBy::reverse() const {
    return MoveBy::create(_duration, -_delta);
}

}  // namespace eng
