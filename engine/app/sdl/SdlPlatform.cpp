// SdlPlatform: SDL events to touches, keys and lifecycle; frame pacing on the performance counter.
#include "engine/app/sdl/SdlPlatform.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "engine/app/Application.h"
#include "engine/app/sdl/SdlView.h"
#include "engine/base/Redraw.h"
#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/log/Log.h"
#include "engine/render/sdl/SdlRenderer.h"

// Last: it brings X11's headers, whose macros (None, Status) would clash with the engine's names.
#include <SDL_syswm.h>

namespace eng {

namespace {
// Runs the game on SDL: it starts the subsystems, turns SDL events into design-space touches, key
// codes, pad input and lifecycle calls, and paces frames against a deadline. The free functions
// translate single values and hold no state; the class keeps what spans several events, such as
// finger ids, the held mouse button, the minimised flag and the open controllers. start() has to
// succeed before events are pumped. Each pump drains SDL's queue first and then hands over to
// deliverInjected, and stop(), also called by the destructor, releases controllers before the
// subsystems.
KeyCode mapKey(SDL_Keycode key) {
    if (key == SDLK_AC_BACK || key == SDLK_ESCAPE) return KeyCode::BACK;
    std::string name = SDL_GetKeyName(key);
    // The lambda takes unsigned char because SDL's names are UTF-8 and tolower is undefined for
    // negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return keyCodeFromName(name);
}

// The counter starts at an arbitrary point, so only the difference between two readings has a
// meaning.
double nowSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// Window y grows downwards and design y upwards. Without a view there is no scaling to apply, so
// only y is flipped: the window's top edge, y = 0, becomes kDesignHeight.
Vec2 windowToDesign(float x, float y) {
    const View* view = Director::instance().view();
    return view ? view->frameToDesign(Vec2(x, y)) : Vec2(x, Renderer::kDesignHeight - y);
}

// SDL gives finger positions normalised to 0..1 with y down. On a visible area of 800 by 480,
// (0.25, 0.25) becomes (200, 360).
Vec2 fingerToDesign(float nx, float ny) {
    const Size design = Director::instance().visibleSize();
    return Vec2(nx * design.width, (1 - ny) * design.height);
}

// The explicit switch keeps PadButton independent of SDL's numbering; a button with no counterpart
// gives nullopt, which pumpEvents ignores.
std::optional<PadButton> mapPadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

// SDL axes run -32768..32767 with y down; ours -1..1 with y up.
std::optional<std::pair<PadAxis, float>> mapPadAxis(Uint8 axis, Sint16 raw) {
    // Dividing by 32767 makes the positive end exactly 1, but -32768 would give about -1.00003, so
    // the max clamps it to -1.
    const float value = std::max(-1.0f, float(raw) / 32767.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return std::make_pair(PadAxis::LeftX, value);
        case SDL_CONTROLLER_AXIS_LEFTY:
            return std::make_pair(PadAxis::LeftY, -value);
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return std::make_pair(PadAxis::RightX, value);
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return std::make_pair(PadAxis::RightY, -value);
        // SDL reports triggers as 0..32767, so the same division yields 0..1 and no sign change is
        // needed.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return std::make_pair(PadAxis::LeftTrigger, value);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return std::make_pair(PadAxis::RightTrigger, value);
        default:
            return std::nullopt;
    }
}

// Xlib calls this when the connection to the X server breaks (the server ended, the window was destroyed
// with it); its own handler would end the process at once. The handler must not return.
int onDisplayConnectionLost(void*) {
    if (Application* app = Application::instance()) app->displayLost();
    // _exit skips atexit handlers and static destructors, and with them the flushing of stdio, so
    // buffered output has to be written here or it is lost.
    std::fflush(nullptr);
    _exit(1);
}

// SDL loads Xlib itself when it drives an X11 display; the handler is set through the library SDL loaded,
// so the game needs no X11 headers or link of its own.
void watchTheXConnection() {
    // The driver is null until SDL video has started, and a driver other than x11 has no Xlib
    // connection to watch.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") return;
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so no copy is
    // loaded just to set the handler.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler")))
        set(onDisplayConnectionLost);
    dlclose(xlib);  // SDL still holds the library
}

SDL_Window* currentWindow() {
    auto* view = dynamic_cast<SdlView*>(Director::instance().view());
    return view ? view->window() : nullptr;
}

// A window drawn through EGL sends its pictures over the X connection through XCB, past Xlib: Xlib then
// hears of a lost connection only at its own next request (SDL's screen-saver nudge, up to 30 s later),
// so the connection's error flag is read after each pump as well (no request, no system call).
struct XcbWatch {
    bool looked = false;
    void* connection = nullptr;
    int (*hasError)(void*) = nullptr;
};

// Pumps so far: the frame loop's heartbeat, which the watcher below reads.
std::atomic<uint64_t> pumpCount{0};

#if defined(SDL_VIDEO_DRIVER_X11)

// A frame can also wait inside the GL driver after the loss, where no pump comes to read the flag (until
// SDL's own next request fails, up to 30 s later). So a thread of its own reads it too (XCB may be used
// from any thread) and ends the game when the frame loop has not pumped for 2 s since the loss was seen:
// the loop is stuck then, and nothing of it runs beside the shut-down steps.
class XcbWatcher {
public:
    ~XcbWatcher() { stop(); }
    void start(void* connection, int (*hasError)(void*)) {
        stop();
        _stopping = false;
        _thread = std::thread([this, connection, hasError] { watch(connection, hasError); });
    }
    void stop() {
        if (!_thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        _thread.join();
    }

private:
    static constexpr auto kLook = std::chrono::milliseconds(100);
    static constexpr int kStuckLooks = 20;  // 2 s

    void watch(void* connection, int (*hasError)(void*)) {
        int stuck = 0;
        uint64_t seenPumps = 0;
        std::unique_lock<std::mutex> lock(_mutex);
        while (!_wake.wait_for(lock, kLook, [this] { return _stopping; })) {
            if (hasError(connection) == 0) continue;
            const uint64_t pumps = pumpCount.load();
            if (stuck == 0 || pumps != seenPumps) {
                // The loop still runs: its own look after the next pump ends the game.
                stuck = 1;
                seenPumps = pumps;
                continue;
            }
            if (++stuck < kStuckLooks) continue;
            lock.unlock();
            onDisplayConnectionLost(nullptr);
        }
    }

    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
};
XcbWatcher xcbWatcher;
void stopXcbWatcher() {
    xcbWatcher.stop();
}
#else
void stopXcbWatcher() {}
#endif

bool xConnectionBroken(XcbWatch& watch) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!watch.looked) {
        SDL_Window* window = currentWindow();
        if (!window) return false;
        watch.looked = true;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
        void* xlibXcb = dlopen("libX11-xcb.so.1", RTLD_NOW | RTLD_NOLOAD);
        void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_NOLOAD);
        auto connectionOf =
            xlibXcb ? reinterpret_cast<void* (*)(void*)>(dlsym(xlibXcb, "XGetXCBConnection")) : nullptr;
        watch.hasError =
            xcb ? reinterpret_cast<int (*)(void*)>(dlsym(xcb, "xcb_connection_has_error")) : nullptr;
        if (connectionOf && watch.hasError) watch.connection = connectionOf(info.info.x11.display);
        if (watch.connection) xcbWatcher.start(watch.connection, watch.hasError);
        // SDL and the GL drivers still hold both libraries.
        if (xlibXcb) dlclose(xlibXcb);
        if (xcb) dlclose(xcb);
    }
    return watch.connection && watch.hasError(watch.connection) != 0;
#else
    (void)watch;
    return false;  // an SDL without X11
#endif
}
XcbWatch xcbWatch;
}  // namespace

