// Keys and game controllers turned into touches of virtual fingers on named targets of the running screen.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/app/GamePad.h"
#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

namespace eng {

class Node;

// The eight pad directions, in the order their targets are given.
enum class PadDirection : int { None = -1, Up, Down, Right, Left, RightUp, RightDown, LeftUp, LeftDown };

// Where a target can be touched right now: a design point and the node the touch is meant for. A finger
// whose owner stops running (its screen was replaced) is lifted.
struct TouchTarget {
    Vec2 point;
    Node* owner = nullptr;
};

// What a key or a pad button does while it is held.
struct InputBinding {
    enum class Kind { Direction, Press, Key, Command };
    Kind kind = Kind::Press;
    int direction = 0;            // Direction: 0 up, 1 down, 2 left, 3 right
    std::string name;             // Press: the target held down; Command: the command's name
    KeyCode key = KeyCode::NONE;  // Key: the key the game gets instead
    std::string fallback;         // Press: the target held instead when `name` cannot be touched

    static InputBinding toDirection(int direction) {
        return {Kind::Direction, direction, "", KeyCode::NONE, ""};
    }
    static InputBinding toPress(std::string target, std::string fallback = "") {
        return {Kind::Press, 0, std::move(target), KeyCode::NONE, std::move(fallback)};
    }
    static InputBinding toKey(KeyCode key) { return {Kind::Key, 0, "", key, ""}; }
    static InputBinding toCommand(std::string command) {
        return {Kind::Command, 0, std::move(command), KeyCode::NONE, ""};
    }
    bool operator==(const InputBinding& other) const = default;
};

// Rules (the game's touch handling sees ordinary touches and never knows):
// - the held directions (keys, d-pad, left stick, or code) make one of eight directions; two keys make a
//   diagonal, and of two opposite keys the one pressed last wins; the stick overrides the keys (it is
//   read at the end of the input phase, when both its axes have arrived);
// - a held direction is one finger (id kPadFinger) down at its target's point; a change of direction moves
//   that finger to the new target; letting go lifts it; a target that cannot be touched now is tried again
//   at the end of every input phase while the direction is held;
// - a held direction whose target cannot be touched goes to the unplaced-direction handler (menus move a
//   focus with it), again at every retry until the handler takes it; a taken direction is not tried again
//   while it stays held;
// - a Press binding holds a finger of its own on its target while the input is down (pressed when it goes
//   down, lifted when it comes up); a target that cannot be touched at the press is not pressed, its
//   fallback target (if any) is pressed instead;
// - bound keys never reach the game's key listeners; unbound keys pass (key() answers false);
// - while the frame loop is stopped everything held is forgotten (the fingers were cancelled).
class DesktopInput {
public:
    enum class TouchPhase { Began, Moved, Ended };
    using Locator = std::function<std::optional<TouchTarget>(const std::string& target)>;
    using TouchSink = std::function<void(TouchPhase phase, int id, Vec2 point)>;
    using KeySink = std::function<void(KeyCode code, bool pressed)>;

    static constexpr int kPadFinger = 100;
    static constexpr int kFirstPressFinger = 101;
    // Stick deflection (of 1) from which it counts as a direction, and below which it lets go again (apart,
    // so that a stick resting near the edge does not tap the pad again and again).
    static constexpr float kStickThreshold = 0.5f;
    static constexpr float kStickRelease = 0.35f;

    DesktopInput();
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    // The game's resolver of target names; without one nothing is touched (bound keys are still consumed).
    void setLocator(Locator locator) { _locator = std::move(locator); }
    // Targets of up, down, right, left, right-up, right-down, left-up, left-down.
    void setDirectionTargets(const std::array<std::string, 8>& targets) { _directionTargets = targets; }
    void bindKey(KeyCode key, const InputBinding& binding) { _keys[key] = binding; }
    void bindPadButton(PadButton button, const InputBinding& binding) { _pad[button] = binding; }
    // Lifts every finger and forgets what is held, then removes all bindings.
    void clearBindings();
    const std::map<KeyCode, InputBinding>& keyBindings() const { return _keys; }
    const std::map<PadButton, InputBinding>& padBindings() const { return _pad; }
    void setCommandHandler(const std::string& command, std::function<void()> handler);
    // Gets each newly held direction whose target cannot be touched; answers whether it used it.
    void setUnplacedDirectionHandler(std::function<bool(PadDirection)> handler) {
        _unplaced = std::move(handler);
    }
    // Where touches and forwarded keys go (default: the InputDispatcher).
    void setTouchSink(TouchSink sink) { _touchSink = std::move(sink); }
    void setKeySink(KeySink sink) { _keySink = std::move(sink); }

    // Events, in the input phase. key() answers whether the key is bound (consumed).
    bool key(KeyCode code, bool pressed);
    void padButton(PadButton button, bool pressed);
    void padAxis(PadAxis axis, float value);
    // The controller went away: its held buttons and stick are let go.
    void padDisconnected();
    // End of the input phase: retries held directions, lifts fingers whose screen is gone; with
    // `frameRunning` false forgets everything held.
    void update(bool frameRunning);

    // Called at the end of every running input phase, before held directions are retried: code that
    // holds inputs itself (the demo pilot) decides there.
    void setPhaseHook(std::function<void()> hook) { _phaseHook = std::move(hook); }
    // Held by code (the demo pilot), above the stick and the keys; None lets go.
    void setCodeDirection(PadDirection direction);
    void pressTarget(const std::string& target, bool down);

    // The direction held now (what the pad finger shows once its target can be touched).
    PadDirection direction() const;
    bool isPadFingerDown() const { return _padFinger.down; }
    // Whether a Press finger is down on `target`.
    bool isPressed(const std::string& target) const;

private:
    struct Finger {
        bool down = false;
        int id = 0;
        Vec2 point;
        Node* owner = nullptr;  // retained while down
        PadDirection direction = PadDirection::None;
    };
    struct Held {
        int count = 0;
        unsigned stamp = 0;  // when it was last pressed
    };

    void apply(const InputBinding& binding, bool pressed);
    void changeDirectionHold(int direction, bool pressed);
    void changePressHold(const std::string& target, const std::string& fallback, bool pressed);
    void syncPad();
    void begin(Finger& finger, int id, const TouchTarget& target);
    void lift(Finger& finger);
    void forget(Finger& finger);
    void forgetAll();
    std::optional<TouchTarget> locate(const std::string& target) const;
    int freePressFinger() const;

    Locator _locator;
    TouchSink _touchSink;
    KeySink _keySink;
    std::array<std::string, 8> _directionTargets;
    std::map<KeyCode, InputBinding> _keys;
    std::map<PadButton, InputBinding> _pad;
    std::map<std::string, std::function<void()>> _commands;
    std::function<void()> _phaseHook;
    std::function<bool(PadDirection)> _unplaced;
    PadDirection _usedElsewhere = PadDirection::None;  // taken by the unplaced-direction handler

    std::set<KeyCode> _keysDown;
    std::set<PadButton> _padDown;
    std::array<Held, 4> _directions{};  // up, down, left, right
    unsigned _clock = 0;
    float _stickX = 0, _stickY = 0;
    bool _stickHeld = false;
    PadDirection _codeDirection = PadDirection::None;
    std::map<std::string, int> _pressCounts;
    Finger _padFinger;
    std::map<std::string, Finger> _pressFingers;
};

}  // namespace eng
