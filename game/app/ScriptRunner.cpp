// ScriptRunner: injects each command's events through the platform and steps the frames it takes.
#include "game/app/ScriptRunner.h"

#include <cstdio>
#include <cstdlib>

#include "engine/app/Platform.h"
#include "engine/clock/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/Scene.h"
#include "game/app/DesktopControls.h"
#include "game/app/FightGameApp.h"
#include "game/core/FightProbe.h"
#include "game/core/Global.h"
#include "game/core/GlobalFields.h"
#include "game/core/Trace.h"
#include "game/core/Versus.h"

namespace {

using Kind = ScriptCommand::Kind;

// Walks the tree in draw order (children with z < 0, the node, then the rest), remembering the last
// visible and the last hidden match.
void search(eng::Node* node, const std::string& name, bool visible, eng::Node*& lastVisible,
            eng::Node*& lastHidden) {
    // A node counts as visible only if all its ancestors are, so the flag is passed down and can
    // turn false but not back to true.
    visible = visible && node->isVisible();
    const auto& children = node->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by z: with -1, 0 and 2 this loop takes the first, then
    // the node itself is tested, then the second loop carries on from the same i.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        search(children[i], name, visible, lastVisible, lastHidden);
    // A later match overwrites an earlier one, so what remains at the end is the match drawn last,
    // the front-most.
    if (node->getName() == name) (visible ? lastVisible : lastHidden) = node;
    for (; i < children.size(); ++i) search(children[i], name, visible, lastVisible, lastHidden);
}

}  // namespace

ScriptRunner::ScriptRunner(FightGameApp& app, eng::Platform& platform, bool headless)
    : _app(app), _platform(platform), _headless(headless) {}

eng::Node* ScriptRunner::findNode(eng::Scene* scene, const std::string& name) {
    // The null test comes after the unwrapping, so it covers a null argument as well as a
    // transition without an incoming scene.
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) scene = transition->inScene();
    if (!scene) return nullptr;
    eng::Node* lastVisible = nullptr;
    eng::Node* lastHidden = nullptr;
    search(scene, name, true, lastVisible, lastHidden);
    return lastVisible ? lastVisible : lastHidden;
}

// The number is raised before the step, so what the step traces carries the frame being run.
// Commands inject their events first and call this after, so that the input is in place when the
// frame steps.
void ScriptRunner::tick() {
    Trace::setFrame(++_frame);
    _app.stepFrame();
    // A trace that can no longer be written ends the run (the launcher says why, exit code 1).
    if (!Trace::writeError().empty()) _app.quit(1);
    if (!_headless && !_app.isQuitRequested()) _app.waitForNextFrame();
}

// The limit is compared with _frame, the runner's running total, not with a count of its own: on a
// fresh runner a limit of 600 runs frames 1 to 600, and a limit of 0 runs none.
int ScriptRunner::runFrames(std::optional<int64_t> frames) {
    if (_headless) {
        while (!_app.isQuitRequested() && (!frames || _frame < *frames)) tick();
        return _app.isQuitRequested() ? _app.exitCode() : 0;
    }
    // In a window the game's own loop runs: a late tick steps several frames (drawing the last), so
    // game time keeps 60 frames a second; each step slot is a frame of the trace.
    _app.setStepHook([this, frames] {
        // One tick of the app may ask for several steps, so the limit is tested per step: with 10
        // frames wanted and 9 done, a late tick asking for three gets one.
        if (frames && _frame >= *frames) return false;
        Trace::setFrame(++_frame);
        return true;
    });
    while (!_app.isQuitRequested() && (!frames || _frame < *frames)) {
        _app.tick(eng::Clock::steadySeconds());
        // Repeats the loop's test so that the run ends right after the last frame, without one
        // more wait.
        if (!_app.isQuitRequested() && (!frames || _frame < *frames)) _app.waitForNextStep();
    }
    // The hook captures `this`; removing it keeps the app from calling into a runner that may be
    // gone later.
    _app.setStepHook(nullptr);
    return _app.isQuitRequested() ? _app.exitCode() : 0;
}

