// Platform: the queue of injected events.
#include "engine/app/Platform.h"

#include <cerrno>
#include <cmath>
#include <ctime>

#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"

namespace eng {

Platform::Platform() {
    // toggleFullScreen() is virtual and is looked up when the command fires, not here, so a
    // backend's override runs even though the binding is made in the base constructor.
    _desktopInput.setCommandHandler("fullscreen", [this] { toggleFullScreen(); });
}

void Platform::sleepFor(double seconds) {
    // Written as a negation so that NaN returns here too, along with zero and the negative wait a
    // caller gets when its deadline has already passed.
    if (!(seconds > 0)) return;
    timespec left{};
    left.tv_sec = time_t(seconds);
    // The remainder after whole seconds stays below 1, as nanosleep rejects a tv_nsec of 1e9 or
    // more: 1.25 s becomes tv_sec 1 and tv_nsec 250000000.
    left.tv_nsec = long(std::fmod(seconds, 1.0) * 1e9);
    // A signal cuts the sleep short; the rest is slept again.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void Platform::touchBegan(int id, Vec2 location) {
    inject(Kind::Began, id, location, KeyCode::NONE);
}
void Platform::touchMoved(int id, Vec2 location) {
    inject(Kind::Moved, id, location, KeyCode::NONE);
}
void Platform::touchEnded(int id, Vec2 location) {
    inject(Kind::Ended, id, location, KeyCode::NONE);
}
void Platform::touchCancelled(int id, Vec2 location) {
    inject(Kind::Cancelled, id, location, KeyCode::NONE);
}
void Platform::keyPressed(KeyCode code, InputPlayer player) {
    inject(Kind::KeyDown, 0, {}, code, int(player));
}
void Platform::keyReleased(KeyCode code, InputPlayer player) {
    inject(Kind::KeyUp, 0, {}, code, int(player));
}
void Platform::textEntered(const std::string& utf8) {
    inject(Kind::Text, 0, {}, KeyCode::NONE, -1, utf8);
}
void Platform::padButtonPressed(PadButton button, int controller) {
    inject(Kind::PadDown, int(button), {}, KeyCode::NONE, controller);
}
void Platform::padButtonReleased(PadButton button, int controller) {
    inject(Kind::PadUp, int(button), {}, KeyCode::NONE, controller);
}
// The value travels in location.x with y left at 0, and deliverInjected reads it back from there;
// it is passed on as given, without clamping.
void Platform::padAxisMoved(PadAxis axis, float value, int controller) {
    inject(Kind::PadAxis, int(axis), Vec2(value, 0), KeyCode::NONE, controller);
}
void Platform::sendBackground() {
    inject(Kind::Background, 0, {}, KeyCode::NONE);
}
void Platform::sendForeground() {
    inject(Kind::Foreground, 0, {}, KeyCode::NONE);
}
void Platform::sendQuit(int exitCode) {
    inject(Kind::Quit, exitCode, {}, KeyCode::NONE);
}

void Platform::deliverInjected(bool frameRunning) {
    // Events injected by a callback during delivery wait for the next frame.
    std::vector<Event> events;
    // The swap also keeps the loop below valid: a callback that injects appends to _injected,
    // which could reallocate the vector being walked.
    events.swap(_injected);
    InputDispatcher& input = InputDispatcher::instance();
    Application* app = Application::instance();
    for (const Event& event : events) {
        // Lifecycle events skip the check below, so a Foreground still gets through while the loop
        // is stopped. Other events are discarded, not queued again: with Background, Began,
        // Foreground in one batch, the Began is lost once the loop has stopped. frameRunning is
        // fixed for the whole call, so when it is false, input queued after a Foreground is
        // dropped as well.
        const bool lifecycle =
            event.kind == Kind::Background || event.kind == Kind::Foreground || event.kind == Kind::Quit;
        // A background event earlier in the same batch stops the input after it.
        if (!lifecycle && !(frameRunning && Director::instance().isFrameLoopRunning())) continue;
        switch (event.kind) {
            case Kind::Began:
                input.touchBegan(event.id, event.location);
                break;
            case Kind::Moved:
                input.touchMoved(event.id, event.location);
                break;
            case Kind::Ended:
                input.touchEnded(event.id, event.location);
                break;
            case Kind::Cancelled:
                input.touchCancelled(event.id, event.location);
                break;
            case Kind::KeyDown:
                deliverKey(event.key, true, InputPlayer(event.who));
                break;
            case Kind::KeyUp:
                deliverKey(event.key, false, InputPlayer(event.who));
                break;
            case Kind::PadDown:
                // Controller input goes to the DesktopInput alone; unlike keys, it has no fallback
                // to the dispatcher here.
                _desktopInput.padButton(PadButton(event.id), true, event.who);
                break;
            case Kind::PadUp:
                _desktopInput.padButton(PadButton(event.id), false, event.who);
                break;
            case Kind::PadAxis:
                _desktopInput.padAxis(PadAxis(event.id), event.location.x, event.who);
                break;
            case Kind::Text:
                input.text(event.text);
                break;
            case Kind::Background:
                if (app) app->enterBackground();
                break;
            case Kind::Foreground:
                if (app) app->enterForeground();
                break;
            case Kind::Quit:
                if (app) app->quit(event.id);
                break;
        }
    }
    // Runs even when nothing was queued, and asks the Director again because an event delivered
    // above may have stopped the loop.
    _desktopInput.update(frameRunning && Director::instance().isFrameLoopRunning());
}

void Platform::deliverKey(KeyCode code, bool pressed, InputPlayer player) {
    // A true result means the DesktopInput took the key. Otherwise the dispatcher gets it without
    // the player, so listeners cannot tell whose key it was.
    if (!_desktopInput.key(code, pressed, player)) InputDispatcher::instance().key(code, pressed);
}

}  // namespace eng
