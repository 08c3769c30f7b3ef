// Absolute move from where the node is when the action starts.
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace eng {

// Stores the end point at creation and reads the start point in startWithTarget(), which must
// therefore run before update() blends the two.
MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration, position);
    a->autorelease();
    return a;
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    setDuration(duration);
    _end = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target) return;
    // From t = 1 on _end is used directly, because the blend could miss it by float rounding.
    _target->setPosition(t >= 1 ? _end : _start + (_end - _start) * t);
}

}  // namespace eng
