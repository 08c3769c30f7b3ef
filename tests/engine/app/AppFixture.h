// Test application that records its callbacks and a scene whose listeners record touches and keys.
#pragma once

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Scene.h"

namespace eng::testing {

// Runs a small game for the platform tests and keeps a text log of what reached it. RecordingApp
// writes its application callbacks to one list, and the listeners of the scene it builds at launch
// write touches and keys to the other, both in order of arrival. The log belongs to the test,
// which can read it between frames, and joined() makes one string of a list for comparing.
struct Recorded {
    std::vector<std::string> calls;  // application callbacks in order
    std::vector<std::string> input;  // "began 0 400,240", "key 6 up" ...
};

class RecordingApp : public Application {
public:
    // Only the pointer is kept, so the log must outlive the app.
    explicit RecordingApp(Recorded* out) : _out(out) {}
    void initContextAttributes() override {
        _out->calls.push_back("context");
        View::setContextAttributes(ContextAttributes{8, 8, 8, 8, 24, 8});
    }
    bool onLaunchFinished() override {
        _out->calls.push_back("launched");
        Director& director = Director::instance();
        // A view that is already set is kept.
        if (!director.view()) director.setView(View::create("test"));  // as a game does it
        director.view()->setDesignResolution(800, 480, FitPolicy::ExactFit);
        director.runScene(makeScene());
        return true;
    }
    void onEnterBackground() override {
        _out->calls.push_back("background");
        // Pairs with startFrameLoop() in onEnterForeground(); without it the director would go on
        // stepping in the background.
        Director::instance().stopFrameLoop();
    }
    void onEnterForeground() override {
        _out->calls.push_back("foreground");
        Director::instance().startFrameLoop();
    }

private:
    Scene* makeScene() {
        Scene* scene = Scene::create();
        auto* touches = TouchListener::create();
        // Each handler below holds its own copy, because this local is gone when makeScene()
        // returns.
        const auto note = [this](const char* what, Touch* t) {
            _out->input.push_back(std::string(what) + " " + std::to_string(t->getId()) + " " +
                                  std::to_string(int(t->getLocation().x)) + "," +
                                  std::to_string(int(t->getLocation().y)));
        };
        touches->onBegan = [note](Touch* t) {
            note("began", t);
            return true;
        };
        touches->onMoved = [note](Touch* t) { note("moved", t); };
        touches->onEnded = [note](Touch* t) { note("ended", t); };
        InputDispatcher::instance().addTouchListener(touches, scene);
        auto* keys = KeyListener::create();
        keys->onPressed = [this](KeyCode code) {
            _out->input.push_back("key " + std::to_string(int(code)) + " down");
        };
        keys->onReleased = [this](KeyCode code) {
            _out->input.push_back("key " + std::to_string(int(code)) + " up");
        };
        InputDispatcher::instance().addKeyListener(keys, scene);
        return scene;
    }
    Recorded* _out;
};

inline std::string joined(const std::vector<std::string>& items) {
    std::string text;
    // The separator goes in only once there is text, so "a" and "b" give "a | b" and an empty list
    // gives an empty string.
    for (const std::string& item : items) text += (text.empty() ? "" : " | ") + item;
    return text;
}

}  // namespace eng::testing
