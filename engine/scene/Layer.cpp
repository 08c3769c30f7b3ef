// Full-screen layer.
#include "engine/scene/Layer.h"

#include "engine/scene/Scene.h"

namespace eng {

// Creates an auto-released node whose content size is copied from Scene::defaultSize() during
// init(), so later default changes do not reach it.
Layer* Layer::create() {
    auto* l = new Layer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Scene::defaultSize());
    return true;
}

}  // namespace eng
