// The hit table. The two directions differ on purpose: the computer's air kick pushes 80 points and its heavy
// attack 40 (the player's 60 and 10), the player's kick and air kick still do half damage through a guard
// (the computer's do none), a crouch guards the player's light attack and the computer's alike, and the
// computer's low strike makes the player reel even when it is guarded.
#include "game/rules/HitTable.h"

#include <cstdint>
#include <initializer_list>

namespace hits {

namespace {

constexpr uint32_t states(std::initializer_list<HEROSTATE> list) {
    uint32_t mask = 0;
    for (HEROSTATE s : list) mask |= 1u << s;
    return mask;
}

constexpr uint32_t kAttacks = states({AIR_KICK, CROUCH_STRIKE, LIGHT_ATTACK, KICK, HEAVY_ATTACK, SPECIAL});

// attack, guards, push, pushAlways, knockDown, reels, reelsAlways, guardedDivisor, guardedEnergy, guardSound
constexpr Rule kPlayerRules[] = {
    {AIR_KICK, states({DEFEND, SPECIAL}), 60, false, false, true, false, 2, 2, false},
    {KICK, states({DEFEND, SPECIAL}), 60, false, false, true, false, 2, 2, false},
    {CROUCH_STRIKE, states({DEFEND, KNOCKDOWN, SPECIAL, JUMP}), 0, false, true, false, false, 0, 0, false},
    {LIGHT_ATTACK, states({DEFEND, CROUCH, SPECIAL}), 10, false, false, true, false, 0, 2, true},
    {HEAVY_ATTACK, states({DEFEND, SPECIAL, JUMP}), 10, true, false, true, false, 5, 2, true},
};
constexpr Rule kComputerRules[] = {
    {AIR_KICK, states({DEFEND, SPECIAL}), 80, false, false, true, false, 0, 2, false},
    {KICK, states({DEFEND, SPECIAL}), 60, false, false, true, false, 0, 2, false},
    {CROUCH_STRIKE, states({DEFEND, SPECIAL, KNOCKDOWN, JUMP}), 0, false, true, true, true, 0, 0, false},
    {LIGHT_ATTACK, states({DEFEND, SPECIAL, CROUCH}), 10, false, false, true, false, 0, 2, true},
    {HEAVY_ATTACK, states({DEFEND, SPECIAL, JUMP}), 40, true, false, true, false, 5, 2, true},
};

}  // namespace

bool isAttackState(HEROSTATE state) {
    return state >= 0 && state < kHeroStateCount && (kAttacks >> state & 1u);
}

const Rule* rule(Side side, HEROSTATE attack) {
    for (const Rule& r : side == Side::Player ? kPlayerRules : kComputerRules)
        if (r.attack == attack) return &r;
    return nullptr;
}

Outcome resolve(const Rule& rule, HEROSTATE victimState, float damage) {
    const bool guarded =
        victimState >= 0 && victimState < kHeroStateCount && (rule.guards >> victimState & 1u);
    Outcome o;
    o.clean = !guarded;
    o.push = rule.pushAlways || !guarded ? rule.push : 0;
    o.reels = rule.reelsAlways || (!guarded && rule.reels);
    if (!guarded) {
        o.knockDown = rule.knockDown;
        o.hop = rule.knockDown;
        o.damage = damage;
    } else {
        o.guardSound = rule.guardSound;
        if (rule.guardedDivisor != 0) o.damage = damage / rule.guardedDivisor;
        o.energy = rule.guardedEnergy;
    }
    return o;
}

}  // namespace hits