SdlPlatform::SdlPlatform() = default;

// An earlier explicit stop() is fine: _started is false by then and the second call returns at
// once.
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
    watchTheXConnection();
    xcbWatch = XcbWatch{};  // a new connection, looked up once there is a window
    // Without game-controller support the keyboard and mouse still play; SDL announces connected
    // controllers with device-added events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        _controllersStarted = true;
    else
        ENG_LOGW("app", "no game-controller support: %s", SDL_GetError());
    return true;
}

void SdlPlatform::stop() {
    if (!_started) return;
    _started = false;
    stopXcbWatcher();  // before the connection it reads is closed
    for (auto& [id, controller] : _controllers)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    _controllers.clear();
    _controllerNumbers.clear();
    if (_controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    _controllersStarted = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void SdlPlatform::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        ENG_LOGW("app", "cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (_controllers.count(id)) {
        SDL_GameControllerClose(controller);  // announced twice
        return;
    }
    _controllers[id] = controller;
    // The lowest number no connected controller has: the first connected is 0 (player 1), the next 1.
    int number = 0;
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [other, n] : _controllerNumbers)
            if (n == number) {
                taken = true;
                ++number;
                break;
            }
    }
    _controllerNumbers[id] = number;
    const char* name = SDL_GameControllerName(controller);
    ENG_LOGI("app", "game controller connected: %s", name ? name : "unnamed");
}

