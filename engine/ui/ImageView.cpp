// Image view: one replaceable picture stretched over the widget's box.
#include "engine/ui/ImageView.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/WidgetTexture.h"

namespace eng {

ImageView* ImageView::create(const std::string& path) {
    auto* v = new ImageView();
    if (!v->init()) {
        delete v;
        return nullptr;
    }
    v->setAnchorPoint(Vec2{0.5f, 0.5f});
    v->loadTexture(path);
    v->autorelease();
    return v;
}

ImageView::~ImageView() {
    releaseWidgetTexture(_texture);
}

void ImageView::loadTexture(const std::string& path) {
    replaceWidgetTexture(_texture, path);
    _path = path;
    setNaturalSize(_texture ? _texture->getContentSize() : Size{0, 0});
}

void ImageView::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    const Size size = getContentSize();
    if (!_texture || size.width <= 0 || size.height <= 0) return;
    AffineTransform quad = nodeToWorld;
    if (_flippedX) {
        // Mirror inside the widget's own box so the box (and touches on it) stay where they are.
        AffineTransform mirror = AffineTransform::identity();
        mirror.a = -1;
        mirror.tx = size.width;
        quad = AffineTransform::concat(mirror, nodeToWorld);
    }
    renderer.drawTexture(_texture, Rect{Vec2{0, 0}, _texture->getContentSize()}, quad, size, state);
}

}  // namespace eng
