// DesktopInput: held inputs are counted per direction and per target; the fingers follow what is held.
// Limits: one pad finger and one finger per pressed target; fingers use ids from kPadFinger up, clear of
// the mouse, the system's fingers and the scenario runner's fingers 0 to 9.
#include "engine/app/DesktopInput.h"

#include <cmath>

#include "engine/input/InputDispatcher.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
// These index the four-way holds and match InputBinding::direction, where left is 2 and right is
// 3. PadDirection numbers them the other way round (Right 2, Left 3), so the two must not be cast
// into each other.
enum { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

// (horizontal, vertical) in -1..1 -> direction.
PadDirection directionOf(int h, int v) {
    // Positive v is up, as with the stick's y in heldDirection: (1, 1) gives RightUp, (0, -1)
    // gives Down and (0, 0) falls through to None.
    if (v > 0) return h > 0 ? PadDirection::RightUp : h < 0 ? PadDirection::LeftUp : PadDirection::Up;
    if (v < 0) return h > 0 ? PadDirection::RightDown : h < 0 ? PadDirection::LeftDown : PadDirection::Down;
    return h > 0 ? PadDirection::Right : h < 0 ? PadDirection::Left : PadDirection::None;
}

// One player's direction: code above the stick above the keys; of two opposite keys the last pressed.
template <typename HeldArray>
PadDirection heldDirection(PadDirection code, bool stickHeld, float stickX, float stickY,
                           const HeldArray& directions) {
    if (code != PadDirection::None) return code;
    if (stickHeld) {
        // Eight sectors of 45 degrees, the first centred on the right.
        const double angle = std::atan2(stickY, stickX);
        // lround gives -4 to 4, and the mask folds the negative half onto 4 to 7. A stick at (0.6,
        // -0.6) has an angle of -45 degrees, so -1, which becomes 7, RightDown; -4 and 4 both
        // become 4, Left.
        const int sector = int(std::lround(angle / (M_PI / 4))) & 7;  // 0 right, counter-clockwise
        // Listed by sector, counter-clockwise from the right, which is not the order of the
        // PadDirection values.
        static const PadDirection bySector[8] = {
            PadDirection::Right, PadDirection::RightUp,  PadDirection::Up,   PadDirection::LeftUp,
            PadDirection::Left,  PadDirection::LeftDown, PadDirection::Down, PadDirection::RightDown};
        return bySector[sector];
    }
    // Gives 1, -1 or 0 for one pair of opposite directions. With right stamped 5 and left stamped
    // 7, both held, the result is -1; once left is let go its count is 0 and the still held right
    // gives 1 again.
    auto axis = [&directions](int positive, int negative) {
        const auto& p = directions[size_t(positive)];
        const auto& n = directions[size_t(negative)];
        if (p.count > 0 && (n.count == 0 || p.stamp > n.stamp)) return 1;
        if (n.count > 0) return -1;
        return 0;
    };
    return directionOf(axis(kRight, kLeft), axis(kUp, kDown));
}

// The stick's state after a move of one axis: held from the threshold out, let go below the release.
void moveStick(PadAxis axis, float value, float& x, float& y, bool& held) {
    // Any other axis returns before the held state is worked out, so it cannot start or end a
    // direction.
    if (axis == PadAxis::LeftX)
        x = value;
    else if (axis == PadAxis::LeftY)
        y = value;
    else
        return;
    const float deflection = std::hypot(x, y);
    // The deflection is the length of both axes together, so (0.4, 0.4), about 0.57, counts
    // although neither axis reaches 0.5. At 0.4 in total a held stick stays held, while a resting
    // one stays at rest.
    held = held ? deflection >= DesktopInput::kStickRelease : deflection >= DesktopInput::kStickThreshold;
}

}  // namespace

// The default sinks ask for the dispatcher at each call instead of keeping a reference. Every
// phase other than Began and Moved is passed on as touchEnded.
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

