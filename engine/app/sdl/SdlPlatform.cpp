// SdlPlatform: SDL events to touches, keys and lifecycle; frame pacing on the performance counter.
#include "engine/app/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/sdl/SdlView.h"
#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/log/Log.h"

namespace eng {

namespace {
KeyCode mapKey(SDL_Keycode key) {
    if (key == SDLK_AC_BACK || key == SDLK_ESCAPE) return KeyCode::BACK;
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return keyCodeFromName(name);
}

double nowSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

Vec2 windowToDesign(float x, float y) {
    const View* view = Director::instance().view();
    return view ? view->frameToDesign(Vec2(x, y)) : Vec2(x, Renderer::kDesignHeight - y);
}

Vec2 fingerToDesign(float nx, float ny) {
    const Size design = Director::instance().visibleSize();
    return Vec2(nx * design.width, (1 - ny) * design.height);
}
}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
    stop();
}

bool SdlPlatform::start() {
    if (_started) return true;
    // Mouse clicks stay mouse events (no made-up fingers); made-up mice from fingers are dropped below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        ENG_LOGE("app", "cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    _started = true;
    return true;
}

void SdlPlatform::stop() {
    if (!_started) return;
    _started = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

View* SdlPlatform::createView(const std::string& title) {
    return SdlView::create(title);
}

int SdlPlatform::fingerId(int64_t sdlFinger, bool allocate) {
    auto it = _fingers.find(sdlFinger);
    if (it != _fingers.end()) return it->second;
    if (!allocate) return -1;
    int id = 1;  // 0 is the mouse
    while (
        std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& entry) { return entry.second == id; }))
        ++id;
    _fingers[sdlFinger] = id;
    return id;
}

void SdlPlatform::pumpEvents(bool frameRunning) {
    InputDispatcher& input = InputDispatcher::instance();
    Application* app = Application::instance();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A background event earlier in the same batch stops the input after it.
        frameRunning = frameRunning && Director::instance().isFrameLoopRunning();
        switch (event.type) {
            case SDL_QUIT:
                if (app) app->quit(0);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (app) app->enterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (app) app->enterForeground();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    _minimised = true;
                    if (app) app->enterBackground();
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && _minimised) {
                    _minimised = false;
                    if (app) app->enterForeground();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                if (!frameRunning || _mouseDown) break;
                _mouseDown = true;
                input.touchBegan(0, windowToDesign(float(event.button.x), float(event.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown || !frameRunning) break;
                input.touchMoved(0, windowToDesign(float(event.motion.x), float(event.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                if (!_mouseDown) break;
                _mouseDown = false;
                if (frameRunning)
                    input.touchEnded(0, windowToDesign(float(event.button.x), float(event.button.y)));
                break;
            case SDL_FINGERDOWN: {
                const int id = fingerId(event.tfinger.fingerId, true);
                if (frameRunning) input.touchBegan(id, fingerToDesign(event.tfinger.x, event.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION: {
                const int id = fingerId(event.tfinger.fingerId, false);
                if (id >= 0 && frameRunning)
                    input.touchMoved(id, fingerToDesign(event.tfinger.x, event.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                const int id = fingerId(event.tfinger.fingerId, false);
                if (id < 0) break;
                _fingers.erase(event.tfinger.fingerId);
                if (frameRunning) input.touchEnded(id, fingerToDesign(event.tfinger.x, event.tfinger.y));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (!frameRunning || event.key.repeat) break;
                const KeyCode code = mapKey(event.key.keysym.sym);
                if (code != KeyCode::NONE) input.key(code, event.type == SDL_KEYDOWN);
                break;
            }
            default:
                break;
        }
    }
    deliverInjected(frameRunning);
}

void SdlPlatform::waitForNextFrame(double interval) {
    const double now = nowSeconds();
    if (_deadline < 0 || now - _deadline > 0.25)
        _deadline = now;  // first frame, or far behind: no catching up
    _deadline += interval;
    const double wait = _deadline - nowSeconds();
    if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
    while (nowSeconds() < _deadline) {
    }
}

}  // namespace eng
