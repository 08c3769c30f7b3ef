// The touch controller's rules on plain data: what the pad's events, a held zone's call, the walking
// steps, the ends of the jump and the slide and the buttons do to the controller's values and to the
// fighter it steers, as requests in the order they are carried out.
#pragma once

#include <cstdint>

#include "game/rules/FightState.h"
#include "game/rules/FighterMoves.h"
#include "game/rules/HEROSTATE.h"
#include "game/rules/Input.h"

namespace padrules {

// The background's scroll range: its x stays strictly inside.
inline constexpr float kStageMinX = -1180;
inline constexpr float kStageMaxX = -20;
// The slide holds the fighter this long while its own timer steps it sideways this often.
inline constexpr float kSlideSeconds = 0.3f;
inline constexpr float kSlideStepInterval = 0.02f;
// The timers' keys: a held zone's is its index from Up (0..7), then the slide's steps right and left.
inline constexpr int32_t kSlideRightTimer = 8;
inline constexpr int32_t kSlideLeftTimer = 9;

// The steered fighter and the stage as the rules read them. Whoever carries out the requests keeps this
// true after each one (a state change that the fighter's machine refuses leaves `state` as it was), and
// `width` after a Measure.
struct Fighter {
    bool present = false;  // nothing to steer: the pad's events change only the controller's values
    HEROSTATE state = READY;
    float x = 0;
    bool facingRight = true;
    float width = 0;  // the body's box width (in floats it depends on where the box stands)
    bool charge1 = false, charge2 = false;
    // The opponent's body stands right against it on that side.
    bool blockedLeft = false, blockedRight = false;
    bool hasStage = false;  // a background to scroll
    float stageX = 0;
};

// Points per step: while walking (also how far the stage scrolls), and in every other state.
struct Steps {
    int32_t walk = 3;
    int32_t slide = 6;
};

// One thing for the fighter, the stage or the controller's timers to do.
struct Request {
    enum Kind : uint8_t {
        ChangeState,  // to `state`; the fighter's machine may refuse it
        Unresolve,    // the attack just started has hit nothing yet
        SetCharges,   // the charges become `charge1`, `charge2`
        Face,         // right (`right`) or left; the mirror flips the body around its origin
        PlaceX,       // the fighter at `value`
        ScrollStage,  // the background by `value`
        RunMove,      // `*move` starts
        StartTimer,   // `key` every `value` seconds (0: every frame), first after one interval
        StopTimer,    // `key`
        StopTimers,   // every timer of the controller
        Measure,      // the fighter's `width` as its box has it now
    };
    Kind kind = ChangeState;
    HEROSTATE state = READY;
    bool right = false;
    bool charge1 = false, charge2 = false;
    int32_t key = 0;
    float value = 0;
    const FighterMove* move = nullptr;  // while the request is carried out
};

// Carries out each request as the rules make it (what follows may read what it did to the fighter).
class RequestSink {
public:
    virtual void carryOut(const Request& request, Fighter& fighter) = 0;

protected:
    ~RequestSink() = default;
};

// What the rules work on: the controller's values, the steered fighter, where the requests go. `Sink` is
// anything with RequestSink's carryOut: a RequestSink, or a carrier of the caller's own that the rules'
// bodies (PadRulesInline.h) then call directly, with nothing in between.
template <class Sink>
struct PadOf {
    ControllerState& state;
    Fighter& fighter;
    Sink& out;
    Steps steps;
};
using Pad = PadOf<RequestSink>;

// The states in which the pad and the buttons cannot steer the fighter.
bool isHelpless(HEROSTATE state);

// One input event: a tap arms (or disarms) the special, the pad's finger starts, changes and ends the
// held zone's operation, a button attacks or guards.
template <class Sink>
void applyEvent(PadOf<Sink>& pad, const input::Event& event);
// Starts the operation of `zone`: right away for the zones that act on touch, then every frame through
// its timer; false when there is nothing to steer, the fighter is helpless or the zone is None.
template <class Sink>
bool startZone(PadOf<Sink>& pad, input::Zone zone);
// The call of a running timer: the held zone's operation or the slide's step; they rest while the
// fighter is helpless.
template <class Sink>
void runTimer(PadOf<Sink>& pad, int32_t key);
// The operation of `zone` (Up jumps, Down crouches, Right and Left walk, the upper corners jump along,
// the lower ones slide).
template <class Sink>
void zoneCall(PadOf<Sink>& pad, input::Zone zone);
// A walk: the walking state, then a step.
template <class Sink>
void walk(PadOf<Sink>& pad, bool right);
// A step: turn to the side, step inside the stage unless blocked, scroll the stage inside its range.
template <class Sink>
void step(PadOf<Sink>& pad, bool right);
// A move the controller started has ended: the jump lands, the slide's steps stop; the pad is free.
template <class Sink>
void moveEnded(PadOf<Sink>& pad, FighterMove::End end);
// The special: fired from a walk when the pad is armed and a charge is full (the second spent first);
// true when it fired.
template <class Sink>
bool special(PadOf<Sink>& pad);
// The pad's finger is gone: its operations stop, the knob is free, a crouch stands up.
template <class Sink>
void endPadOperation(PadOf<Sink>& pad);

// A tap (`side` as a Tap event's arg): two in a row on the same side zone arm the special, anywhere else
// disarms it.
void tap(ControllerState& state, uint8_t side);
// The jump straight up and back, and the slide's hold (its steps are the slide's timer).
FighterMove jumpMove();
FighterMove slideMove(bool right);

// Made once, in PadRules.cpp, for a RequestSink.
extern template void applyEvent(Pad&, const input::Event&);
extern template bool startZone(Pad&, input::Zone);
extern template void runTimer(Pad&, int32_t);
extern template void zoneCall(Pad&, input::Zone);
extern template void walk(Pad&, bool);
extern template void step(Pad&, bool);
extern template void moveEnded(Pad&, FighterMove::End);
extern template bool special(Pad&);
extern template void endPadOperation(Pad&);

}  // namespace padrules
