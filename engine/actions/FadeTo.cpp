// Opacity tweens.
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration, opacity);
    a->autorelease();
    return a;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    setDuration(duration);
    _to = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, not at creation, so a repeated fade begins from the opacity the node has
    // then.
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // The last step takes the target value directly; fading 255 to 0, t = 0.25 gives 191.25, set
    // as 191.
    const float value = t >= 1 ? _to : _from + (static_cast<float>(_to) - _from) * t;
    _target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

}  // namespace eng
