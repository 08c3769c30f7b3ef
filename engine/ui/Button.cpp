// Button pictures and enabled state; touches come from Widget.
#include "engine/ui/Button.h"

#include "engine/base/Redraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/WidgetTexture.h"

namespace eng {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto* b = new Button();
    if (!b->initWithPictures(normal, pressed, disabled)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool Button::initWithPictures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled) {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2{0.5f, 0.5f});
    setTouchEnabled(true);
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
    return true;
}

Button::~Button() {
    releaseWidgetTexture(normal_);
    releaseWidgetTexture(pressed_);
    releaseWidgetTexture(disabled_);
}

void Button::loadTextureNormal(const std::string& path) {
    replaceWidgetTexture(normal_, path);
    normalPath_ = path;
    setNaturalSize(normal_ ? normal_->getContentSize() : Size{0, 0});
}

void Button::loadTexturePressed(const std::string& path) {
    replaceWidgetTexture(pressed_, path);
}

void Button::loadTextureDisabled(const std::string& path) {
    replaceWidgetTexture(disabled_, path);
}

void Button::setEnabled(bool enabled) {
    if (enabled != enabled_) Redraw::request();
    enabled_ = enabled;
}

Texture* Button::currentTexture() const {
    if (!enabled_ && disabled_) return disabled_;
    if (enabled_ && isHighlighted() && pressed_) return pressed_;
    return normal_;
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    Texture* t = currentTexture();
    const Size size = getContentSize();
    if (!t || size.width <= 0 || size.height <= 0) return;
    renderer.drawTexture(t, Rect{Vec2{0, 0}, t->getContentSize()}, nodeToWorld, size, state);
}

}  // namespace eng
