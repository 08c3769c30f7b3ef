// SolidRect: the content rectangle mapped to the world, filled with the node's colour.
#include "SolidRect.h"

#include "engine/render/Renderer.h"

namespace demo {

SolidRect* SolidRect::create(eng::Size size, eng::Color3B color) {
    auto* rect = new SolidRect();
    if (!rect->init()) {
        delete rect;
        return nullptr;
    }
    rect->setContentSize(size);
    rect->setColor(color);
    rect->autorelease();
    return rect;
}

void SolidRect::draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld,
                     const eng::DrawState& state) {
    const eng::Size size = getContentSize();
    const eng::Rect world = nodeToWorld.applyToRect(eng::Rect(0, 0, size.width, size.height));
    renderer.drawSolidRect(world, eng::Color4B(state.color, state.opacity));
}

}  // namespace demo
