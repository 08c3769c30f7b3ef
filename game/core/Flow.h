// The way from one screen to the next. A screen asks to go from where it is to where its button leads; the
// game's flow (game/flow) builds that scene with the transition that way has, so no screen includes another.
#pragma once

namespace eng {
class Scene;
}

// Versus is the splash before every fight; VersusSelect the hero select of two people on one machine.
// VersusChoice asks "two players here" or (builds with online play) "online"; Online is the page that hosts,
// joins and waits; OnlineSelect the hero select of this side of an online fight.
enum class Screen {
    MainMenu,
    NormalSelect,
    ChallengeSelect,
    Training,
    Versus,
    Fight,
    Result,
    VersusSelect,
    VersusChoice,
    Online,
    OnlineSelect
};

namespace flow {

// The next scene for the way `from` -> `to`, transition included (auto-released).
using Builder = eng::Scene* (*)(Screen from, Screen to);

// Installed once at start-up (and by tests that press buttons); nullptr uninstalls.
void install(Builder builder);
bool installed();
// Replaces the running scene with the one the flow builds; without a flow it logs and stays.
void go(Screen from, Screen to);

}  // namespace flow
