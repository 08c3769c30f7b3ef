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
    releaseWidgetTexture(texture_);
}

void ImageView::loadTexture(const std::string& path) {
    replaceWidgetTexture(texture_, path);
    path_ = path;
    setNaturalSize(texture_ ? texture_->getContentSize() : Size{0, 0});
}

void ImageView::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    const Size size = getContentSize();
    if (!texture_ || size.width <= 0 || size.height <= 0) return;
    AffineTransform quad = nodeToWorld;
    if (flippedX_) {
        // Mirror inside the widget's own box so the box (and touches on it) stay where they are.
        AffineTransform mirror = AffineTransform::identity();
        mirror.a = -1;
        mirror.tx = size.width;
        quad = AffineTransform::concat(mirror, nodeToWorld);
    }
    renderer.drawTexture(texture_, Rect{Vec2{0, 0}, texture_->getContentSize()}, quad, size, state);
}

}  // namespace eng
