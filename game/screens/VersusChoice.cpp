// VersusChoice: the layout and its three ways.
#include "game/screens/VersusChoice.h"

#include "engine/audio/Audio.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Flow.h"
#include "game/core/Lobby.h"
#include "game/core/Trace.h"

VersusChoice* VersusChoice::create() {
    auto* layer = new VersusChoice();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* VersusChoice::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (VersusChoice* layer = VersusChoice::create()) scene->addChild(layer);
    return scene;
}

bool VersusChoice::init() {
    if (!eng::Layer::init()) return false;
    eng::Widget* root = eng::LayoutReader::load(game::kVersusChoiceLayout);
    // A missing layout is logged by the reader; the back key still leads to the menu.
    if (!root) root = eng::Widget::create();
    addChild(root);
    if (eng::Widget* button = root->findWidget("twoPlayers"))
        button->addTapHandler([] {
            // The picks play their own music.
            eng::Audio::instance().stopMusic();
            flow::go(Screen::VersusChoice, Screen::VersusSelect);
        });
    if (online::lobby()) {
        if (eng::Widget* button = root->findWidget("online"))
            button->addTapHandler([] { flow::go(Screen::VersusChoice, Screen::Online); });
    } else if (eng::Widget* button = root->findWidget("online")) {
        // A build without online play (the browser's) asks the same question with one answer fewer.
        button->setVisible(false);
        button->setTouchEnabled(false);
    }
    if (eng::Widget* button = root->findWidget("back"))
        button->addTapHandler([] { flow::go(Screen::VersusChoice, Screen::MainMenu); });
    eng::KeyListener* keys = eng::KeyListener::create();
    keys->onReleased = [this](eng::KeyCode key) { onKeyReleased(key); };
    eng::InputDispatcher::instance().addKeyListener(keys, this);
    Trace::screen("VersusChoice");
    return true;
}

void VersusChoice::onKeyReleased(eng::KeyCode key) {
    if (key == eng::KeyCode::BACK) flow::go(Screen::VersusChoice, Screen::MainMenu);
}
