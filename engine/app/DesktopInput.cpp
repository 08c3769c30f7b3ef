// DesktopInput: held inputs are counted per direction and per target; the fingers follow what is held.
// Limits: one pad finger and one finger per pressed target; fingers use ids from kPadFinger up, clear of
// the mouse, the system's fingers and the scenario runner's fingers 0 to 9.
#include "engine/app/DesktopInput.h"

#include <cmath>

#include "engine/input/InputDispatcher.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
// Turns key, button and stick events into touches sent through _touchSink. Events first update
// what is held: counts for directions and targets, a position for the stick. direction() reduces
// the held directions to one, and syncPad() makes the pad finger match it, while changePressHold()
// gives each pressed target its own finger. All fingers go down through begin() and come up
// through lift() or, without an Ended touch, forget(). update() must close each input phase,
// because stick movement and retries take effect there.
enum { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

// (horizontal, vertical) in -1..1 -> direction.
PadDirection directionOf(int h, int v) {
    // Positive v is up, so h = -1 with v = 1 gives LeftUp.
    if (v > 0) return h > 0 ? PadDirection::RightUp : h < 0 ? PadDirection::LeftUp : PadDirection::Up;
    if (v < 0) return h > 0 ? PadDirection::RightDown : h < 0 ? PadDirection::LeftDown : PadDirection::Down;
    return h > 0 ? PadDirection::Right : h < 0 ? PadDirection::Left : PadDirection::None;
}

}  // namespace

DesktopInput::DesktopInput() {
    _touchSink = [](TouchPhase phase, int id, Vec2 point) {
        InputDispatcher& input = InputDispatcher::instance();
        if (phase == TouchPhase::Began)
            input.touchBegan(id, point);
        else if (phase == TouchPhase::Moved)
            input.touchMoved(id, point);
        else
            input.touchEnded(id, point);
    };
    _keySink = [](KeyCode code, bool pressed) { InputDispatcher::instance().key(code, pressed); };
}

DesktopInput::~DesktopInput() {
    // Only the retained owners are released here; no Ended touch is sent.
    forget(_padFinger);
    for (auto& [name, finger] : _pressFingers) forget(finger);
}

void DesktopInput::clearBindings() {
    // Lifting comes before forgetAll(), which drops fingers silently and would leave the receiver
    // with touches that never end.
    lift(_padFinger);
    for (auto& [name, finger] : _pressFingers) lift(finger);
    forgetAll();
    _keys.clear();
    _pad.clear();
}

void DesktopInput::setCommandHandler(const std::string& command, std::function<void()> handler) {
    if (handler)
        _commands[command] = std::move(handler);
    else
        _commands.erase(command);
}

bool DesktopInput::key(KeyCode code, bool pressed) {
    auto it = _keys.find(code);
    // Unbound keys are not recorded as down.
    if (it == _keys.end()) return false;
    // A release without its press (pressed before the binding existed, or while the game was away)
    // changes nothing; a repeated press neither.
    if (pressed ? !_keysDown.insert(code).second : _keysDown.erase(code) == 0) return true;
    const InputBinding binding = it->second;  // a command may rebind
    apply(binding, pressed);
    return true;
}

void DesktopInput::padButton(PadButton button, bool pressed) {
    // Unlike key(), this records a button even when it is unbound. If a direction or target is
    // bound to it while it is held, the release meets a hold count of zero and is ignored.
    if (pressed ? !_padDown.insert(button).second : _padDown.erase(button) == 0) return;
    auto it = _pad.find(button);
    if (it == _pad.end()) return;
    const InputBinding binding = it->second;
    apply(binding, pressed);
}

void DesktopInput::padAxis(PadAxis axis, float value) {
    // fmin(1, NaN) is 1, so without this check a NaN would read as full deflection.
    if (!std::isfinite(value)) return;
    value = std::fmax(-1.0f, std::fmin(1.0f, value));
    if (axis == PadAxis::LeftX)
        _stickX = value;
    else if (axis == PadAxis::LeftY)
        _stickY = value;
    else
        return;
    // The length of both axes counts, not each alone: 0.4 and 0.4 give about 0.57, enough to start
    // a hold.
    const float deflection = std::hypot(_stickX, _stickY);
    // A deflection of 0.4 keeps an existing hold but does not start one.
    _stickHeld = _stickHeld ? deflection >= kStickRelease : deflection >= kStickThreshold;
    // The two axes arrive as separate events: the pad follows at the end of the input phase, so that a
    // stick swept from one side to another touches no direction in between.
}

