// Player2Input: the direction player 2's fight last heard, and the focus press of player 2's "qingji".
#include "game/app/Player2Input.h"

#include "engine/base/Ref.h"
#include "game/app/DesktopControls.h"
#include "game/core/Versus.h"
#include "game/fight/ControllerScene.h"
#include "game/rules/Input.h"

namespace {

// The direction the fight behind `g_fight` has heard held (None: nothing), retained while set.
ControllerScene* g_fight = nullptr;
eng::PadDirection g_heard = eng::PadDirection::None;
bool g_focusPressed = false;

input::Zone zoneOf(eng::PadDirection direction) {
    return input::Zone(int(direction) + 1);
}

input::TapSide sideOf(eng::PadDirection direction) {
    if (direction == eng::PadDirection::Right) return input::TapSide::Right;
    if (direction == eng::PadDirection::Left) return input::TapSide::Left;
    return input::TapSide::Other;
}

bool buttonOf(const std::string& target, input::Button& button) {
    if (target == "ti")
        button = input::Button::Kick;
    else if (target == "qingji")
        button = input::Button::Light;
    else if (target == "zhongji")
        button = input::Button::Heavy;
    else if (target == "fangyu")
        button = input::Button::Defend;
    else
        return false;
    return true;
}

// The fight now shown, if any; a fight that is not the one last spoken to starts with nothing held.
ControllerScene* currentFight() {
    ControllerScene* fight = DesktopControls::shownController();
    if (fight != g_fight) {
        eng::assignRef(g_fight, fight);
        g_heard = eng::PadDirection::None;
    }
    return fight;
}

bool onDirection(eng::PadDirection want) {
    ControllerScene* fight = currentFight();
    const bool playing = fight && DesktopControls::activeController() == fight;
    if (playing) {
        if (g_heard == eng::PadDirection::None && want != eng::PadDirection::None) {
            versus::push(input::Kind::Tap, uint8_t(sideOf(want)));
            versus::push(input::Kind::PadDown, uint8_t(zoneOf(want)) | input::kGrabbed);
        } else if (want == eng::PadDirection::None) {
            versus::push(input::Kind::PadUp);
        } else {
            versus::push(input::Kind::PadMoved, uint8_t(zoneOf(want)));
        }
        g_heard = want;
        return true;
    }
    if (want == eng::PadDirection::None) {
        // A let-go while the fight is paused still reaches it, as a finger lifted from a paused pad does.
        if (fight && g_heard != eng::PadDirection::None) versus::push(input::Kind::PadUp);
        g_heard = eng::PadDirection::None;
        return true;
    }
    return DesktopControls::moveFocus(want);
}

void onPress(eng::DesktopInput& input, const std::string& target, bool down) {
    ControllerScene* fight = currentFight();
    const bool playing = fight && DesktopControls::activeController() == fight;
    input::Button button{};
    if (down && playing && buttonOf(target, button)) {
        versus::push(input::Kind::Press, uint8_t(button));
        return;
    }
    // Elsewhere player 2's light attack presses the focused button, as player 1's does.
    if (target != "qingji") return;
    if (down && !playing && !g_focusPressed) {
        g_focusPressed = true;
        input.pressTarget(DesktopControls::kFocusTarget, true);
    } else if (!down && g_focusPressed) {
        g_focusPressed = false;
        input.pressTarget(DesktopControls::kFocusTarget, false);
    }
}

}  // namespace

eng::DesktopInput::SecondPlayerSink Player2Input::sink(eng::DesktopInput& input) {
    eng::DesktopInput::SecondPlayerSink sink;
    sink.direction = onDirection;
    sink.press = [&input](const std::string& target, bool down) { onPress(input, target, down); };
    return sink;
}

void Player2Input::reset() {
    eng::assignRef(g_fight, static_cast<ControllerScene*>(nullptr));
    g_heard = eng::PadDirection::None;
    g_focusPressed = false;
}
