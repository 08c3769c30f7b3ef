// HelloWorld: the main menu's set-up, switches and keys.
#include "game/screens/HelloWorld.h"

#include <vector>

#include "engine/actions/Delay.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/DesktopHost.h"
#include "game/core/Flow.h"
#include "game/core/Global.h"
#include "game/core/ToolJni.h"
#include "game/core/Trace.h"
#include "game/fight/ControlsEditor.h"
#include "game/screens/MenuLife.h"

namespace {

constexpr float kBannerSeconds = 4.0f;
constexpr float kBannerFadeSeconds = 0.5f;
bool gNotSavedBannerShown = false;

// The first main menu of a run tells the player when progress is not being saved (the store logged the
// reason once when it found it); the banner stays a few seconds and fades.
void addNotSavedBanner(eng::Node* menu) {
    if (gNotSavedBannerShown) return;
    const eng::Settings::NotSaving why = eng::Settings::instance().notSaving();
    if (why == eng::Settings::NotSaving::No) return;
    gNotSavedBannerShown = true;
    eng::Sprite* banner =
        eng::Sprite::create(why == eng::Settings::NotSaving::FolderInUse ? game::kNotSavedInUsePicture
                                                                         : game::kNotSavedUnreadablePicture);
    banner->setName("notSavedBanner");
    banner->setPosition(400, 33);  // below the "challenge" button
    menu->addChild(banner, 10);
    banner->runAction(
        eng::Sequence::create({eng::Delay::create(kBannerSeconds), eng::FadeOut::create(kBannerFadeSeconds),
                               eng::RemoveSelf::create()}));
}

// The music stops before the next screen is built, so music that screen starts keeps playing.
void leaveMenuFor(Screen next) {
    eng::Audio::instance().stopMusic();
    flow::go(Screen::MainMenu, next);
}
}  // namespace

HelloWorld* HelloWorld::create() {
    auto* layer = new HelloWorld();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* HelloWorld::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (HelloWorld* layer = HelloWorld::create()) scene->addChild(layer);
    return scene;
}

HelloWorld::~HelloWorld() = default;

bool HelloWorld::init() {
    if (!eng::Layer::init()) return false;
    Global* global = Global::init();

    eng::Widget* root = eng::LayoutReader::load(game::kMainLayout);
    // A missing layout is logged by the reader; the menu still comes up (empty) so the game goes on.
    if (!root) root = eng::Widget::create();
    root->setPosition(0, 0);
    addChild(root);
    // Over the background, under everything the layout puts on it (their order among themselves kept).
    const std::vector<eng::Node*> laidOut = root->getChildren();
    root->addChild(MenuLife::create());
    for (eng::Node* child : laidOut) root->reorderChild(child, 1);

    root->find<eng::Button>("start")->addTouchHandler(
        [this](eng::Widget* sender, eng::TouchEventType type) { StartCallBack(sender, type); });
    root->find<eng::Button>("challenge")
        ->addTouchHandler(
            [this](eng::Widget* sender, eng::TouchEventType type) { ChallengeCallBack(sender, type); });
    root->find<eng::Button>("versus")->addTouchHandler(
        [this](eng::Widget* sender, eng::TouchEventType type) { VersusCallBack(sender, type); });

    bgMusicButton = root->find<eng::Button>("bgMusic");
    bgMusicButton->addTouchHandler(
        [this](eng::Widget* sender, eng::TouchEventType type) { setBgMusicEnable(sender, type); });
    if (!global->isBgMusicEnable) bgMusicButton->loadTextureNormal(game::kMusicOffPicture);

    root->find<eng::Button>("controls")
        ->addTouchHandler(
            [this](eng::Widget* sender, eng::TouchEventType type) { openControlsEditor(sender, type); });

    soundButton = root->find<eng::Button>("sound");
    soundButton->addTouchHandler(
        [this](eng::Widget* sender, eng::TouchEventType type) { setSoundEnable(sender, type); });
    if (!global->isSoundEnable) soundButton->loadTextureNormal(game::kSoundOffPicture);

    // Music that is already playing keeps playing.
    eng::Audio& audio = eng::Audio::instance();
    if (global->isBgMusicEnable && !audio.isMusicPlaying()) audio.playMusic(game::kMusicMenu, true);

    ToolJni::init()->sendMessage("Enter MainMenu", 0);

    eng::KeyListener* keys = eng::KeyListener::create();
    keys->onReleased = [this](eng::KeyCode key) { onKeyReleased(key); };
    eng::InputDispatcher::instance().addKeyListener(keys, this);

    addNotSavedBanner(this);
    Trace::screen("HelloWorld");
    return true;
}

void HelloWorld::StartCallBack(eng::Ref*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    leaveMenuFor(Screen::NormalSelect);
}

void HelloWorld::ChallengeCallBack(eng::Ref*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    leaveMenuFor(Screen::ChallengeSelect);
}

void HelloWorld::VersusCallBack(eng::Ref*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    // The versus choice comes first, under the menu's music.
    flow::go(Screen::MainMenu, Screen::VersusChoice);
}

void HelloWorld::setBgMusicEnable(eng::Ref*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    Global* global = Global::init();
    if (global->isBgMusicEnable) {
        global->isBgMusicEnable = false;
        eng::Audio::instance().pauseMusic();
        bgMusicButton->loadTextureNormal(game::kMusicOffPicture);
    } else {
        // Only resumes: after the music was stopped nothing plays until the menu is shown again.
        global->isBgMusicEnable = true;
        eng::Audio::instance().resumeMusic();
        bgMusicButton->loadTextureNormal(game::kMusicOnPicture);
    }
}

void HelloWorld::setSoundEnable(eng::Ref*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    // No audio call: every effect checks the switch itself.
    Global* global = Global::init();
    global->isSoundEnable = !global->isSoundEnable;
    soundButton->loadTextureNormal(global->isSoundEnable ? game::kSoundOnPicture : game::kSoundOffPicture);
}

void HelloWorld::openControlsEditor(eng::Ref*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended || !getParent()) return;
    // The menu rests under the editor: its buttons and keys come back when the editor closes.
    ControlsEditor* editor = ControlsEditor::create("HelloWorld", [this] { resume(); });
    if (!editor) return;
    pause();
    getParent()->addChild(editor);
}

void HelloWorld::onKeyReleased(eng::KeyCode key) {
    ToolJni::init()->sendMessage("Game Exit", 8);
    if (key != eng::KeyCode::BACK) return;
    eng::Audio::instance().stopMusic();
    eng::Audio::instance().shutdown();
    DesktopHost::backKeyReleasedOnMenu();
}