// Gives back the nodes retained by the fingers; forget() sends no Ended touch to the sink.
DesktopInput::~DesktopInput() {
    forget(_padFinger);
    for (auto& [name, finger] : _pressFingers) forget(finger);
}

// The fingers are lifted first because forgetAll() drops them without an Ended touch. Command
// handlers, sinks, the locator and the two-player check are kept.
void DesktopInput::clearBindings() {
    lift(_padFinger);
    for (auto& [name, finger] : _pressFingers) lift(finger);
    forgetAll();
    _keys.clear();
    _pad.clear();
    for (auto& keys : _twoKeys) keys.clear();
    for (auto& pad : _twoPad) pad.clear();
}

// Any player number other than 0 or 1 is ignored.
void DesktopInput::bindTwoPlayerKey(int player, KeyCode key, const InputBinding& binding) {
    if (player == 0 || player == 1) _twoKeys[size_t(player)][key] = binding;
}

void DesktopInput::bindTwoPlayerPadButton(int player, PadButton button, const InputBinding& binding) {
    if (player == 0 || player == 1) _twoPad[size_t(player)][button] = binding;
}

const std::map<KeyCode, InputBinding>& DesktopInput::twoPlayerKeyBindings(int player) const {
    return _twoKeys[player == 1 ? 1 : 0];
}

// Runs at the start of each event and of update(), so that an event is looked up in the bindings
// that apply now. The old mode stays in _two until everything held has been let go.
void DesktopInput::syncPlayers() {
    const bool two = _twoPlayerCheck && _twoPlayerCheck();
    if (two == _two) return;
    // What was held belongs to the other set of bindings: let go of it all.
    lift(_padFinger);
    for (auto& [name, finger] : _pressFingers) lift(finger);
    forgetAll();
    _two = two;
}

// An empty handler removes the command. A key still bound to it stays consumed by key() but does
// nothing.
void DesktopInput::setCommandHandler(const std::string& command, std::function<void()> handler) {
    if (handler)
        _commands[command] = std::move(handler);
    else
        _commands.erase(command);
}

namespace {
// The range tests are inclusive and rely on the numeric order of KeyCode: a code placed between
// two of the bounds counts as typing.
bool typesText(KeyCode code) {
    const int c = int(code);
    return (c >= int(KeyCode::DIGIT_0) && c <= int(KeyCode::DIGIT_9)) ||
           (c >= int(KeyCode::A) && c <= int(KeyCode::Z)) ||
           (c >= int(KeyCode::MINUS) && c <= int(KeyCode::SEMICOLON)) || code == KeyCode::SPACE ||
           code == KeyCode::BACKSPACE || code == KeyCode::DELETE || code == KeyCode::ENTER;
}
}  // namespace

// While two play, a key sent as Any is looked up in the second player's bindings first and only
// then in the first player's, so a key bound for both acts for the second. First skips the second
// player's map; Second never reaches the first player's.
bool DesktopInput::key(KeyCode code, bool pressed, InputPlayer player) {
    syncPlayers();
    if (_two && player != InputPlayer::First) {
        auto it = _twoKeys[1].find(code);
        if (it != _twoKeys[1].end()) {
            // insert() fails on a repeated press and erase() gives 0 for a release without a
            // press. Both are consumed without touching the hold counts.
            if (pressed ? !_second.keysDown.insert(code).second : _second.keysDown.erase(code) == 0)
                return true;
            // A copy, because the sink called from applySecond() may change the bindings and take
            // the map entry away.
            const InputBinding binding = it->second;
            applySecond(binding, pressed);
            return true;
        }
    }
    if (player == InputPlayer::Second) return false;
    // Typing on a screen: the keys that type are the screen's, except the release of a key pressed
    // before the typing began, which lets its binding go.
    if (InputDispatcher::instance().isTextEntry() && typesText(code) && (pressed || !_keysDown.count(code)))
        return false;
    const auto& keys = firstKeys();
    auto it = keys.find(code);
    if (it == keys.end()) return false;
    // A release without its press (pressed before the binding existed, or while the game was away)
    // changes nothing; a repeated press neither.
    if (pressed ? !_keysDown.insert(code).second : _keysDown.erase(code) == 0) return true;
    const InputBinding binding = it->second;  // a command may rebind
    apply(binding, pressed);
    return true;
}

