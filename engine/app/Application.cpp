// Application: launch sequence, frame loop and lifecycle forwarding.
#include "engine/app/Application.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/app/sdl/SdlPlatform.h"
#include "engine/base/Redraw.h"
#include "engine/clock/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/log/Log.h"
#include "engine/settings/Settings.h"

namespace eng {

namespace {
Application* g_instance = nullptr;
}

Application::Application() {
    if (g_instance) ENG_LOGW("app", "a second application object replaces the first");
    g_instance = this;
}

Application::~Application() {
    if (_launched) shutdown();
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::instance() {
    return g_instance;
}

void Application::setPlatform(std::unique_ptr<Platform> platform) {
    if (_launched) {
        ENG_LOGE("app", "the platform cannot change after launch");
        return;
    }
    _platform = std::move(platform);
}

Platform& Application::platform() {
    if (!_platform) _platform = std::make_unique<SdlPlatform>();
    return *_platform;
}

bool Application::launch() {
    if (_launched) return true;
    Platform& used = platform();
    if (!used.start()) return false;
    _launched = true;
    View::setFactory([&used](const std::string& title) { return used.createView(title); });
    Director::instance().setEventSource(&used);
    initContextAttributes();
    if (!onLaunchFinished()) {
        ENG_LOGE("app", "launch finished reported a failure");
        return false;
    }
    return true;
}

int Application::run() {
    if (!launch()) {
        shutdown();
        return 1;
    }
    if (platform().isHeadless()) {
        while (!_quit) stepFrame();
    } else {
        while (!_quit) {
            tick(Clock::steadySeconds());
            if (!_quit) waitForNextStep();
        }
    }
    shutdown();
    return _exitCode;
}

int Application::runFrames(int frames) {
    if (!launch()) return 0;
    int ran = 0;
    if (platform().isHeadless()) {
        for (; ran < frames && !_quit; ++ran) stepFrame();
        return ran;
    }
    auto outer = std::move(_stepHook);
    _stepHook = [&] {
        if (ran >= frames || (outer && !outer())) return false;
        ++ran;
        return true;
    };
    while (ran < frames && !_quit) {
        tick(Clock::steadySeconds());
        if (ran < frames && !_quit) waitForNextStep();
    }
    _stepHook = std::move(outer);
    return ran;
}

int Application::tick(double nowSeconds) {
    if (!launch()) return 0;
    Director& director = Director::instance();
    const int due = _pacer.stepsDue(nowSeconds);
    int stepped = 0;
    _tickPresented = false;
    _inTick = true;
    for (int slot = 0; slot < due && !_quit && !_restartPacer; ++slot) {
        if (_stepHook && !_stepHook()) break;
        // Only the last step of the tick is drawn: the screen shows each tick once.
        if (director.stepFrame(slot == due - 1)) ++stepped;
        _tickPresented = director.drewLastStep();
    }
    _inTick = false;
    if (_restartPacer) {
        // Back from the background in this tick: its step was the first of a new timeline, and the
        // other slots it owed were time away.
        _restartPacer = false;
        _pacer.reset();
        _pacer.stepsDue(nowSeconds);
    }
    return stepped;
}

void Application::waitForNextStep() {
    Platform& used = platform();
    if (used.isHeadless()) return;
    Director& director = Director::instance();
    if (_tickPresented && director.view() && director.renderer().presentWaitsForDisplay()) return;
    used.sleepFor(_pacer.secondsUntilNextStep(Clock::steadySeconds()));
}

void Application::waitForNextFrame() {
    if (platform().isHeadless()) return;
    _pacer.stepsDue(Clock::steadySeconds());
    _tickPresented = Director::instance().drewLastStep();
    waitForNextStep();
}

bool Application::stepFrame() {
    return Director::instance().stepFrame();
}

void Application::quit(int exitCode) {
    _quit = true;
    _exitCode = exitCode;
}

void Application::enterBackground() {
    if (_background) return;
    _background = true;
    onEnterBackground();
}

void Application::enterForeground() {
    if (!_background) return;
    _background = false;
    // What was on screen may be gone (a phone drops the surface in the background).
    Redraw::request();
    // The time away is not game time: the first tick back steps once, at once.
    if (_inTick)
        _restartPacer = true;
    else
        _pacer.reset();
    onEnterForeground();
}

void Application::displayLost() {
    // The frame loop and the connection's watcher may both get here: the first runs the steps and ends the
    // process, a second thread waits for that. Anything below that still reaches for the display lands
    // here again on the first one's thread: end at once then.
    static std::atomic<bool> claimed{false};
    static std::atomic<std::thread::id> owner{};
    if (claimed.exchange(true)) {
        if (owner.load() == std::this_thread::get_id()) _exit(1);
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    owner.store(std::this_thread::get_id());
    ENG_LOGE("app", "the connection to the display was lost; saving and shutting down");
    Settings::instance().flush();
    onDisplayLost();
    std::fflush(nullptr);
    _exit(1);
}

void Application::shutdown() {
    Director& director = Director::instance();
    director.end();
    Settings::instance().flush();
    director.setEventSource(nullptr);
    director.setView(nullptr);
    View::setFactory(nullptr);
    if (_platform && _launched) _platform->stop();
    _launched = false;
}

}  // namespace eng
