// The computer's per-frame step and its walking steps on plain values: its FighterState and ComputerState,
// the player's values, the brain's decisions and the fight's generator. What is not data yet (the poses'
// widths, whether the animation plays, the moves and walks started, the body following its values) it
// asks of a ComputerBody.
#pragma once

#include <cstdint>

#include "game/rules/FightState.h"
#include "game/rules/FighterMoves.h"
#include "game/rules/FighterRules.h"
#include "game/rules/HEROSTATE.h"
#include "game/rules/Random48.h"

namespace computer {

// Where the computer's step reads and puts what its node holds.
class ComputerBody {
public:
    virtual ~ComputerBody() = default;
    // The skeleton's width in its current pose, in the fighter's own (unmirrored) coordinates: its own and
    // the player's.
    virtual float poseWidth() const = 0;
    virtual float playerPoseWidth() const = 0;
    // The current animation has not shown its last frame yet (a looping one always plays).
    virtual bool playing() const = 0;
    // The seed of a decision's draws: the milliseconds of the fight's clock.
    virtual int32_t drawSeed() const = 0;
    // Plays what an accepted change asks (its cue, animation, the special's effect, the trace line).
    virtual void carryOut(const fighter::StateChange& change) = 0;
    // The values' place and mirror changed: the node takes them as they are.
    virtual void placed() = 0;
    // The 40-frame walk to the right (left) from the next frame on (one under way runs on), and its end.
    virtual void startWalk(bool right) = 0;
    virtual void stopWalk(bool right) = 0;
    // Starts a move (its first step in the next frame).
    virtual void runMove(const FighterMove& move) = 0;
    // The step needs a player and has none (told every time; the body says so once).
    virtual void missingPlayer() = 0;
};

// What the step reads besides the values.
struct Surroundings {
    const FighterState* player = nullptr;  // none: the computer stands still
    float bodyWidth = 0, bodyHeight = 0;   // its own body (the node's content)
    // Whether the player's body is blocked on each side (a blockable lunge stops).
    bool playerBlockedLeft = false, playerBlockedRight = false;
    float walkStep = 3.0f;   // points per frame of a walk while in WALK
    float slideStep = 6.0f;  // points per frame of a walk in any other state
};

// `x` moved the least that keeps the body (at the current facing and width) on the 0..800 stage.
float onStageX(const FighterState& self, float x, const Surroundings& around);

// The opening pause: true for the first 20 calls.
bool waits(ComputerState& counters);
// Turns to face the player (a tie faces right; the body stays where it is on screen), writes the
// distance between the two truncated centres and says whether it is farther than 1.6 own pose widths.
bool measure(FighterState& self, const Surroundings& around, ComputerBody& body, float& distance);
// Draws an action for `distance` from the generator reseeded by the body's seed, and may start a lunge
// toward the player. False beyond 1.6 player pose widths, leaving `action` as it was.
bool chooseAttack(FighterState& self, ComputerState& counters, const Surroundings& around, Random48& random,
                  ComputerBody& body, float distance, HEROSTATE& action);
// Whether to fire the special now (a draw unless the current attack is already resolved).
bool wantsSpecial(const FighterState& self, Random48& random);

// The computer's step of one frame: the decisions while it stands, the jump away, the special effects'
// frames, then, once the animation is over, the ends of its states. Once it has won it only stops walking.
void step(FighterState& self, ComputerState& counters, const Surroundings& around, Random48& random,
          ComputerBody& body);
// One step of the walk to the right (left); the walk ends after 40.
void walkStep(FighterState& self, ComputerState& counters, const Surroundings& around, bool right,
              ComputerBody& body);
// A lunge's or a jump's end; false for an end that is not the computer's.
bool moveEnded(FighterState& self, ComputerState& counters, FighterMove::End end, ComputerBody& body);

}  // namespace computer
