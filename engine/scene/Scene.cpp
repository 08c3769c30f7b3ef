// Screen root.
#include "engine/scene/Scene.h"

namespace eng {

namespace {
// Holds one process-wide default size that init() copies into each new scene, so setDefaultSize()
// affects only scenes initialised afterwards and existing ones keep theirs.
Size g_defaultSize(800, 480);
}

void Scene::setDefaultSize(const Size& size) {
    g_defaultSize = size;
}

Size Scene::defaultSize() {
    return g_defaultSize;
}

Scene* Scene::create() {
    auto* s = new Scene();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(defaultSize());
    return true;
}

}  // namespace eng
