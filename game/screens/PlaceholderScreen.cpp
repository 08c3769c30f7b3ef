// PlaceholderScreen: a dark screen named in the trace; its "back" button or the back key returns to the menu.
#include "game/screens/PlaceholderScreen.h"

#include <nlohmann/json.hpp>

#include "engine/director/Director.h"
#include "engine/director/FadeTransition.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "game/app/Trace.h"
#include "game/screens/HelloWorld.h"

namespace {
// Builds a bare layer from a name and gives it two ways out, a button and the back key. Both end
// in backToMenu, which builds a new main menu and fades to it over half a second. scene() wraps
// create(), which hands the set-up to initWithName.
void backToMenu() {
    eng::Director::instance().replaceScene(eng::FadeTransition::create(0.5f, HelloWorld::createScene()));
}
}  // namespace

PlaceholderScreen* PlaceholderScreen::create(const std::string& name) {
    auto* layer = new PlaceholderScreen();
    // autorelease comes only after a successful init, so a failed layer can be deleted here
    // without the pool releasing it again.
    if (!layer->initWithName(name)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* PlaceholderScreen::scene(const std::string& name) {
    eng::Scene* scene = eng::Scene::create();
    // If the layer fails, the caller still gets a scene, just an empty one.
    if (PlaceholderScreen* layer = PlaceholderScreen::create(name)) scene->addChild(layer);
    return scene;
}

bool PlaceholderScreen::initWithName(const std::string& name) {
    if (!eng::Layer::init()) return false;
    _screenName = name;
    setName(name);
    eng::Panel* background = eng::Panel::create();
    background->setContentSize(getContentSize());
    background->setBackgroundColor(eng::Color3B{24, 24, 40});
    addChild(background);

    // A plain "back" button in the top-left corner, named like the select screens' back buttons.
    eng::Button* back = eng::Button::create();
    back->setName("back");
    back->setContentSize(eng::Size(120, 60));
    back->setPosition(80, 430);
    // The handler is told the touch phase and acts on Ended alone, so one tap does not start a
    // transition for each phase. It captures nothing and so does not depend on this layer.
    back->addTouchHandler([](eng::Widget*, eng::TouchEventType type) {
        if (type == eng::TouchEventType::Ended) backToMenu();
    });
    addChild(back);

    eng::KeyListener* keys = eng::KeyListener::create();
    keys->onReleased = [](eng::KeyCode key) {
        if (key == eng::KeyCode::BACK) backToMenu();
    };
    eng::InputDispatcher::instance().addKeyListener(keys, this);

    // Reported last, once the button and key work; the flag tells this entry from one of a real
    // screen with the same name.
    Trace::screen(name.c_str(), {{"placeholder", true}});
    return true;
}