bool ScriptRunner::fingerDown(int finger, std::string& error) const {
    if (_fingers.count(finger)) return true;
    error = "finger " + std::to_string(finger) + " is not down";
    return false;
}

bool ScriptRunner::executePlayer2(const ScriptCommand& command, std::string& error) {
    if (!versus::current().local()) {
        error = "p2 needs a versus game (two players on one machine); the running screen has one player";
        return false;
    }
    eng::DesktopInput& input = _platform.desktopInput();
    auto zoneOf = [](const std::string& name) {
        // The index in kZoneNames is cast straight to PadDirection, so the two must keep the same
        // order. A name not in the list gives None, which marks a button.
        for (size_t i = 0; i < DesktopControls::kZoneNames.size(); ++i)
            if (DesktopControls::kZoneNames[i] == name) return eng::PadDirection(int(i));
        return eng::PadDirection::None;
    };
    // The pad holds one direction, so letting go of a zone sets None whichever zone it was;
    // buttons are pressed and released by name.
    auto hold = [&](const std::string& target, bool down) {
        const eng::PadDirection zone = zoneOf(target);
        if (zone == eng::PadDirection::None)
            input.pressSecondTarget(target, down);
        else
            input.setSecondCodeDirection(down ? zone : eng::PadDirection::None);
    };
    switch (command.kind) {
        case Kind::Tap:
        case Kind::Press: {
            if (_fingers2.count(command.finger)) {
                error = "player 2's finger " + std::to_string(command.finger) + " is already down";
                return false;
            }
            // A second finger on the pad would overwrite the direction, and the first release
            // would clear it for both. With `left` held by finger 0, `p2 press right 1` is refused
            // but `p2 press ti 1` works.
            if (zoneOf(command.name) != eng::PadDirection::None)
                for (const auto& [finger, target] : _fingers2)
                    if (zoneOf(target) != eng::PadDirection::None) {
                        error = "player 2's pad is already held by finger " + std::to_string(finger);
                        return false;
                    }
            hold(command.name, true);
            // The target is stored with the finger because `p2 release` gives only the finger
            // number.
            _fingers2[command.finger] = command.name;
            tick();
            // A tap costs two frames, one with the target held and one after letting go; a press
            // costs one and stays held.
            if (command.kind == Kind::Tap) {
                hold(command.name, false);
                _fingers2.erase(command.finger);
                tick();
            }
            return true;
        }
        case Kind::Release: {
            auto it = _fingers2.find(command.finger);
            if (it == _fingers2.end()) {
                error = "player 2's finger " + std::to_string(command.finger) + " is not down";
                return false;
            }
            hold(it->second, false);
            _fingers2.erase(it);
            tick();
            return true;
        }
        case Kind::Key:
        case Kind::KeyDown:
        case Kind::KeyUp: {
            if (!input.twoPlayerKeyBindings(1).count(command.key)) {
                error = "key " + command.name + " is not one of player 2's keys";
                return false;
            }
            const bool down = command.kind != Kind::KeyUp;
            // One comparison covers both mistakes: keydown on a held key (true == true) and keyup
            // on a free one (false == false). A plain `key` presses and releases by itself and
            // skips the test.
            if (command.kind != Kind::Key && down == (_keysDown2.count(command.key) > 0)) {
                error = "player 2's key " + command.name + (down ? " is already down" : " is not down");
                return false;
            }
            if (command.kind == Kind::KeyUp) {
                _keysDown2.erase(command.key);
                _platform.keyReleased(command.key, eng::InputPlayer::Second);
                tick();
                return true;
            }
            _platform.keyPressed(command.key, eng::InputPlayer::Second);
            if (command.kind == Kind::KeyDown) {
                _keysDown2.insert(command.key);
                tick();
                return true;
            }
            tick();
            _platform.keyReleased(command.key, eng::InputPlayer::Second);
            tick();
            return true;
        }
        case Kind::Pad:
            _platform.padButtonPressed(command.pad, 1);
            tick();
            _platform.padButtonReleased(command.pad, 1);
            tick();
            return true;
        case Kind::PadDown:
        case Kind::PadUp: {
            const bool down = command.kind == Kind::PadDown;
            if (down == (_padDown2.count(command.pad) > 0)) {
                error = "player 2's controller button " + command.name +
                        (down ? " is already down" : " is not down");
                return false;
            }
            if (down) {
                _padDown2.insert(command.pad);
                _platform.padButtonPressed(command.pad, 1);
            } else {
                _padDown2.erase(command.pad);
                _platform.padButtonReleased(command.pad, 1);
            }
            tick();
            return true;
        }
        case Kind::Stick:
            // Both axes are set before the tick, so a diagonal arrives in one frame. No return to
            // centre is sent: the script has to add `p2 stick 0 0` for that.
            _platform.padAxisMoved(eng::PadAxis::LeftX, command.x, 1);
            _platform.padAxisMoved(eng::PadAxis::LeftY, command.y, 1);
            tick();
            return true;
        default:
            error = "not a command for player 2";
            return false;
    }
}

