// The game's screen flow. Ways and their transitions: the main menu turns a page to each select screen,
// the normal select fades into training, the versus screen fades into a challenge fight (a normal fight
// starts at once); every other way (back to the menu, a result's buttons, training's "fight") cuts. The
// menu's "versus" starts a game of two people on one machine (on a build with online play through the
// versus choice, which also leads to the online page); the way back to the menu ends it.
#include "game/flow/GameFlow.h"

#include "engine/director/FadeTransition.h"
#include "engine/director/PageTurnTransition.h"
#include "engine/scene/Scene.h"
#include "game/core/Flow.h"
#include "game/core/Global.h"
#include "game/core/Lobby.h"
#include "game/core/Versus.h"
#include "game/fight/FightScene.h"
#include "game/screens/ChallengeSelectScene.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/PlayOnlinePage.h"
#include "game/screens/SelectScene.h"
#include "game/screens/TrainingScene.h"
#include "game/screens/VersusChoice.h"
#include "game/screens/Vs.h"

namespace gameflow {

namespace {

constexpr float kPageTurnSeconds = 1.0f;
constexpr float kTrainingFadeSeconds = 1.0f;

eng::Scene* sceneOf(Screen screen) {
    switch (screen) {
        case Screen::MainMenu:
            return HelloWorld::createScene();
        case Screen::NormalSelect:
            return SelectScene::scene();
        case Screen::VersusSelect:
            return SelectScene::versusScene();
        case Screen::ChallengeSelect:
            return ChallengeSelectScene::scene();
        case Screen::Training:
            return TrainingScene::scene();
        case Screen::Versus:
            return Vs::scene();
        case Screen::Fight:
            return FightScene::scene();
        case Screen::VersusChoice:
            return VersusChoice::scene();
        case Screen::Online:
            return PlayOnlinePage::scene();
        case Screen::OnlineSelect:
            return SelectScene::onlineScene();
        case Screen::Result:
            break;  // an overlay of the fight, never a screen of its own
    }
    return nullptr;
}

eng::Scene* build(Screen from, Screen to) {
    // Settled before the next screen is built, which reads it.
    if (to == Screen::MainMenu) {
        versus::reset();
        // Whatever online play was under way or shown ends with the way back to the menu.
        if (online::Lobby* lobby = online::lobby()) lobby->cancel();
    } else if ((from == Screen::MainMenu || from == Screen::VersusChoice) && to == Screen::VersusSelect) {
        versus::reset();
        versus::current().active = true;
    }
    eng::Scene* next = sceneOf(to);
    if (!next) return nullptr;
    if (from == Screen::MainMenu && (to == Screen::NormalSelect || to == Screen::ChallengeSelect ||
                                     to == Screen::VersusSelect || to == Screen::VersusChoice))
        return eng::PageTurnTransition::create(kPageTurnSeconds, next);
    if (from == Screen::VersusChoice && to == Screen::VersusSelect)
        return eng::PageTurnTransition::create(kPageTurnSeconds, next);
    if (from == Screen::NormalSelect && to == Screen::Training)
        return eng::FadeTransition::create(kTrainingFadeSeconds, next);
    if (from == Screen::Versus && to == Screen::Fight && Global::init()->isChallengeMode)
        return eng::FadeTransition::create(Vs::kFadeSeconds, next);
    return next;
}

}  // namespace

void install() {
    flow::install(build);
}

eng::Scene* firstScene() {
    return sceneOf(Screen::MainMenu);
}

}  // namespace gameflow
