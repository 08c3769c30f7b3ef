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

// Whose input an event is, for two people on one machine: Any is a key as the keyboard sends it (the
// player it belongs to acts), First and Second name the player.
enum class InputPlayer : int { Any = -1, First = 0, Second = 1 };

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
//
// Two people on one machine (while the two-player check answers true): the two-player bindings replace the
// one-player ones. The first player's keys and the first game controller touch the screen by the rules
// above; the second player's keys and the second controller touch nothing: the second player's sink hears
// each change of that player's direction (made of keys, d-pad, stick and code by the same rules) and each
// Press binding going down and up, by target name. Further controllers do nothing then. Switching between
// one and two players lets go of everything held.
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

    // The second player's side of two people on one machine.
    struct SecondPlayerSink {
        // A newly held direction (None: let go); answers whether it was used. One not used is offered
        // again at the end of every input phase while it stays held.
        std::function<bool(PadDirection)> direction;
        // A Press binding of the second player went down or up.
        std::function<void(const std::string& target, bool down)> press;
    };
    // Asked at every event and at the end of every input phase; without it there is one player.
    void setTwoPlayerCheck(std::function<bool()> check) { _twoPlayerCheck = std::move(check); }
    void setSecondPlayerSink(SecondPlayerSink sink) { _secondSink = std::move(sink); }
    // Bindings of player `player` (0 or 1) while two play; removed by clearBindings too.
    void bindTwoPlayerKey(int player, KeyCode key, const InputBinding& binding);
    void bindTwoPlayerPadButton(int player, PadButton button, const InputBinding& binding);
    const std::map<KeyCode, InputBinding>& twoPlayerKeyBindings(int player) const;
    bool isTwoPlayers() const { return _two; }

    // Events, in the input phase. key() answers whether the key is bound (consumed) for `player`.
    // Controllers are numbered in the order they connected (0 the first); with one player all of them
    // are the player's.
    bool key(KeyCode code, bool pressed, InputPlayer player = InputPlayer::Any);
    void padButton(PadButton button, bool pressed, int controller = 0);
    void padAxis(PadAxis axis, float value, int controller = 0);
    // The controller went away: its held buttons and stick are let go.
    void padDisconnected(int controller = 0);
    // End of the input phase: retries held directions, lifts fingers whose screen is gone; with
    // `frameRunning` false forgets everything held.
    void update(bool frameRunning);

    // Called at the end of every running input phase, before held directions are retried: code that
    // holds inputs itself (the demo pilot) decides there.
    void setPhaseHook(std::function<void()> hook) { _phaseHook = std::move(hook); }
    // Held by code (the demo pilot), above the stick and the keys; None lets go.
    void setCodeDirection(PadDirection direction);
    void pressTarget(const std::string& target, bool down);
    // The same for the second player while two play (the scenario runner's player 2 lines).
    void setSecondCodeDirection(PadDirection direction);
    void pressSecondTarget(const std::string& target, bool down);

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

    // What the second player holds (the first player's lives in the members below).
    struct SecondSide {
        std::set<KeyCode> keysDown;
        std::set<PadButton> padDown;
        std::array<Held, 4> directions{};
        unsigned clock = 0;
        float stickX = 0, stickY = 0;
        bool stickHeld = false;
        PadDirection codeDirection = PadDirection::None;
        PadDirection used = PadDirection::None;  // the last direction the sink used
        std::map<std::string, int> pressCounts;
    };

    // Switches the bindings when the two-player check's answer changed.
    void syncPlayers();
    const std::map<KeyCode, InputBinding>& firstKeys() const { return _two ? _twoKeys[0] : _keys; }
    const std::map<PadButton, InputBinding>& firstPad() const { return _two ? _twoPad[0] : _pad; }
    void applySecond(const InputBinding& binding, bool pressed);
    void changeSecondPress(const std::string& target, bool pressed);
    void syncSecond();
    void forgetSecond();
    bool firstPadButton(PadButton button, bool pressed);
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

    std::function<bool()> _twoPlayerCheck;
    SecondPlayerSink _secondSink;
    bool _two = false;
    std::array<std::map<KeyCode, InputBinding>, 2> _twoKeys;
    std::array<std::map<PadButton, InputBinding>, 2> _twoPad;
    SecondSide _second;
};

}  // namespace eng