void DesktopInput::padDisconnected() {
    // A copy, because padButton() erases from _padDown during the loop.
    const std::set<PadButton> held = _padDown;
    for (PadButton button : held) padButton(button, false);
    _stickX = _stickY = 0;
    _stickHeld = false;
    syncPad();
}

void DesktopInput::apply(const InputBinding& binding, bool pressed) {
    switch (binding.kind) {
        case InputBinding::Kind::Direction:
            // The value indexes the four entries of _directions, so other numbers are ignored.
            if (binding.direction >= 0 && binding.direction < 4)
                changeDirectionHold(binding.direction, pressed);
            break;
        case InputBinding::Kind::Press:
            changePressHold(binding.name, binding.fallback, pressed);
            break;
        case InputBinding::Kind::Key:
            if (_keySink && binding.key != KeyCode::NONE) _keySink(binding.key, pressed);
            break;
        case InputBinding::Kind::Command:
            // Commands fire on the press alone; a name without a handler does nothing.
            if (pressed) {
                auto it = _commands.find(binding.name);
                if (it != _commands.end()) it->second();
            }
            break;
    }
}

void DesktopInput::changeDirectionHold(int direction, bool pressed) {
    Held& held = _directions[size_t(direction)];
    if (pressed) {
        // Two keys may share a direction: letting go of one leaves the count at 1 and the
        // direction held.
        ++held.count;
        held.stamp = ++_clock;
    } else if (held.count > 0) {
        --held.count;
    }
    syncPad();
}

void DesktopInput::setCodeDirection(PadDirection direction) {
    _codeDirection = direction;
    syncPad();
}

PadDirection DesktopInput::direction() const {
    if (_codeDirection != PadDirection::None) return _codeDirection;
    if (_stickHeld) {
        // Eight sectors of 45 degrees, the first centred on the right.
        const double angle = std::atan2(_stickY, _stickX);
        // lround gives -4 to 4, and & 7 wraps the negatives: -45 degrees is -1 and becomes 7,
        // RightDown, while 180 and -180 degrees both become 4, Left.
        const int sector = int(std::lround(angle / (M_PI / 4))) & 7;  // 0 right, counter-clockwise
        static const PadDirection bySector[8] = {
            PadDirection::Right, PadDirection::RightUp,  PadDirection::Up,   PadDirection::LeftUp,
            PadDirection::Left,  PadDirection::LeftDown, PadDirection::Down, PadDirection::RightDown};
        return bySector[sector];
    }
    auto axis = [this](int positive, int negative) {
        const Held& p = _directions[size_t(positive)];
        const Held& n = _directions[size_t(negative)];
        // If left has stamp 5 and right stamp 6, right wins; once right is let go, the still held
        // left takes over without a new press.
        if (p.count > 0 && (n.count == 0 || p.stamp > n.stamp)) return 1;
        if (n.count > 0) return -1;
        return 0;
    };
    return directionOf(axis(kRight, kLeft), axis(kUp, kDown));
}

void DesktopInput::changePressHold(const std::string& target, const std::string& fallback, bool pressed) {
    int& count = _pressCounts[target];
    if (pressed) {
        // Only the first of several holds places a finger. If no target is found then, later
        // presses do not try again until the count has returned to zero.
        if (++count != 1) return;
        auto where = locate(target);
        if (!where && !fallback.empty()) where = locate(fallback);
        if (!where) return;
        // Filed under the requested name even when the finger sits on the fallback, so the release
        // and isPressed() find it by that name.
        Finger& finger = _pressFingers[target];
        begin(finger, freePressFinger(), *where);
    } else {
        if (count == 0) return;
        if (--count != 0) return;
        auto it = _pressFingers.find(target);
        // The finger may be missing: it was never placed, or update() lifted it when its owner
        // stopped running.
        if (it == _pressFingers.end()) return;
        lift(it->second);
        _pressFingers.erase(it);
    }
}

void DesktopInput::pressTarget(const std::string& target, bool down) {
    changePressHold(target, "", down);
}

bool DesktopInput::isPressed(const std::string& target) const {
    auto it = _pressFingers.find(target);
    return it != _pressFingers.end() && it->second.down;
}