// Answers true only when a binding was applied. Unlike key(), it records the button before looking
// for a binding, so _padDown also holds unbound buttons.
bool DesktopInput::firstPadButton(PadButton button, bool pressed) {
    if (pressed ? !_padDown.insert(button).second : _padDown.erase(button) == 0) return false;
    const auto& pad = firstPad();
    auto it = pad.find(button);
    if (it == pad.end()) return false;
    const InputBinding binding = it->second;
    apply(binding, pressed);
    return true;
}

void DesktopInput::padButton(PadButton button, bool pressed, int controller) {
    syncPlayers();
    if (!_two || controller == 0) {
        firstPadButton(button, pressed);
        return;
    }
    if (controller != 1) return;
    if (pressed ? !_second.padDown.insert(button).second : _second.padDown.erase(button) == 0) return;
    auto it = _twoPad[1].find(button);
    if (it == _twoPad[1].end()) return;
    const InputBinding binding = it->second;
    applySecond(binding, pressed);
}

void DesktopInput::padAxis(PadAxis axis, float value, int controller) {
    // fmin and fmax return their other operand for a NaN, so without this test the clamp below
    // would turn a NaN into 1, full deflection.
    if (!std::isfinite(value)) return;
    syncPlayers();
    value = std::fmax(-1.0f, std::fmin(1.0f, value));
    // The two axes arrive as separate events: the pad follows at the end of the input phase, so that a
    // stick swept from one side to another touches no direction in between.
    if (!_two || controller == 0)
        moveStick(axis, value, _stickX, _stickY, _stickHeld);
    else if (controller == 1)
        moveStick(axis, value, _second.stickX, _second.stickY, _second.stickHeld);
}

void DesktopInput::padDisconnected(int controller) {
    syncPlayers();
    if (_two && controller == 1) {
        // Iterates over a copy, since each padButton() release erases its button from the original
        // set. Going through padButton() runs the bindings' normal release steps.
        const std::set<PadButton> held = _second.padDown;
        for (PadButton button : held) padButton(button, false, 1);
        _second.stickX = _second.stickY = 0;
        _second.stickHeld = false;
        syncSecond();
        return;
    }
    if (_two && controller != 0) return;
    const std::set<PadButton> held = _padDown;
    for (PadButton button : held) firstPadButton(button, false);
    _stickX = _stickY = 0;
    _stickHeld = false;
    // Applied at once instead of waiting for the end of the input phase: the stick was reset as a
    // whole, so there is no second axis to wait for.
    syncPad();
}

void DesktopInput::applySecond(const InputBinding& binding, bool pressed) {
    // The second player only steers and presses; keys and commands stay the first player's.
    if (binding.kind == InputBinding::Kind::Direction) {
        if (binding.direction < 0 || binding.direction >= 4) return;
        Held& held = _second.directions[size_t(binding.direction)];
        if (pressed) {
            // The count keeps a direction held while a key and a button both hold it; the stamp,
            // renewed by each press, decides between opposite directions.
            ++held.count;
            held.stamp = ++_second.clock;
        } else if (held.count > 0) {
            --held.count;
        }
        syncSecond();
    } else if (binding.kind == InputBinding::Kind::Press) {
        changeSecondPress(binding.name, pressed);
    }
}

void DesktopInput::changeSecondPress(const std::string& target, bool pressed) {
    int& count = _second.pressCounts[target];
    // Only the steps 0 to 1 and 1 to 0 reach the sink. With a key and a button on one target the
    // count runs 1, 2, 1, 0 and the sink hears one press and one release. A release at 0 returns
    // before the decrement, so the count never goes negative.
    if (pressed ? ++count != 1 : (count == 0 || --count != 0)) return;
    if (_secondSink.press) _secondSink.press(target, pressed);
}

