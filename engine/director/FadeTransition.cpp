// FadeTransition: first half shows the old scene under a growing cover, second half the new one under a
// shrinking cover.
#include "engine/director/FadeTransition.h"

#include <cmath>

#include "engine/render/Renderer.h"

namespace eng {

FadeTransition* FadeTransition::create(float seconds, Scene* incoming, Color3B through) {
    auto* transition = new FadeTransition();
    if (!transition->initWithDuration(seconds, incoming)) {
        delete transition;
        return nullptr;
    }
    transition->_through = through;
    transition->autorelease();
    return transition;
}

void FadeTransition::drawTransition(Renderer& renderer, const AffineTransform& parentToWorld,
                                    const DrawState& parent, float progress) {
    Scene* shown = progress < 0.5f ? outScene() : inScene();
    const float cover = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
    if (shown) shown->visit(renderer, parentToWorld, parent);
    const Size size = renderer.designSize();
    const auto alpha = uint8_t(std::lround(cover * 255));
    renderer.drawSolidRect(Rect(0, 0, size.width, size.height), Color4B(_through, alpha));
}

}  // namespace eng
