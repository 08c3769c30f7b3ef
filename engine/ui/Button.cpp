// Button pictures and enabled state; touches come from Widget.
#include "engine/ui/Button.h"

#include "engine/base/Redraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/WidgetTexture.h"

namespace eng {

// Keeps up to three pictures and stretches the one that fits the current state over the widget's
// box. The load methods fill the slots, currentTexture chooses among them anew at each draw, and
// the destructor releases them. The normal picture alone sets the natural size, so a pressed or
// disabled picture of another size is scaled to the same box. A failed init deletes the button
// before autorelease has taken it over.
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
    releaseWidgetTexture(_normal);
    releaseWidgetTexture(_pressed);
    releaseWidgetTexture(_disabled);
}

void Button::loadTextureNormal(const std::string& path) {
    replaceWidgetTexture(_normal, path);
    _normalPath = path;
    // Must follow the replacement, since it measures the new picture; an empty slot gives a
    // natural size of zero.
    setNaturalSize(_normal ? _normal->getContentSize() : Size{0, 0});
}

void Button::loadTexturePressed(const std::string& path) {
    replaceWidgetTexture(_pressed, path);
}

void Button::loadTextureDisabled(const std::string& path) {
    replaceWidgetTexture(_disabled, path);
}

void Button::setEnabled(bool enabled) {
    if (enabled != _enabled) Redraw::request();
    _enabled = enabled;
}

Texture* Button::currentTexture() const {
    // A disabled button without a disabled picture shows the normal one, even while highlighted.
    if (!_enabled && _disabled) return _disabled;
    if (_enabled && isHighlighted() && _pressed) return _pressed;
    return _normal;
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    Texture* t = currentTexture();
    const Size size = getContentSize();
    if (!t || size.width <= 0 || size.height <= 0) return;
    renderer.drawTexture(t, Rect{Vec2{0, 0}, t->getContentSize()}, nodeToWorld, size, state);
}

}  // namespace eng
