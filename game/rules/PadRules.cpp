// The controller's rules: each request goes out as it is decided, since what follows may read the
// fighter's state after a change its machine can refuse (a walk's step length, a jump's second step).
#include "game/rules/PadRules.h"

#include "game/rules/Stage.h"

namespace padrules {

namespace {

void send(Pad& pad, const Request& request) {
    pad.out.carryOut(request, pad.fighter);
}

void changeState(Pad& pad, HEROSTATE state) {
    Request r;
    r.kind = Request::ChangeState;
    r.state = state;
    send(pad, r);
}

void face(Pad& pad, bool right) {
    Request r;
    r.kind = Request::Face;
    r.right = right;
    send(pad, r);
}

void valueRequest(Pad& pad, Request::Kind kind, float value) {
    Request r;
    r.kind = kind;
    r.value = value;
    send(pad, r);
}

void runMove(Pad& pad, const FighterMove& move) {
    Request r;
    r.kind = Request::RunMove;
    r.move = &move;
    send(pad, r);
}

void startTimer(Pad& pad, int32_t key, float interval) {
    Request r;
    r.kind = Request::StartTimer;
    r.key = key;
    r.value = interval;
    send(pad, r);
}

void stopTimer(Pad& pad, int32_t key) {
    Request r;
    r.kind = Request::StopTimer;
    r.key = key;
    send(pad, r);
}

void stopTimers(Pad& pad) {
    Request r;
    r.kind = Request::StopTimers;
    send(pad, r);
}

void measure(Pad& pad) {
    Request r;
    r.kind = Request::Measure;
    send(pad, r);
}

void stepOn(Pad& pad, bool right);
void zoneOn(Pad& pad, input::Zone zone);

void jump(Pad& pad) {
    changeState(pad, JUMP);
    runMove(pad, jumpMove());
}

// The upper corners: a step, then a jump unless one runs (to the right a second step follows it).
void jumpAlong(Pad& pad, bool right) {
    stepOn(pad, right);
    if (pad.state.actionLock) return;
    pad.state.actionLock = true;
    jump(pad);
    if (right) stepOn(pad, true);
}

void walkOn(Pad& pad, bool right) {
    changeState(pad, WALK);
    stepOn(pad, right);
}

// The lower corners: a slide unless one runs, or while crouching already facing that way.
void slide(Pad& pad, bool right) {
    if (pad.fighter.state == CROUCH && pad.fighter.facingRight == right) return;
    if (pad.state.actionLock) return;
    pad.state.actionLock = true;
    changeState(pad, CROUCH);
    runMove(pad, slideMove(right));
    startTimer(pad, right ? kSlideRightTimer : kSlideLeftTimer, kSlideStepInterval);
}

// A light or heavy attack: the special first when armed, a low strike from a crouch.
void strike(Pad& pad, HEROSTATE attack) {
    if (special(pad)) return;
    if (pad.fighter.state == CROUCH) changeState(pad, CROUCH_STRIKE);
    changeState(pad, attack);
}

void press(Pad& pad, input::Button button) {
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

// A touch began: two in a row on the same side zone arm the special; anywhere else disarms it.
void tap(ControllerState& s, uint8_t arg) {
    const int32_t side = arg <= 2 ? int32_t(arg) : 0;
    if (side == 0) {
        s.firstTap = false;
        s.secondTap = false;
        return;
    }
    if (s.lastTapSide != side) {
        s.lastTapSide = side;
        s.firstTap = false;
        s.secondTap = false;
    }
    if (!s.firstTap)
        s.firstTap = true;
    else
        s.secondTap = true;
}

// The zones that act once as they are touched, before their timer's first call; in the order of
// input::Zone from Up.
constexpr bool kActsOnTouch[8] = {false, false, true, true, true, false, true, false};

void zoneOn(Pad& pad, input::Zone zone) {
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

void stepOn(Pad& pad, bool right) {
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

}  // namespace

bool isHelpless(HEROSTATE state) {
    return state == KNOCKDOWN || state == SPECIAL || state == FROZEN || state == BLOWN_AWAY || state == BOUND;
}

void applyEvent(Pad& pad, const input::Event& event) {
    switch (event.kind) {
        case input::Kind::Tap:
            tap(pad.state, event.arg);
            break;
        case input::Kind::PadDown:
            if (event.arg & input::kGrabbed) pad.state.isStickActive = true;
            startZone(pad, input::Zone(event.arg & 0x0f));
            break;
        case input::Kind::PadMoved:
            stopTimers(pad);
            if (!pad.state.isStickActive || event.arg == input::kAtCentre) break;
            startZone(pad, input::Zone(event.arg & 0x0f));
            break;
        case input::Kind::PadUp:
            endPadOperation(pad);
            break;
        case input::Kind::Press:
            press(pad, input::Button(event.arg));
            break;
        case input::Kind::None:
            break;
    }
}

bool startZone(Pad& pad, input::Zone zone) {
    if (!pad.fighter.present || isHelpless(pad.fighter.state)) return false;
    const int index = int(zone) - 1;
    if (index < 0 || index >= 8) return false;
    if (kActsOnTouch[index]) zoneOn(pad, zone);
    startTimer(pad, index, 0);
    return true;
}

void runTimer(Pad& pad, int32_t key) {
    // A held zone keeps its timer but rests while the fighter cannot be steered, exactly like a new touch
    // would: otherwise its walk would end a special on the frame after it starts (the special is not a
    // locked state), and a frozen, bound or thrown fighter would slide along the floor.
    if (!pad.fighter.present || isHelpless(pad.fighter.state)) return;
    if (key == kSlideRightTimer)
        stepOn(pad, true);
    else if (key == kSlideLeftTimer)
        stepOn(pad, false);
    else if (key >= 0 && key < 8)
        zoneOn(pad, input::Zone(key + 1));
}

void zoneCall(Pad& pad, input::Zone zone) {
    if (pad.fighter.present) zoneOn(pad, zone);
}

void walk(Pad& pad, bool right) {
    if (pad.fighter.present) walkOn(pad, right);
}

void step(Pad& pad, bool right) {
    if (pad.fighter.present) stepOn(pad, right);
}

void moveEnded(Pad& pad, FighterMove::End end) {
    switch (end) {
        case FighterMove::JumpEnd:
            changeState(pad, READY);
            pad.state.actionLock = false;
            break;
        case FighterMove::SlideRightEnd:
        case FighterMove::SlideLeftEnd:
            stopTimer(pad, end == FighterMove::SlideRightEnd ? kSlideRightTimer : kSlideLeftTimer);
            pad.state.actionLock = false;
            break;
        default:
            break;
    }
}

bool special(Pad& pad) {
    const Fighter& f = pad.fighter;
    ControllerState& s = pad.state;
    if (!f.present || f.state != WALK) return false;
    if (!(s.firstTap && s.secondTap && f.charge1)) return false;
    changeState(pad, SPECIAL);
    Request r;
    r.kind = Request::Unresolve;
    send(pad, r);
    r.kind = Request::SetCharges;
    r.charge1 = f.charge2 ? f.charge1 : false;
    r.charge2 = false;
    send(pad, r);
    s.firstTap = false;
    s.secondTap = false;
    return true;
}

void endPadOperation(Pad& pad) {
    stopTimers(pad);
    pad.state.isStickActive = false;
    pad.state.isPadTouched = false;
    if (pad.fighter.present && pad.fighter.state == CROUCH) changeState(pad, READY);
}

FighterMove jumpMove() {
    // Up and back down by the same amount negated (so the way down's x is -0).
    const float dx = 0;
    return FighterMove::chain(stage::kJumpHalfSeconds, dx, stage::kJumpHeight, stage::kJumpHalfSeconds, -dx,
                              -stage::kJumpHeight, FighterMove::JumpEnd);
}

FighterMove slideMove(bool right) {
    // A wait that keeps the fighter in place while the slide's timer steps it sideways.
    return FighterMove::chain(kSlideSeconds, 0, 0,
                              right ? FighterMove::SlideRightEnd : FighterMove::SlideLeftEnd);
}

}  // namespace padrules
