// How a landed attack resolves, for both directions from one table: which of the victim's states guard it,
// and what a clean or a guarded hit does (damage, energy, push, knock-down, the guard's sound, the reel).
#pragma once

#include <cstdint>

#include "game/rules/HEROSTATE.h"

namespace hits {

// The attacks that can land: air kick, low strike, light, kick, heavy and the special.
bool isAttackState(HEROSTATE state);

// Who attacks: the two directions differ in pushes, guards and what makes the victim reel.
enum class Side { Player, Computer };

struct Rule {
    HEROSTATE attack = READY;
    // Victim states that guard against it.
    uint32_t guards = 0;
    // The push in points: on a clean hit, or on any hit with pushAlways (before anything else happens).
    float push = 0;
    bool pushAlways = false;
    // A clean hit: damage, the victim knocked down with a hop, the victim reels (the player's HIT state and
    // the end of the combo, or the computer's HIT and a combo step).
    bool knockDown = false;
    bool reels = false;
    // Reels even when guarded.
    bool reelsAlways = false;
    // A guarded hit: damage divided by this (0: none), energy gained, the guard's sound.
    float guardedDivisor = 0;
    float guardedEnergy = 0;
    bool guardSound = false;
};

// The rule for `attack` from `side`, or nullptr (the special resolves on its own; other states do not hit).
const Rule* rule(Side side, HEROSTATE attack);

// What a hit does to the victim, in the order the fight applies it.
struct Outcome {
    bool clean = false;  // not guarded
    float push = 0;      // before the rest; signed by the caller
    bool guardSound = false;
    bool knockDown = false;
    float damage = 0;
    float energy = 0;
    bool hop = false;
    bool reels = false;
};
Outcome resolve(const Rule& rule, HEROSTATE victimState, float damage);

}  // namespace hits
