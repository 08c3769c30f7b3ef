// PlayOnlinePage: the two boxes, their buttons, the status line and the wait.
#include "game/screens/PlayOnlinePage.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Flow.h"

#include "game/core/Trace.h"

namespace {

// Glyphs that fit in a box beside its left margin; a longer text shows its end.
constexpr size_t kBoxGlyphs = 25;
constexpr float kStatusWidth = 760.0f;

// What was typed, kept for the next visit in this run.
std::string g_typed[2] = {std::to_string(online::kDefaultPort), ""};

}  // namespace

PlayOnlinePage* PlayOnlinePage::create() {
    auto* layer = new PlayOnlinePage();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* PlayOnlinePage::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (PlayOnlinePage* layer = PlayOnlinePage::create()) scene->addChild(layer);
    return scene;
}

bool PlayOnlinePage::init() {
    if (!eng::Layer::init()) return false;
    eng::Widget* root = eng::LayoutReader::load(game::kOnlineLayout);
    // A missing layout is logged by the reader; the placeholders keep the page working.
    if (!root) root = eng::Widget::create();
    addChild(root);
    const char* fieldNames[2] = {"portField", "addressField"};
    const char* textNames[2] = {"portText", "addressText"};
    for (int i = 0; i < 2; ++i) {
        _fields[i] = dynamic_cast<eng::ImageView*>(root->findWidget(fieldNames[i]));
        _texts[i] = dynamic_cast<eng::DigitLabel*>(root->findWidget(textNames[i]));
        if (eng::Widget* field = root->findWidget(fieldNames[i]))
            field->addTapHandler([this, i] { setActive(i); });
    }
    _status = dynamic_cast<eng::DigitLabel*>(root->findWidget("status"));
    _waiting = root->findWidget("waiting");
    root->findWidget("host")->addTapHandler([this] { hostPressed(); });
    root->findWidget("join")->addTapHandler([this] { joinPressed(); });
    root->findWidget("back")->addTapHandler([this] { backPressed(); });

    eng::KeyListener* keys = eng::KeyListener::create();
    keys->onPressed = [this](eng::KeyCode key) { keyPressed(key); };
    keys->onReleased = [this](eng::KeyCode key) { keyReleased(key); };
    keys->onText = [this](const std::string& text) { typed(text); };
    eng::InputDispatcher::instance().addKeyListener(keys, this);
    eng::InputDispatcher::instance().setTextEntry(true);

    setActive(0);
    online::Lobby* lobby = online::lobby();
    show(lobby ? lobby->state() : online::Lobby::State::Idle);
    // A try that failed on the select (the port could not be opened) is told here.
    if (lobby && lobby->state() == online::Lobby::State::Idle) showProblem(lobby->problem());
    scheduleUpdate();
    Trace::screen("Online");
    return true;
}

void PlayOnlinePage::onExit() {
    eng::InputDispatcher::instance().setTextEntry(false);
    eng::Layer::onExit();
}

void PlayOnlinePage::update(float) {
    online::Lobby* lobby = online::lobby();
    if (!lobby) return;
    const online::Lobby::State state = lobby->state();
    if (state == _shown) return;
    if (state == online::Lobby::State::Picking) {
        // The host's name was found: this side's hero next.
        _shown = state;
        flow::go(Screen::Online, Screen::OnlineSelect);
        return;
    }
    show(state);
    if (state == online::Lobby::State::Idle) showProblem(lobby->problem());
}

void PlayOnlinePage::show(online::Lobby::State state) {
    _shown = state;
    online::Lobby* lobby = online::lobby();
    const bool waiting = state == online::Lobby::State::Waiting || state == online::Lobby::State::Playing;
    if (_waiting) _waiting->setVisible(waiting);
    showTyped();
    switch (state) {
        case online::Lobby::State::Resolving:
            setStatus("looking up " + lobby->target() + " ...");
            break;
        case online::Lobby::State::Waiting:
        case online::Lobby::State::Playing:
            // Under the wait: where this game waits or what it joins.
            setStatus((lobby->target().rfind("port ", 0) == 0 ? "hosting on UDP " : "joining ") +
                      lobby->target());
            break;
        default:
            break;
    }
}