// Finds the lowest unused id. The map is sorted by name, not id, so each clash restarts the scan:
// with 101 and 103 down, 101 clashes and 102 is returned.
int DesktopInput::freePressFinger() const {
    int id = kFirstPressFinger;
    for (bool used = true; used;) {
        used = false;
        for (const auto& [name, finger] : _pressFingers)
            if (finger.down && finger.id == id) {
                used = true;
                ++id;
                break;
            }
    }
    return id;
}

std::optional<TouchTarget> DesktopInput::locate(const std::string& target) const {
    if (!_locator || target.empty()) return std::nullopt;
    return _locator(target);
}

void DesktopInput::syncPad() {
    Finger& pad = _padFinger;
    // This comes before the check for an unchanged direction, which would otherwise keep a finger
    // on a screen that is gone.
    if (pad.down && pad.owner && !pad.owner->isRunning()) lift(pad);
    const PadDirection want = direction();
    // The handler's claim covers one direction only; any change, even to None, ends it, so
    // pressing that direction again offers it anew.
    if (want != _usedElsewhere) _usedElsewhere = PadDirection::None;
    if (want == PadDirection::None) {
        lift(pad);
        return;
    }
    if (pad.down && pad.direction == want) return;
    if (want == _usedElsewhere) return;
    // None is -1 and has returned above, so the index is valid; the targets follow the order of
    // PadDirection, not that of _directions.
    auto where = locate(_directionTargets[size_t(want)]);
    if (!where) {
        // Tried again at the end of every input phase, unless something else used the direction.
        if (_unplaced && _unplaced(want)) _usedElsewhere = want;
        return;
    }
    // Within one owner the touch slides as a single Moved; another owner needs a new touch, so the
    // old one ends first.
    if (pad.down && pad.owner == where->owner) {
        pad.point = where->point;
        pad.direction = want;
        _touchSink(TouchPhase::Moved, pad.id, pad.point);
        return;
    }
    lift(pad);
    begin(pad, kPadFinger, *where);
    // Set after begin(), which resets the direction to None.
    pad.direction = want;
}

void DesktopInput::begin(Finger& finger, int id, const TouchTarget& target) {
    finger.down = true;
    finger.id = id;
    finger.point = target.point;
    finger.owner = target.owner;
    finger.direction = PadDirection::None;
    // Retained so that the later isRunning() checks never read a destroyed node; forget() releases
    // it.
    if (finger.owner) finger.owner->retain();
    _touchSink(TouchPhase::Began, id, finger.point);
}

void DesktopInput::lift(Finger& finger) {
    if (!finger.down) return;
    const int id = finger.id;
    const Vec2 point = finger.point;
    // State is cleared before Ended goes out, so a sink that calls back in finds the finger
    // already up. The id and point are copied first because forget() wipes them.
    forget(finger);
    _touchSink(TouchPhase::Ended, id, point);
}

void DesktopInput::forget(Finger& finger) {
    if (finger.owner) finger.owner->release();
    finger = Finger{};
}

void DesktopInput::forgetAll() {
    forget(_padFinger);
    for (auto& [name, finger] : _pressFingers) forget(finger);
    _pressFingers.clear();
    _pressCounts.clear();
    _keysDown.clear();
    _padDown.clear();
    _directions = {};
    _stickX = _stickY = 0;
    _stickHeld = false;
    _usedElsewhere = PadDirection::None;
    _codeDirection = PadDirection::None;
}

void DesktopInput::update(bool frameRunning) {
    if (!frameRunning) {
        // The frame loop cancelled every touch and drops key releases meanwhile: start afresh.
        forgetAll();
        return;
    }
    // The hook runs first, so anything it holds or lets go counts in this same phase.
    if (_phaseHook) _phaseHook();
    for (auto it = _pressFingers.begin(); it != _pressFingers.end();) {
        Finger& finger = it->second;
        if (finger.down && finger.owner && !finger.owner->isRunning()) {
            lift(finger);
            // The count in _pressCounts stays, so an input still held does not press the next
            // screen; its release only brings the count down.
            it = _pressFingers.erase(it);
        } else {
            ++it;
        }
    }
    // Stick changes from padAxis() reach the pad finger here.
    syncPad();
}

}  // namespace eng