void DesktopInput::setSecondCodeDirection(PadDirection direction) {
    syncPlayers();
    if (!_two) return;
    _second.codeDirection = direction;
    syncSecond();
}

void DesktopInput::pressSecondTarget(const std::string& target, bool down) {
    syncPlayers();
    if (_two) changeSecondPress(target, down);
}

// The used direction changes only when the sink accepts the new one. A refused direction, None
// included, therefore still differs and is offered again by the next call, at the latest from
// update().
void DesktopInput::syncSecond() {
    if (!_two) return;
    const PadDirection want = heldDirection(_second.codeDirection, _second.stickHeld, _second.stickX,
                                            _second.stickY, _second.directions);
    if (want == _second.used) return;
    if (_secondSink.direction && _secondSink.direction(want)) _second.used = want;
}

void DesktopInput::forgetSecond() {
    // The sink hears the second player let go of what it held.
    const std::map<std::string, int> presses = _second.pressCounts;
    const PadDirection used = _second.used;
    // The state is cleared before the sink is called, so a sink that calls back in finds nothing
    // held. The copies above say what has to be let go.
    _second = SecondSide{};
    if (used != PadDirection::None && _secondSink.direction) _secondSink.direction(PadDirection::None);
    for (const auto& [target, count] : presses)
        if (count > 0 && _secondSink.press) _secondSink.press(target, false);
}

void DesktopInput::apply(const InputBinding& binding, bool pressed) {
    switch (binding.kind) {
        case InputBinding::Kind::Direction:
            if (binding.direction >= 0 && binding.direction < 4)
                changeDirectionHold(binding.direction, pressed);
            break;
        case InputBinding::Kind::Press:
            changePressHold(binding.name, binding.fallback, pressed);
            break;
        case InputBinding::Kind::Key:
            // The game's key gets both the press and the release, so it is held as long as the
            // bound input is.
            if (_keySink && binding.key != KeyCode::NONE) _keySink(binding.key, pressed);
            break;
        case InputBinding::Kind::Command:
            // Commands run on the press; the release has no effect.
            if (pressed) {
                auto it = _commands.find(binding.name);
                if (it != _commands.end()) it->second();
            }
            break;
    }
}

