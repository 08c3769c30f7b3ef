// The sixteen fighter states and their names as the trace and the logs write them.
#pragma once

#include <cstdint>

// Stored as a 32-bit integer; the values 0..15 are fixed (saved scripts and traces name them).
enum HEROSTATE : int32_t {
    READY = 0,
    WALK = 1,
    JUMP = 2,
    AIR_KICK = 3,
    CROUCH = 4,
    CROUCH_STRIKE = 5,
    KNOCKDOWN = 6,
    HIT = 7,
    LIGHT_ATTACK = 8,
    KICK = 9,
    HEAVY_ATTACK = 10,
    SPECIAL = 11,
    DEFEND = 12,
    FROZEN = 13,
    BLOWN_AWAY = 14,
    BOUND = 15,
};

inline constexpr int kHeroStateCount = 16;

// The enumerator's name ("KICK"), or "?" for a value outside 0..15.
inline constexpr const char* heroStateName(HEROSTATE state) {
    constexpr const char* kNames[kHeroStateCount] = {
        "READY",        "WALK", "JUMP",         "AIR_KICK", "CROUCH", "CROUCH_STRIKE", "KNOCKDOWN",  "HIT",
        "LIGHT_ATTACK", "KICK", "HEAVY_ATTACK", "SPECIAL",  "DEFEND", "FROZEN",        "BLOWN_AWAY", "BOUND"};
    return state >= 0 && state < kHeroStateCount ? kNames[state] : "?";
}
