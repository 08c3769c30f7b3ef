// Loading bar: draws the filled share by clipping the picture's source rectangle.
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/WidgetTexture.h"

namespace eng {

// Shows progress by drawing a matching share of both the picture and the box, so the visible part
// keeps its scale. The percentage is stored unclamped and turned into a fraction at draw time.
LoadingBar* LoadingBar::create(const std::string& path, float percent) {
    auto* b = new LoadingBar();
    if (!b->init()) {
        delete b;
        return nullptr;
    }
    b->setAnchorPoint(Vec2{0.5f, 0.5f});
    b->loadTexture(path);
    b->setPercent(percent);
    b->autorelease();
    return b;
}

LoadingBar::~LoadingBar() {
    releaseWidgetTexture(_texture);
}

void LoadingBar::loadTexture(const std::string& path) {
    replaceWidgetTexture(_texture, path);
    // With no texture the natural size becomes zero, though an explicitly set size stays.
    setNaturalSize(_texture ? _texture->getContentSize() : Size{0, 0});
}

float LoadingBar::drawnFraction() const {
    // NaN would pass through std::clamp unchanged and also slip past the f <= 0 test in draw.
    if (std::isnan(_percent)) return 0.f;
    return std::clamp(_percent, 0.f, 100.f) / 100.f;
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    const float f = drawnFraction();
    const Size size = getContentSize();
    if (!_texture || f <= 0.f || size.width <= 0 || size.height <= 0) return;
    const float pw = float(_texture->getPixelsWide()), ph = float(_texture->getPixelsHigh());
    const Size quad{size.width * f, size.height};
    if (_direction == BarDirection::LeftToRight) {
        renderer.drawTexture(_texture, Rect{Vec2{0, 0}, Size{pw * f, ph}}, nodeToWorld, quad, state);
    } else {
        // The right end stays fixed, so source and quad both start later: at 25 percent, a 200
        // pixel picture in a box 100 wide is cut from x 150 and drawn from x 75.
        renderer.drawTexture(_texture, Rect{Vec2{pw * (1.f - f), 0}, Size{pw * f, ph}},
                             widgetLocalShift(nodeToWorld, size.width * (1.f - f), 0), quad, state);
    }
}

}  // namespace eng
