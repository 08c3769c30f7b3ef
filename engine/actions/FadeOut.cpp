// Fade down to fully transparent.
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace eng {

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration, 0);
    a->autorelease();
    return a;
}

FiniteTimeAction* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

}  // namespace eng
