// The one table of animation lengths and loop flags; the state machine of the fighters depends on it.
#include "tools/assetgen/heroes/AnimationTable.h"

namespace heroes {

// Lengths in frames at 60 frames per second, loop flags and blend lengths. What the state machine needs:
// - "bingdong", "fly" and "jingu" loop: the computer returns every state whose animation has stopped to
//   its stance, so a non-looping freeze, throw or binding would end before its timer does.
// - Every other animation stops; "zhunbei" and "zou" end in the pose they start with, so restarting them
//   is seamless.
// - Attacks last 0.35 to 0.55 s, a hit 0.3 s, the special 0.7 s (its effect needs the time to show).
// - "zou" lasts at least 40 frames (one walk of the computer), "fangun" at least 36 (the 0.6 s jump), so
//   an air kick stays possible until the landing.
// - "xia" and "fangyu" are short: they end in the held crouch or guard, which the state holds.
const std::vector<AnimationSpec>& animationTable() {
    static const std::vector<AnimationSpec> table = {
        {"zhunbei", 48, false, 6},      // READY: breathing stance
        {"zou", 48, false, 4},          // WALK: two steps
        {"fangun", 38, false, 3},       // JUMP: somersault, lands at frame 34
        {"kongzhongti", 24, false, 2},  // AIR_KICK
        {"xia", 8, false, 3},           // CROUCH: goes down, then holds
        {"xiachuji", 24, false, 2},     // CROUCH_STRIKE: low sweep
        {"dao", 40, false, 2},          // KNOCKDOWN: falls, bounces, lies
        {"jizhong", 18, false, 1},      // HIT: recoil
        {"qingji", 21, false, 2},       // LIGHT_ATTACK
        {"ti", 24, false, 2},           // KICK
        {"zhongji", 33, false, 2},      // HEAVY_ATTACK: wind-up, strike
        {"dazhao", 42, false, 3},       // SPECIAL: charge, release, effect
        {"fangyu", 8, false, 2},        // DEFEND: raises the guard, then holds
        {"bingdong", 30, true, 3},      // FROZEN: ice-blue and still
        {"fly", 30, true, 2},           // BLOWN_AWAY: one tumble per loop
        {"jingu", 40, true, 3},         // BOUND: struggles in chains
    };
    return table;
}

}  // namespace heroes
