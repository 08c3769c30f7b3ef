// The computer's decision rules, read from plain values: where the two fighters stand, how wide their poses
// are, the charges, and a draw from the decider's own generator. The computer's fighter and the demo's pilot
// both decide with these.
#pragma once

#include "game/rules/HEROSTATE.h"

namespace brain {

// The opening pause: the first decisions of a fight are skipped.
inline constexpr int kOpeningPause = 20;
// A walk toward the opponent lasts this many frames.
inline constexpr int kWalkFrames = 40;
// Draws: an attack from 0..10, the special from 0..9.
inline constexpr int kAttackDraw = 11;
inline constexpr int kSpecialDraw = 10;

// Where the opponent is, from the two body centres truncated to whole points.
struct Sight {
    bool opponentToTheRight = true;  // a tie counts as to the right
    float distance = 0;              // between the truncated centres
};
Sight look(float ownCentre, float opponentCentre);

// Farther than 1.6 own pose widths: walk in first.
bool wantsToWalk(float distance, float ownWidth);

// The attack for a distance measured in the opponent's pose widths W and a draw `r` of 0..10:
// (1.3 W, 1.6 W]: light attack with a 40-point lunge (r 0..4), heavy with a 20-point one that the opponent's
// body may block (5..8), or a jump (9, 10); (0.7 W, 1.3 W]: a 10-point blockable lunge and a kick (0..4),
// heavy (5, 6) or light attack (7..10); [0, 0.7 W]: heavy, light, crouch, guard or jump from a table; none
// beyond 1.6 W, unless `farBandOpen`: then everything beyond 1.3 W is the far band (the demo's pilot, which
// walks in only by its own width, attacks from there instead of standing).
struct Attack {
    bool chosen = false;
    HEROSTATE action = READY;
    float lunge = 0;              // points toward the opponent, 0 for none
    bool lungeBlockable = false;  // the opponent's body in the way stops it
};
Attack chooseAttack(float distance, float opponentWidth, int r, bool farBandOpen = false);

// The special, for a draw `r` of 0..9: always with the second charge, on 4 draws in 10 with only the first.
bool wantsSpecial(int r, bool firstCharge, bool secondCharge);

}  // namespace brain
