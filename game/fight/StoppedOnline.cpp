// StoppedOnline: the layout, the message that applies and the way back to the menu.
#include "game/fight/StoppedOnline.h"

#include <nlohmann/json.hpp>
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/assets/AssetCatalog.h"

#include "game/core/Trace.h"
#include "game/fight/FightScene.h"

StoppedOnline* StoppedOnline::create(Why why) {
    auto* layer = new StoppedOnline();
    layer->_why = why;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool StoppedOnline::init() {
    if (!eng::Layer::init()) return false;
    rootWidget = eng::LayoutReader::load(game::kOnlineStopLayout);
    // A missing layout is logged by the reader; the fight stays frozen and the back key still leaves.
    if (!rootWidget) rootWidget = eng::Widget::create();
    addChild(rootWidget);
    const bool desync = _why == Why::Desync;
    for (const char* name : {"desync", "desyncLine"})
        if (eng::Widget* w = rootWidget->findWidgetOrNull(name)) w->setVisible(desync);
    for (const char* name : {"opponentLeft", "opponentLeftLine"})
        if (eng::Widget* w = rootWidget->findWidgetOrNull(name)) w->setVisible(!desync);
    if (eng::Widget* menu = rootWidget->findWidgetOrNull("menu"))
        menu->addTapHandler([] { FightScene::leaveForMainMenu(); });
    Trace::screen("OnlineStop", nlohmann::ordered_json{{"status", desync ? "desync" : "opponent left"}});
    return true;
}
