// Pause: the overlay's set-up and its two buttons.
// Depends on the pause layout of the asset catalogue (buttons "resume" and "menu"), FightScene,
// ToolJni and Trace.
#include "game/fight/Pause.h"

#include "engine/ui/LayoutReader.h"
#include "game/app/ToolJni.h"
#include "game/app/Trace.h"
#include "game/assets/AssetCatalog.h"
#include "game/fight/FightScene.h"

Pause* Pause::create() {
    auto* layer = new Pause();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Pause::~Pause() = default;

bool Pause::init() {
    if (!eng::Layer::init()) return false;
    rootWidget = eng::LayoutReader::load(game::kPauseLayout);
    // A missing layout is logged by the reader; placeholders keep the overlay harmless (and closable by
    // the back key, which the fight handles).
    if (!rootWidget) rootWidget = eng::Widget::create();
    addChild(rootWidget);
    rootWidget->findWidget("resume")->addTouchHandler(
        [this](eng::Widget* sender, eng::TouchEventType type) { ResumeGame(sender, type); });
    rootWidget->findWidget("menu")->addTouchHandler(
        [this](eng::Widget* sender, eng::TouchEventType type) { ReturnMenu(sender, type); });
    ToolJni::init()->sendMessage("Enter PauseScene", 5);
    Trace::screen("Pause");
    return true;
}

void Pause::ResumeGame(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    if (auto* fight = dynamic_cast<FightScene*>(getParent())) fight->ResumeGame();
    Trace::setCurrentScreen("FightScene");
    // Removing releases the overlay: nothing of it is used afterwards.
    removeFromParent();
    ToolJni::init()->sendMessage("Game Resume", 6);
}

void Pause::ReturnMenu(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    FightScene::leaveForMainMenu();
}
