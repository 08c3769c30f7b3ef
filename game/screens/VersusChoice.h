// Versus: two players on this machine, or (on a build with online play) online.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"

namespace eng {
class Scene;
}

// "two players here" leads to the versus picks (the game of two people on one machine), "online" to the
// online page (hidden on a build without online play, so that every build asks the same way), "back" and the
// back key to the main menu. The menu's music plays on.
class VersusChoice : public eng::Layer {
public:
    static VersusChoice* create();
    static eng::Scene* scene();
    bool init() override;
    void onKeyReleased(eng::KeyCode key);

protected:
    VersusChoice() = default;
};
