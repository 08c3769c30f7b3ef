// Fade up to fully opaque.
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace eng {

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration, 255);
    a->autorelease();
    return a;
}

FiniteTimeAction* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

}  // namespace eng
