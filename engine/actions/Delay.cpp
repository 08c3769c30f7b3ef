// A wait.
#include "engine/actions/Delay.h"

namespace eng {

Delay* Delay::create(float duration) {
    auto* a = new Delay();
    a->setDuration(duration);
    a->autorelease();
    return a;
}

// A wait has no direction, so its opposite is a new wait of equal length.
FiniteTimeAction* Delay::reverse() const {
    return Delay::create(_duration);
}

}  // namespace eng
