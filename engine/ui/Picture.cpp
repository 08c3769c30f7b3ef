// Decorative picture widget.
#include "engine/ui/Picture.h"

namespace eng {

// Builds an image view anchored at its centre, loading the picture only after init has succeeded.
Picture* Picture::create(const std::string& path) {
    auto* p = new Picture();
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->setAnchorPoint(Vec2{0.5f, 0.5f});
    p->loadTexture(path);
    p->autorelease();
    return p;
}

}  // namespace eng
