// Loading bar: draws the filled share by clipping the picture's source rectangle.
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/WidgetTexture.h"

namespace eng {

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
    releaseWidgetTexture(texture_);
}

void LoadingBar::loadTexture(const std::string& path) {
    replaceWidgetTexture(texture_, path);
    setNaturalSize(texture_ ? texture_->getContentSize() : Size{0, 0});
}

float LoadingBar::drawnFraction() const {
    if (std::isnan(percent_)) return 0.f;
    return std::clamp(percent_, 0.f, 100.f) / 100.f;
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    const float f = drawnFraction();
    const Size size = getContentSize();
    if (!texture_ || f <= 0.f || size.width <= 0 || size.height <= 0) return;
    const float pw = float(texture_->getPixelsWide()), ph = float(texture_->getPixelsHigh());
    const Size quad{size.width * f, size.height};
    if (direction_ == BarDirection::LeftToRight) {
        renderer.drawTexture(texture_, Rect{Vec2{0, 0}, Size{pw * f, ph}}, nodeToWorld, quad, state);
    } else {
        renderer.drawTexture(texture_, Rect{Vec2{pw * (1.f - f), 0}, Size{pw * f, ph}},
                             widgetLocalShift(nodeToWorld, size.width * (1.f - f), 0), quad, state);
    }
}

}  // namespace eng
