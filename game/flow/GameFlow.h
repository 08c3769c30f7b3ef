// The game's screen flow: which scene each way leads to and with which transition.
#pragma once

namespace eng {
class Scene;
}

namespace gameflow {

// Installs the game's builder into the flow (game/core/Flow.h).
void install();
// The first screen after start-up: the main menu.
eng::Scene* firstScene();

}  // namespace gameflow