// Moves the pad finger at once through syncPad(), whereas stick moves wait for update().
void DesktopInput::changeDirectionHold(int direction, bool pressed) {
    Held& held = _directions[size_t(direction)];
    if (pressed) {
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
    return heldDirection(_codeDirection, _stickHeld, _stickX, _stickY, _directions);
}

// Holds are counted per target name, so several inputs on one target share a finger: the first
// press sets it down and the last release lifts it.
void DesktopInput::changePressHold(const std::string& target, const std::string& fallback, bool pressed) {
    int& count = _pressCounts[target];
    if (pressed) {
        if (++count != 1) return;
        auto where = locate(target);
        if (!where && !fallback.empty()) where = locate(fallback);
        // The count stays at 1, so further inputs on this target do not try again; the last
        // release then finds no finger and ends quietly.
        if (!where) return;
        // Stored under the bound target's name even when the finger lands on the fallback, because
        // the release looks it up by that name.
        Finger& finger = _pressFingers[target];
        begin(finger, freePressFinger(), *where);
    } else {
        if (count == 0) return;
        if (--count != 0) return;
        auto it = _pressFingers.find(target);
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

// Finds the lowest free id. The map is ordered by name, not by id, so each hit restarts the scan:
// with "a" on 102 and "b" on 101, the first pass moves on to 102, the second to 103 and the third
// finds it free.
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

// An empty name never reaches the locator, so a direction without a target counts as one that
// cannot be touched.
std::optional<TouchTarget> DesktopInput::locate(const std::string& target) const {
    if (!_locator || target.empty()) return std::nullopt;
    return _locator(target);
}

// Brings the pad finger in line with direction(). It may be called at any time: when nothing has
// changed it sends no touch.
void DesktopInput::syncPad() {
    Finger& pad = _padFinger;
    // Comes before the comparison of directions, so that a direction held across a change of
    // screen is set down again on the new one instead of counting as already shown.
    if (pad.down && pad.owner && !pad.owner->isRunning()) lift(pad);
    const PadDirection want = direction();
    // Letting go or changing direction ends the handler's claim, so pressing the same direction
    // again is offered to it anew.
    if (want != _usedElsewhere) _usedElsewhere = PadDirection::None;
    if (want == PadDirection::None) {
        lift(pad);
        return;
    }
    if (pad.down && pad.direction == want) return;
    if (want == _usedElsewhere) return;
    // None has returned above; its value -1 would not be a valid index here.
    auto where = locate(_directionTargets[size_t(want)]);
    if (!where) {
        // Tried again at the end of every input phase, unless something else used the direction.
        if (_unplaced && _unplaced(want)) _usedElsewhere = want;
        return;
    }
    // Within one node the finger slides: from Up to RightUp is a single Moved of finger 100. For
    // another owner it is lifted and set down again, so the new node gets a Began of its own.
    if (pad.down && pad.owner == where->owner) {
        pad.point = where->point;
        pad.direction = want;
        _touchSink(TouchPhase::Moved, pad.id, pad.point);
        return;
    }
    lift(pad);
    begin(pad, kPadFinger, *where);
    // Must follow begin(), which resets the direction to None.
    pad.direction = want;
}

void DesktopInput::begin(Finger& finger, int id, const TouchTarget& target) {
    finger.down = true;
    finger.id = id;
    finger.point = target.point;
    finger.owner = target.owner;
    finger.direction = PadDirection::None;
    // Keeps the node alive while the finger is down, so that isRunning() can still be asked after
    // its screen has gone. forget() gives the reference back.
    if (finger.owner) finger.owner->retain();
    _touchSink(TouchPhase::Began, id, finger.point);
}

void DesktopInput::lift(Finger& finger) {
    if (!finger.down) return;
    const int id = finger.id;
    const Vec2 point = finger.point;
    // The finger is cleared before the sink hears of it, so a sink that calls back in finds it up
    // and cannot lift it twice. The id and point are copied first because forget() wipes them.
    forget(finger);
    _touchSink(TouchPhase::Ended, id, point);
}

// Sends no touch. The reset clears the owner too, so a second call releases nothing.
void DesktopInput::forget(Finger& finger) {
    if (finger.owner) finger.owner->release();
    finger = Finger{};
}

// Sends no Ended touches: callers whose touches are still live call lift() on the fingers first.
// With the sets of held keys and buttons emptied, a release that arrives later is not taken for
// the end of a hold. _clock runs on, which does no harm as stamps are only compared with each
// other.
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
    forgetSecond();
}

void DesktopInput::update(bool frameRunning) {
    syncPlayers();
    if (!frameRunning) {
        // The frame loop cancelled every touch and drops key releases meanwhile: start afresh.
        forgetAll();
        return;
    }
    // Runs before the syncs below, so a direction the hook sets by code takes effect in the same
    // input phase.
    if (_phaseHook) _phaseHook();
    for (auto it = _pressFingers.begin(); it != _pressFingers.end();) {
        Finger& finger = it->second;
        if (finger.down && finger.owner && !finger.owner->isRunning()) {
            lift(finger);
            // The count in _pressCounts stays, so an input still held does not press the new
            // screen; it has to come up and go down again. erase() returns the next entry, which
            // keeps the loop valid.
            it = _pressFingers.erase(it);
        } else {
            ++it;
        }
    }
    // Here the stick's moves since the last phase take effect, and held directions that found no
    // target are tried again.
    syncPad();
    syncSecond();
}

}  // namespace eng