void SdlPlatform::closeController(int32_t instanceId) {
    auto it = _controllers.find(instanceId);
    if (it == _controllers.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    _controllers.erase(it);
    const int number = controllerNumber(instanceId);
    _controllerNumbers.erase(instanceId);
    ENG_LOGI("app", "game controller disconnected");
    desktopInput().padDisconnected(number);
}

int SdlPlatform::controllerNumber(int32_t instanceId) const {
    auto it = _controllerNumbers.find(instanceId);
    return it == _controllerNumbers.end() ? 0 : it->second;
}

bool SdlPlatform::isFullScreen() const {
    SDL_Window* window = currentWindow();
    // The bits of SDL_WINDOW_FULLSCREEN_DESKTOP include SDL_WINDOW_FULLSCREEN, so this test holds
    // for either mode.
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlPlatform::toggleFullScreen() {
    SDL_Window* window = currentWindow();
    if (!window) return false;
    // The state is read from the window rather than kept in a flag, so the toggle cannot fall out
    // of step with it.
    const bool on = !isFullScreen();
    // Desktop full screen keeps the display mode; the design area is stretched over it like any size.
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        ENG_LOGW("app", "cannot switch full screen %s: %s", on ? "on" : "off", SDL_GetError());
        return false;
    }
    ENG_LOGI("app", "full screen %s", on ? "on" : "off");
    Redraw::request();
    return true;
}

View* SdlPlatform::createView(const std::string& title) {
    return SdlView::create(title);
}

// Maps SDL's 64-bit finger ids to the lowest free number from 1 up: with 1 and 3 in use the next
// finger gets 2. Without allocate an unknown finger gives -1.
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
                switch (event.window.event) {
                    // The window's pixels may be gone or the wrong size: draw the next frame even if
                    // nothing in the game changed.
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_RESTORED:
                        Redraw::request();
                        break;
                    default:
                        break;
                }
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    _minimised = true;
                    if (app) app->enterBackground();
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && _minimised) {
                    _minimised = false;
                    if (app) app->enterForeground();
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // Render targets lost their pixels (a device reset), the kept copy of the screen with them.
                if (View* view = Director::instance().view())
                    if (auto* renderer = dynamic_cast<SdlRenderer*>(&view->renderer()))
                        renderer->forgetKeptCopy();
                Redraw::request();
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
                if (code != KeyCode::NONE) deliverKey(code, event.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT:
                if (frameRunning) InputDispatcher::instance().text(event.text.text);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                openController(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                closeController(event.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                if (!frameRunning) break;
                if (auto button = mapPadButton(event.cbutton.button))
                    desktopInput().padButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN,
                                             controllerNumber(event.cbutton.which));
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                if (!frameRunning) break;
                if (auto axis = mapPadAxis(event.caxis.axis, event.caxis.value))
                    desktopInput().padAxis(axis->first, axis->second, controllerNumber(event.caxis.which));
                break;
            }
            default:
                break;
        }
    }
    pumpCount.fetch_add(1);
    if (xConnectionBroken(xcbWatch)) onDisplayConnectionLost(nullptr);
    deliverInjected(frameRunning);
}

// The deadline advances from the previous deadline, not from the wake-up time, so small delays do
// not add up. With a deadline of 10.000, an interval of 0.016 and a call at 10.005, the new
// deadline is 10.016 and the sleep about 0.011. A call at 10.400 is more than 0.25 behind, so the
// deadline becomes 10.416 and the wait a full interval.
void SdlPlatform::waitForNextFrame(double interval) {
    const double now = nowSeconds();
    if (_deadline < 0 || now - _deadline > 0.25)
        _deadline = now;  // first frame, or far behind: no catching up
    _deadline += interval;
    // The clock is read again so that the time spent above counts; if the deadline has passed, the
    // negative value makes sleepFor return at once.
    sleepFor(_deadline - nowSeconds());
}

}  // namespace eng
