// Starts a fresh running scene holding one empty layer, for tests that place nodes on a live stage.
#pragma once

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace testsupport {

// Ends the director's current scene and runs a new one with an empty layer; returns that layer (owned by
// its scene, which the director holds).
inline eng::Layer* runEmptyStage() {
    eng::Director& director = eng::Director::instance();
    director.end();
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* stage = eng::Layer::create();
    scene->addChild(stage);
    director.runScene(scene);
    return stage;
}

}  // namespace testsupport
