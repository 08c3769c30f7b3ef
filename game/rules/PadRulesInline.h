// The bodies of the controller's rules (declared in PadRules.h), for a caller that carries out their
// requests with a carrier of its own: include this where the rules are called with it.
#pragma once

#include "game/rules/PadRules.h"
#include "game/rules/Stage.h"

// Each request goes out as it is decided, since what follows may read the fighter's state after a change
// its machine can refuse (a walk's step length, a jump's second step).
namespace padrules {

namespace detail {

template <class Sink>
void send(PadOf<Sink>& pad, const Request& request) {
    pad.out.carryOut(request, pad.fighter);
}

template <class Sink>
void changeState(PadOf<Sink>& pad, HEROSTATE state) {
    Request r;
    r.kind = Request::ChangeState;
    r.state = state;
    send(pad, r);
}

template <class Sink>
void face(PadOf<Sink>& pad, bool right) {
    Request r;
    r.kind = Request::Face;
    r.right = right;
    send(pad, r);
}

template <class Sink>
void valueRequest(PadOf<Sink>& pad, Request::Kind kind, float value) {
    Request r;
    r.kind = kind;
    r.value = value;
    send(pad, r);
}

template <class Sink>
void runMove(PadOf<Sink>& pad, const FighterMove& move) {
    Request r;
    r.kind = Request::RunMove;
    r.move = &move;
    send(pad, r);
}

template <class Sink>
void startTimer(PadOf<Sink>& pad, int32_t key, float interval) {
    Request r;
    r.kind = Request::StartTimer;
    r.key = key;
    r.value = interval;
    send(pad, r);
}

template <class Sink>
void stopTimer(PadOf<Sink>& pad, int32_t key) {
    Request r;
    r.kind = Request::StopTimer;
    r.key = key;
    send(pad, r);
}

template <class Sink>
void stopTimers(PadOf<Sink>& pad) {
    Request r;
    r.kind = Request::StopTimers;
    send(pad, r);
}

template <class Sink>
void measure(PadOf<Sink>& pad) {
    Request r;
    r.kind = Request::Measure;
    send(pad, r);
}

template <class Sink>
void stepOn(PadOf<Sink>& pad, bool right);
template <class Sink>
void zoneOn(PadOf<Sink>& pad, input::Zone zone);

template <class Sink>
void jump(PadOf<Sink>& pad) {
    changeState(pad, JUMP);
    runMove(pad, jumpMove());
}

// The upper corners: a step, then a jump unless one runs (to the right a second step follows it).
template <class Sink>
void jumpAlong(PadOf<Sink>& pad, bool right) {
    stepOn(pad, right);
    if (pad.state.actionLock) return;
    pad.state.actionLock = true;
    jump(pad);
    if (right) stepOn(pad, true);
}

template <class Sink>
void walkOn(PadOf<Sink>& pad, bool right) {
    changeState(pad, WALK);
    stepOn(pad, right);
}

// The lower corners: a slide unless one runs, or while crouching already facing that way.
template <class Sink>
void slide(PadOf<Sink>& pad, bool right) {
    if (pad.fighter.state == CROUCH && pad.fighter.facingRight == right) return;
    if (pad.state.actionLock) return;
    pad.state.actionLock = true;
    changeState(pad, CROUCH);
    runMove(pad, slideMove(right));
    startTimer(pad, right ? kSlideRightTimer : kSlideLeftTimer, kSlideStepInterval);
}

// A light or heavy attack: the special first when armed, a low strike from a crouch.
template <class Sink>
void strike(PadOf<Sink>& pad, HEROSTATE attack) {
    if (special(pad)) return;
    if (pad.fighter.state == CROUCH) changeState(pad, CROUCH_STRIKE);
    changeState(pad, attack);
}

template <class Sink>
void press(PadOf<Sink>& pad, input::Button button) {
    if (!pad.fighter.present || isHelpless(pad.fighter.state)) return;
    switch (button) {
        case input::Button::Kick:
            if (pad.fighter.state == JUMP) changeState(pad, AIR_KICK);
            changeState(pad, KICK);
            break;
        case input::Button::Heavy:
            strike(pad, HEAVY_ATTACK);
            break;
        case input::Button::Light:
            strike(pad, LIGHT_ATTACK);
            break;
        case input::Button::Defend:
            changeState(pad, DEFEND);
            break;
    }
}

// The zones that act once as they are touched, before their timer's first call; in the order of
// input::Zone from Up.
inline constexpr bool kActsOnTouch[8] = {false, false, true, true, true, false, true, false};

template <class Sink>
void zoneOn(PadOf<Sink>& pad, input::Zone zone) {
    switch (zone) {
        case input::Zone::Up: {
            const HEROSTATE state = pad.fighter.state;
            if (state != READY && state != CROUCH && state != DEFEND) return;
            if (pad.state.actionLock) return;
            pad.state.actionLock = true;
            jump(pad);
            break;
        }
        case input::Zone::Down:
            changeState(pad, CROUCH);
            break;
        case input::Zone::Right:
            walkOn(pad, true);
            break;
        case input::Zone::Left:
            walkOn(pad, false);
            break;
        case input::Zone::RightUp:
            jumpAlong(pad, true);
            break;
        case input::Zone::LeftUp:
            jumpAlong(pad, false);
            break;
        case input::Zone::RightDown:
            slide(pad, true);
            break;
        case input::Zone::LeftDown:
            slide(pad, false);
            break;
        case input::Zone::None:
            break;
    }
}

template <class Sink>
void stepOn(PadOf<Sink>& pad, bool right) {
    const Fighter& f = pad.fighter;
    // The width before turning: the checks below use it as the box had it.
    measure(pad);
    const float w = f.width;
    if (f.facingRight != right) {
        // Mirroring flips the body around the fighter's origin: shift it back so it stays where it was.
        face(pad, right);
        valueRequest(pad, Request::PlaceX, right ? f.x - w : f.x + w);
    }
    const float length = float(f.state == WALK ? pad.steps.walk : pad.steps.slide);
    if (right) {
        if (f.x + length + w < stage::kWidth && !f.blockedRight)
            valueRequest(pad, Request::PlaceX, f.x + length);
        if (f.hasStage && f.stageX - pad.steps.walk > kStageMinX && !f.blockedRight)
            valueRequest(pad, Request::ScrollStage, -float(pad.steps.walk));
    } else {
        if (f.x - length > w && !f.blockedLeft) valueRequest(pad, Request::PlaceX, f.x - length);
        if (f.hasStage && f.stageX + pad.steps.walk < kStageMaxX && !f.blockedLeft)
            valueRequest(pad, Request::ScrollStage, float(pad.steps.walk));
    }
}

}  // namespace detail

template <class Sink>
void applyEvent(PadOf<Sink>& pad, const input::Event& event) {
    switch (event.kind) {
        case input::Kind::Tap:
            tap(pad.state, event.arg);
            break;
        case input::Kind::PadDown:
            if (event.arg & input::kGrabbed) pad.state.isStickActive = true;
            startZone(pad, input::Zone(event.arg & 0x0f));
            break;
        case input::Kind::PadMoved:
            detail::stopTimers(pad);
            if (!pad.state.isStickActive || event.arg == input::kAtCentre) break;
            startZone(pad, input::Zone(event.arg & 0x0f));
            break;
        case input::Kind::PadUp:
            endPadOperation(pad);
            break;
        case input::Kind::Press:
            detail::press(pad, input::Button(event.arg));
            break;
        case input::Kind::None:
            break;
    }
}

template <class Sink>
bool startZone(PadOf<Sink>& pad, input::Zone zone) {
    if (!pad.fighter.present || isHelpless(pad.fighter.state)) return false;
    const int index = int(zone) - 1;
    if (index < 0 || index >= 8) return false;
    if (detail::kActsOnTouch[index]) detail::zoneOn(pad, zone);
    detail::startTimer(pad, index, 0);
    return true;
}

template <class Sink>
void runTimer(PadOf<Sink>& pad, int32_t key) {
    // A held zone keeps its timer but rests while the fighter cannot be steered, exactly like a new touch
    // would: otherwise its walk would end a special on the frame after it starts (the special is not a
    // locked state), and a frozen, bound or thrown fighter would slide along the floor.
    if (!pad.fighter.present || isHelpless(pad.fighter.state)) return;
    if (key == kSlideRightTimer)
        detail::stepOn(pad, true);
    else if (key == kSlideLeftTimer)
        detail::stepOn(pad, false);
    else if (key >= 0 && key < 8)
        detail::zoneOn(pad, input::Zone(key + 1));
}

template <class Sink>
void zoneCall(PadOf<Sink>& pad, input::Zone zone) {
    if (pad.fighter.present) detail::zoneOn(pad, zone);
}

template <class Sink>
void walk(PadOf<Sink>& pad, bool right) {
    if (pad.fighter.present) detail::walkOn(pad, right);
}

template <class Sink>
void step(PadOf<Sink>& pad, bool right) {
    if (pad.fighter.present) detail::stepOn(pad, right);
}

template <class Sink>
void moveEnded(PadOf<Sink>& pad, FighterMove::End end) {
    switch (end) {
        case FighterMove::JumpEnd:
            detail::changeState(pad, READY);
            pad.state.actionLock = false;
            break;
        case FighterMove::SlideRightEnd:
        case FighterMove::SlideLeftEnd:
            detail::stopTimer(pad, end == FighterMove::SlideRightEnd ? kSlideRightTimer : kSlideLeftTimer);
            pad.state.actionLock = false;
            break;
        default:
            break;
    }
}

template <class Sink>
bool special(PadOf<Sink>& pad) {
    const Fighter& f = pad.fighter;
    ControllerState& s = pad.state;
    if (!f.present || f.state != WALK) return false;
    if (!(s.firstTap && s.secondTap && f.charge1)) return false;
    detail::changeState(pad, SPECIAL);
    Request r;
    r.kind = Request::Unresolve;
    detail::send(pad, r);
    r.kind = Request::SetCharges;
    r.charge1 = f.charge2 ? f.charge1 : false;
    r.charge2 = false;
    detail::send(pad, r);
    s.firstTap = false;
    s.secondTap = false;
    return true;
}

template <class Sink>
void endPadOperation(PadOf<Sink>& pad) {
    detail::stopTimers(pad);
    pad.state.isStickActive = false;
    pad.state.isPadTouched = false;
    if (pad.fighter.present && pad.fighter.state == CROUCH) detail::changeState(pad, READY);
}

}  // namespace padrules
