// Two-picture button driven by its Menu.
#include "engine/scene/ImageButton.h"

#include "engine/base/Redraw.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace eng {

// A picture that fails to load does not make this return nullptr; only a failing Node::init()
// does.
ImageButton* ImageButton::create(const std::string& normalPath, const std::string& pressedPath,
                                 Callback callback) {
    auto* b = new ImageButton();
    if (!b->initWithImages(normalPath, pressedPath, std::move(callback))) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool ImageButton::initWithImages(const std::string& normalPath, const std::string& pressedPath,
                                 Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = std::move(callback);
    setNormalImage(normalPath);
    if (!pressedPath.empty()) setPressedImage(pressedPath);
    return true;
}

ImageButton::~ImageButton() {
    if (_normal) _normal->release();
    if (_pressed) _pressed->release();
}

// An empty path or a failed load also replaces the old picture: the button then has no normal
// picture and a content size of zero, and false is returned.
bool ImageButton::setNormalImage(const std::string& path) {
    Texture* texture = path.empty() ? nullptr : TextureCache::instance().load(path);
    // Compared before assignRef() overwrites `_normal`; setting the same texture again asks for no
    // redraw.
    if (texture != _normal) Redraw::request();
    assignRef(_normal, texture);
    setContentSize(_normal ? _normal->getContentSize() : Size());
    return texture != nullptr;
}

// Leaves the content size alone, so pressing the button never changes its size.
bool ImageButton::setPressedImage(const std::string& path) {
    Texture* texture = path.empty() ? nullptr : TextureCache::instance().load(path);
    if (texture != _pressed) Redraw::request();
    assignRef(_pressed, texture);
    return texture != nullptr;
}

void ImageButton::setEnabled(bool enabled) {
    // Disabling also ends a press, which changes the picture shown, so a held button needs a
    // redraw even if it was already disabled.
    if (enabled != _enabled || (!enabled && _isPressed)) Redraw::request();
    _enabled = enabled;
    if (!enabled) _isPressed = false;
}

void ImageButton::activate() {
    if (!_enabled || !_callback) return;
    retain();                       // the callback may remove the button (or its whole screen)
    Callback callback = _callback;  // and may replace its own callback
    callback(this);
    // Must stay last: this may drop the final reference and delete the button, so no member may be
    // touched after it.
    release();
}

void ImageButton::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    // Without a pressed picture the normal one stays up during a press.
    Texture* texture = _isPressed && _pressed ? _pressed : _normal;
    if (!texture) return;
    const Rect pixels(0, 0, static_cast<float>(texture->getPixelsWide()),
                      static_cast<float>(texture->getPixelsHigh()));
    // Whichever picture is chosen is drawn whole into the content size taken from the normal one:
    // a 120x60 pressed picture on a 100x50 button is shrunk to 100x50.
    Sprite::drawPicture(renderer, texture, pixels, _contentSize, nodeToWorld, state, false, false);
}

}  // namespace eng
