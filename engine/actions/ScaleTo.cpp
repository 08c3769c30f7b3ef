// Scale tween from the node's scale when the action starts.
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace eng {

// Blends x and y separately from the factors read in startWithTarget() to those stored at
// creation; the single-factor create() uses its value for both axes.
ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration, scaleX, scaleY);
    a->autorelease();
    return a;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    setDuration(duration);
    _endX = scaleX;
    _endY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // The end factors are set directly, since the blend could miss them by float rounding. Before
    // that, going from 1 to 3 at t = 0.5 gives 1 + 2 * 0.5 = 2.
    if (t >= 1)
        _target->setScale(_endX, _endY);
    else
        _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

}  // namespace eng