bool ScriptRunner::execute(const ScriptCommand& command, std::string& error, int& failureCode) {
    // 2 means that the script asked for something that cannot be done now; the screenshot case
    // alone changes it.
    failureCode = 2;
    if (command.player == 1) return executePlayer2(command, error);
    switch (command.kind) {
        case Kind::Frames:
            // Quitting in mid-count is no failure of the command: the loop ends early and run()
            // then reports the application's exit code.
            for (int64_t i = 0; i < command.count && !_app.isQuitRequested(); ++i) tick();
            return true;
        case Kind::Tap:
        case Kind::Press: {
            // The lookup happens when the command runs, so a node that an earlier command brought
            // up is found; a screen still to come needs a `frames` line first.
            eng::Node* node = findNode(eng::Director::instance().runningScene(), command.name);
            if (!node) {
                error = "no node called '" + command.name + "' in the running scene";
                return false;
            }
            if (_fingers.count(command.finger)) {
                error = "finger " + std::to_string(command.finger) + " is already down";
                return false;
            }
            const eng::Size size = node->getContentSize();
            // The middle is taken in the node's own space and then converted: a 100 by 40 node
            // gives (50, 20) before its place in the world applies. The touch goes to that point,
            // not to the node itself.
            const eng::Vec2 centre = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
            _platform.touchBegan(command.finger, centre);
            _fingers[command.finger] = centre;
            tick();
            if (command.kind == Kind::Tap) {
                _platform.touchEnded(command.finger, centre);
                _fingers.erase(command.finger);
                tick();
            }
            return true;
        }
        case Kind::Down: {
            if (_fingers.count(command.finger)) {
                error = "finger " + std::to_string(command.finger) + " is already down";
                return false;
            }
            const eng::Vec2 point(command.x, command.y);
            _platform.touchBegan(command.finger, point);
            _fingers[command.finger] = point;
            tick();
            return true;
        }
        case Kind::Move: {
            if (!fingerDown(command.finger, error)) return false;
            const eng::Vec2 point(command.x, command.y);
            _platform.touchMoved(command.finger, point);
            _fingers[command.finger] = point;
            tick();
            return true;
        }
        case Kind::Release:
        case Kind::Up:
        case Kind::Cancel: {
            if (!fingerDown(command.finger, error)) return false;
            // Copied out before the entry is erased. fingerDown has shown that the entry exists,
            // so the [] does not create one.
            const eng::Vec2 point = _fingers[command.finger];
            if (command.kind == Kind::Cancel)
                _platform.touchCancelled(command.finger, point);
            else
                _platform.touchEnded(command.finger, point);
            _fingers.erase(command.finger);
            tick();
            return true;
        }
        case Kind::Key:
            // A line without the prefix is player 1's: while two play, keys only of player 1's bindings.
            _platform.keyPressed(command.key, eng::InputPlayer::First);
            tick();
            _platform.keyReleased(command.key, eng::InputPlayer::First);
            tick();
            return true;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const bool down = command.kind == Kind::KeyDown;
            // _keysDown records what this script's `keydown` lines put down; `key` lines and real
            // key presses do not enter it.
            if (down == (_keysDown.count(command.key) > 0)) {
                error = "key " + command.name + (down ? " is already down" : " is not down");
                return false;
            }
            if (down) {
                _keysDown.insert(command.key);
                _platform.keyPressed(command.key, eng::InputPlayer::First);
            } else {
                _keysDown.erase(command.key);
                _platform.keyReleased(command.key, eng::InputPlayer::First);
            }
            tick();
            return true;
        }
        case Kind::Pad:
            _platform.padButtonPressed(command.pad);
            tick();
            _platform.padButtonReleased(command.pad);
            tick();
            return true;
        case Kind::PadDown:
        case Kind::PadUp: {
            const bool down = command.kind == Kind::PadDown;
            if (down == (_padDown.count(command.pad) > 0)) {
                error = "controller button " + command.name + (down ? " is already down" : " is not down");
                return false;
            }
            if (down) {
                _padDown.insert(command.pad);
                _platform.padButtonPressed(command.pad);
            } else {
                _padDown.erase(command.pad);
                _platform.padButtonReleased(command.pad);
            }
            tick();
            return true;
        }
        case Kind::Stick:
            _platform.padAxisMoved(eng::PadAxis::LeftX, command.x);
            _platform.padAxisMoved(eng::PadAxis::LeftY, command.y);
            tick();
            return true;
        case Kind::Background:
            _platform.sendBackground();
            // Fingers, keys and buttons do not stay down while the game is away (the frame loop cancels
            // them).
            _fingers.clear();
            // Emptied for both players, so that a keydown or press after the return is not refused
            // as already down. A `release` of a finger held before the `background` line now fails
            // instead.
            _keysDown.clear();
            _padDown.clear();
            _fingers2.clear();
            _keysDown2.clear();
            _padDown2.clear();
            tick();
            return true;
        case Kind::Foreground:
            _platform.sendForeground();
            tick();
            return true;
        case Kind::Set: {
            if (!_headless) {
                error = "set is for test set-up and works only with --headless";
                return false;
            }
            if (Script::isFighterField(command.name)) {
                FightProbe* probe = Trace::fightProbe();
                if (!probe) {
                    error = command.name + " needs a running fight";
                    return false;
                }
                // `player2.hp` is cut at position 7 into "player2" and "hp".
                const size_t dot = command.name.find('.');
                // No error check is needed: Script::parse has already accepted this text as one
                // finite number.
                const float value = std::strtof(command.values[0].c_str(), nullptr);
                return probe->setFighterValue(command.name.substr(0, dot), command.name.substr(dot + 1),
                                              value, error);
            }
            // Changes the live Global object, where parse tried the same values on a scratch one.
            // `set` takes no frame, so several in a row all act before the next step.
            return GlobalFields::set(*Global::init(), command.name, command.values, error);
        }
        case Kind::Dump:
            Trace::dump();
            return true;
        case Kind::Text:
            _platform.textEntered(command.name);
            tick();
            return true;
        case Kind::Screenshot:
            if (!eng::Director::instance().saveScreenshot(command.name)) {
                error = "cannot write the screenshot '" + command.name + "'";
                // 1 separates a file that cannot be written from a command that cannot act.
                failureCode = 1;
                return false;
            }
            return true;
    }
    return true;
}

// The commands share the runner's state, so a finger or key put down by one line stays down for
// the next ones. Nothing is released or undone here when a line fails or the script ends. An empty
// list runs no frame.
int ScriptRunner::run(const std::vector<ScriptCommand>& commands, const std::string& scriptName) {
    for (const ScriptCommand& command : commands) {
        if (_app.isQuitRequested()) break;
        std::string error;
        int failureCode = 2;
        if (!execute(command, error, failureCode)) {
            std::fprintf(stderr, "fightgame: %s:%d: %s: %s\n", scriptName.c_str(), command.line,
                         error.c_str(), command.text.c_str());
            return failureCode;
        }
    }
    return _app.isQuitRequested() ? _app.exitCode() : 0;
}
