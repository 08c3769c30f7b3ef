// Application: launch sequence, frame loop and lifecycle forwarding.
#include "engine/app/Application.h"

#include "engine/app/sdl/SdlPlatform.h"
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
    Director& director = Director::instance();
    while (!_quit) {
        stepFrame();
        if (!_quit) platform().waitForNextFrame(director.frameInterval());
    }
    shutdown();
    return _exitCode;
}

int Application::runFrames(int frames) {
    if (!launch()) return 0;
    Director& director = Director::instance();
    int ran = 0;
    while (ran < frames && !_quit) {
        stepFrame();
        ++ran;
        if (ran < frames && !_quit) platform().waitForNextFrame(director.frameInterval());
    }
    return ran;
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
    onEnterForeground();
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