void PlayOnlinePage::setActive(int field) {
    _active = field;
    for (int i = 0; i < 2; ++i)
        if (_fields[i])
            _fields[i]->loadTexture(i == _active ? game::kOnlineActiveFieldPicture
                                                 : game::kOnlineFieldPicture);
    showTyped();
}

void PlayOnlinePage::showTyped() {
    for (int i = 0; i < 2; ++i) {
        if (!_texts[i]) continue;
        // The cursor shows where typing goes, while the page takes typing.
        const bool cursor = i == _active && _shown == online::Lobby::State::Idle;
        std::string shown = g_typed[i] + (cursor ? "_" : "");
        if (shown.size() > kBoxGlyphs) shown = shown.substr(shown.size() - kBoxGlyphs);
        _texts[i]->setText(shown);
    }
}

void PlayOnlinePage::setStatus(const std::string& text) {
    _statusText = text;
    if (!_status) return;
    _status->setText(text);
    const float width = static_cast<float>(text.size() * game::kOnlineGlyphW);
    _status->setScale(width > kStatusWidth ? kStatusWidth / width : 1.0f);
}

void PlayOnlinePage::showProblem(const std::string& problem) {
    setStatus(problem);
    if (!problem.empty()) Trace::event("onlinePage", {{"status", problem}});
}

void PlayOnlinePage::typed(const std::string& text) {
    if (_shown != online::Lobby::State::Idle) return;
    std::string& into = g_typed[_active];
    const size_t limit = _active == 0 ? kMaxPortLength : kMaxAddressLength;
    // The boxes show printable ASCII; anything else typed is left out.
    for (char c : text)
        if (c >= ' ' && c <= '~' && into.size() < limit) into += c;
    showTyped();
}

void PlayOnlinePage::keyPressed(eng::KeyCode key) {
    if (_shown != online::Lobby::State::Idle) return;
    if (key == eng::KeyCode::BACKSPACE) {
        if (!g_typed[_active].empty()) g_typed[_active].pop_back();
        showTyped();
    } else if (key == eng::KeyCode::TAB) {
        setActive(1 - _active);
    } else if (key == eng::KeyCode::ENTER) {
        if (_active == 0)
            hostPressed();
        else
            joinPressed();
    }
}

void PlayOnlinePage::keyReleased(eng::KeyCode key) {
    if (key == eng::KeyCode::BACK) backPressed();
}

void PlayOnlinePage::hostPressed() {
    online::Lobby* lobby = online::lobby();
    if (!lobby || _shown != online::Lobby::State::Idle) return;
    setActive(0);
    std::string error;
    if (!lobby->host(g_typed[0], error)) {
        showProblem(error);
        return;
    }
    _shown = online::Lobby::State::Picking;
    flow::go(Screen::Online, Screen::OnlineSelect);
}

void PlayOnlinePage::joinPressed() {
    online::Lobby* lobby = online::lobby();
    if (!lobby || _shown != online::Lobby::State::Idle) return;
    setActive(1);
    std::string error;
    if (!lobby->join(g_typed[1], error)) {
        showProblem(error);
        return;
    }
    // Looking the name up; update() goes on to the select once it is found.
    show(lobby->state());
}

void PlayOnlinePage::backPressed() {
    online::Lobby* lobby = online::lobby();
    if (lobby && _shown != online::Lobby::State::Idle) {
        // The wait (or the look-up) ends here; the page stays for another try.
        lobby->cancel();
        show(online::Lobby::State::Idle);
        setStatus("");
        return;
    }
    flow::go(Screen::Online, Screen::VersusChoice);
}
