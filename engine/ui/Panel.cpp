// Panel: container with optional background colour and picture.
#include "engine/ui/Panel.h"

#include "engine/base/Redraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/WidgetTexture.h"

namespace eng {

// Draws a container's background in two layers, first a solid colour and then a picture stretched
// over the content box, so the picture lies on top. Either layer may be absent, and a box without
// area draws neither.
Panel* Panel::create() {
    auto* p = new Panel();
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

Panel::~Panel() {
    releaseWidgetTexture(_picture);
}

void Panel::setBackgroundColor(Color3B color, uint8_t opacity) {
    Redraw::request();
    _hasColor = true;
    _color = color;
    _colorOpacity = opacity;
}

void Panel::setBackgroundPicture(const std::string& path) {
    replaceWidgetTexture(_picture, path);
}

void Panel::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    const Size size = getContentSize();
    if (_hasColor && size.width > 0 && size.height > 0) {
        // Multiplies two channels as fractions of 255, rounding to nearest: 255 leaves the other
        // value unchanged, and 128 with 128 gives 64. The unsigned product avoids 8-bit overflow.
        auto tint = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((unsigned(a) * b + 127) / 255); };
        const Color4B c{tint(_color.r, state.color.r), tint(_color.g, state.color.g),
                        tint(_color.b, state.color.b), tint(_colorOpacity, state.opacity)};
        // A tinted opacity of 0 would be invisible, so the call is skipped.
        if (c.a > 0) renderer.drawSolidRect(nodeToWorld.applyToRect(Rect{Vec2{0, 0}, size}), c);
    }
    if (_picture && size.width > 0 && size.height > 0) {
        renderer.drawTexture(_picture, Rect{Vec2{0, 0}, _picture->getContentSize()}, nodeToWorld, size,
                             state);
    }
}

}  // namespace eng
