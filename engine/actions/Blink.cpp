// Visibility toggling in equal slices of the duration.
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

Blink* Blink::create(float duration, int times) {
    auto* a = new Blink();
    a->initWithDuration(duration, times);
    a->autorelease();
    return a;
}

bool Blink::initWithDuration(float duration, int times) {
    setDuration(duration);
    _times = times > 0 ? times : 1;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!_target) return;
    // Each blink: hidden for the first half of its slice, shown for the second.
    const float slice = 1.0f / _times;
    const float within = std::fmod(t, slice);
    _target->setVisible(t >= 1 ? _originalVisible : within > slice * 0.5f);
}

void Blink::stop() {
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

}  // namespace eng
