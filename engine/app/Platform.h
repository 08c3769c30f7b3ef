// What the application needs of an operating system: a view, events and frame pacing; plus events
// injected by code (tests, the scenario runner) on any backend.
#pragma once

#include <string>
#include <vector>

#include "engine/app/DesktopInput.h"
#include "engine/app/GamePad.h"
#include "engine/base/Geometry.h"
#include "engine/director/EventSource.h"
#include "engine/input/KeyCode.h"

namespace eng {

class View;

// Injected events wait in a queue and are delivered in the input phase of the next frame, after the
// system's own events, in the order they were injected. Touch ids are free (several fingers at once);
// locations are design points. Touches and keys are dropped while the frame loop is stopped; lifecycle
// and quit events are always delivered. Keys and game-controller input, from the system or injected, go
// through the platform's DesktopInput first, which may turn them into touches (see DesktopInput.h).
class Platform : public EventSource {
public:
    // Binds the DesktopInput command "fullscreen" to toggleFullScreen().
    Platform();
    // Starts the platform's subsystems; false (and one log line) when it cannot.
    virtual bool start() = 0;
    // A new view with this title (auto-released), or nullptr (and one log line).
    virtual View* createView(const std::string& title) = 0;
    // Waits until the next frame is due (`interval` seconds after the previous one), sleeping, never
    // spinning; returns at once headless. The application's own loop paces with sleepFor instead.
    virtual void waitForNextFrame(double interval) = 0;
    // Sleeps this long (nanosleep: no spinning, no rounding to whole milliseconds); nothing headless.
    virtual void sleepFor(double seconds);
    virtual bool isHeadless() const = 0;
    // Releases what start() took.
    virtual void stop() {}

    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // A key of the keyboard (Any), or of one player's bindings while two play (DesktopInput.h).
    void keyPressed(KeyCode code, InputPlayer player = InputPlayer::Any);
    void keyReleased(KeyCode code, InputPlayer player = InputPlayer::Any);
    // Typed text (UTF-8), as a keyboard's text entry sends it: to the key listeners' onText.
    void textEntered(const std::string& utf8);
    // Game-controller input as a connected controller would send it (axes -1..1, y up); controllers are
    // numbered in the order they connected, 0 the first.
    void padButtonPressed(PadButton button, int controller = 0);
    void padButtonReleased(PadButton button, int controller = 0);
    void padAxisMoved(PadAxis axis, float value, int controller = 0);
    // Lifecycle events as the system sends them.
    void sendBackground();
    void sendForeground();
    void sendQuit(int exitCode = 0);
    size_t pendingEvents() const { return _injected.size(); }

    // The key and game-controller mapping of this platform (no bindings: every key reaches the game).
    DesktopInput& desktopInput() { return _desktopInput; }
    // Switches the window between full screen and windowed; false where there is no window.
    virtual bool toggleFullScreen() { return false; }
    virtual bool isFullScreen() const { return false; }

protected:
    // Backends call this at the end of pumpEvents (it also ends the DesktopInput's input phase).
    void deliverInjected(bool frameRunning);
    // A key as the system delivers it: to the DesktopInput, and to the game's listeners unless bound.
    void deliverKey(KeyCode code, bool pressed, InputPlayer player = InputPlayer::Any);

private:
    enum class Kind {
        Began,
        Moved,
        Ended,
        Cancelled,
        KeyDown,
        KeyUp,
        PadDown,
        PadUp,
        PadAxis,
        Text,
        Background,
        Foreground,
        Quit
    };
    struct Event {
        Kind kind;
        int id = 0;     // touch id, exit code, pad button or axis
        Vec2 location;  // x: the axis value
        KeyCode key = KeyCode::NONE;
        int who = -1;  // keys: the InputPlayer; controller input: the controller's number
        std::string text;
    };
    void inject(Kind kind, int id, Vec2 location, KeyCode key, int who = -1, std::string text = {}) {
        _injected.push_back(Event{kind, id, location, key, who, std::move(text)});
    }

    std::vector<Event> _injected;
    DesktopInput _desktopInput;
};

}  // namespace eng
