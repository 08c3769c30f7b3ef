// Picture node; the texture cache shares pictures between sprites and logs missing files once.
#include "engine/scene/Sprite.h"

#include "engine/base/Redraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace eng {

// Shows a texture, or a pixel rectangle of it, on a node whose content size follows that
// rectangle. The other factories go through create() and then setTexture(), which resets the
// rectangle to the whole picture, so a narrower one must be set afterwards. draw() passes the
// fields to the static drawPicture(), which applies the mirroring before calling the renderer.
Sprite* Sprite::create() {
    auto* s = new Sprite();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& path) {
    Sprite* s = create();
    if (s) s->setTexture(path);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* s = create();
    if (s) s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& pixels) {
    Sprite* s = createWithTexture(texture);
    if (s && texture) s->setTextureRect(pixels);
    return s;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Sprite::~Sprite() {
    if (_texture) _texture->release();
}

bool Sprite::setTexture(const std::string& path) {
    Texture* texture = TextureCache::instance().load(path);
    setTexture(texture);
    return texture != nullptr;
}

void Sprite::setTexture(Texture* texture) {
    if (texture != _texture) Redraw::request();
    assignRef(_texture, texture);
    if (_texture) {
        setTextureRect(Rect(0, 0, static_cast<float>(_texture->getPixelsWide()),
                            static_cast<float>(_texture->getPixelsHigh())));
    } else {
        // Size and rectangle are cleared together, so no area of the previous picture remains for
        // getBoundingBox() or hitTest().
        _textureRect = Rect();
        setContentSize(Size());
    }
}

void Sprite::setTextureRect(const Rect& pixels) {
    // Requested here because a rectangle of equal size at another origin leaves the content size
    // unchanged, and setContentSize() would then ask for nothing.
    if (!(pixels == _textureRect)) Redraw::request();
    _textureRect = pixels;
    setContentSize(pixels.size);
}

void Sprite::drawPicture(Renderer& renderer, Texture* texture, const Rect& pixels, Size size,
                         const AffineTransform& nodeToWorld, const DrawState& state, bool flippedX,
                         bool flippedY) {
    if (!texture || size.width <= 0 || size.height <= 0 || state.opacity == 0) return;
    AffineTransform quad = nodeToWorld;
    // At width 40 the horizontal flip maps x to 40 - x, so 0 and 40 trade places.
    if (flippedX || flippedY) {
        // Mirror inside the node's own box, so the bounding box does not move.
        const AffineTransform flip{
            flippedX ? -1.f : 1.f,     0, 0, flippedY ? -1.f : 1.f, flippedX ? size.width : 0,
            flippedY ? size.height : 0};
        // The flip is applied first, in node space, before the node's own rotation and scale.
        quad = AffineTransform::concat(flip, nodeToWorld);
    }
    renderer.drawTexture(texture, pixels, quad, size, state);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    drawPicture(renderer, _texture, _textureRect, _contentSize, nodeToWorld, state, _flippedX, _flippedY);
}

}  // namespace eng
