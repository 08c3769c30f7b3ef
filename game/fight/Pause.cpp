// Pause: the overlay's set-up, its two buttons, the music and sound switches and the controls editor.
#include "game/fight/Pause.h"

#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Ambience.h"
#include "game/core/Global.h"
#include "game/core/ToolJni.h"
#include "game/core/Trace.h"
#include "game/fight/ControlsEditor.h"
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
    Global* global = Global::init();
    musicButton = rootWidget->find<eng::Button>("bgMusic");
    musicButton->addTouchHandler(
        [this](eng::Widget* sender, eng::TouchEventType type) { setBgMusicEnable(sender, type); });
    if (!global->isBgMusicEnable) musicButton->loadTextureNormal(game::kMusicOffPicture);
    soundButton = rootWidget->find<eng::Button>("sound");
    soundButton->addTouchHandler(
        [this](eng::Widget* sender, eng::TouchEventType type) { setSoundEnable(sender, type); });
    if (!global->isSoundEnable) soundButton->loadTextureNormal(game::kSoundOffPicture);
    rootWidget->findWidget("controls")
        ->addTouchHandler(
            [this](eng::Widget* sender, eng::TouchEventType type) { OpenControlsEditor(sender, type); });
    ToolJni::init()->sendMessage("Enter PauseScene", 5);
    Trace::screen("Pause");
    return true;
}

void Pause::ResumeGame(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    if (auto* fight = dynamic_cast<FightScene*>(getParent())) fight->resumeFromPause();
    Trace::setCurrentScreen("FightScene");
    // Removing releases the overlay: nothing of it is used afterwards.
    removeFromParent();
    ToolJni::init()->sendMessage("Game Resume", 6);
}

void Pause::ReturnMenu(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    FightScene::leaveForMainMenu();
}

void Pause::setBgMusicEnable(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    // As on the main menu: off pauses the music, on resumes it.
    Global* global = Global::init();
    global->isBgMusicEnable = !global->isBgMusicEnable;
    if (global->isBgMusicEnable)
        eng::Audio::instance().resumeMusic();
    else
        eng::Audio::instance().pauseMusic();
    Ambience::musicSwitched(global->isBgMusicEnable);
    musicButton->loadTextureNormal(global->isBgMusicEnable ? game::kMusicOnPicture : game::kMusicOffPicture);
}

void Pause::setSoundEnable(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    // No audio call: every effect checks the switch itself.
    Global* global = Global::init();
    global->isSoundEnable = !global->isSoundEnable;
    soundButton->loadTextureNormal(global->isSoundEnable ? game::kSoundOnPicture : game::kSoundOffPicture);
}

void Pause::OpenControlsEditor(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended || !getParent()) return;
    // The overlay rests under the editor; the fight's controller takes the new layout when it closes.
    ControlsEditor* editor = ControlsEditor::create("Pause", [this] {
        resume();
        if (auto* fight = dynamic_cast<FightScene*>(getParent())) fight->applyControlsLayout();
    });
    if (!editor) return;
    pause();
    getParent()->addChild(editor);
}
