// FighterRules: the state machine's tables and the boxes, in single precision as a node's transform
// computes them, so the boxes match what the fight measured through its fighters' nodes.
#include "game/rules/FighterRules.h"

#include <algorithm>
#include <initializer_list>

#include "game/assets/AssetCatalog.h"
#include "game/rules/HitTable.h"

namespace {

bool validFighterState(HEROSTATE s) {
    return s >= 0 && s < kHeroStateCount;
}

bool stateIsOneOf(HEROSTATE s, std::initializer_list<HEROSTATE> set) {
    return std::find(set.begin(), set.end(), s) != set.end();
}

// Animation played on entering each state, indexed by HEROSTATE.
constexpr const char* kStateAnimations[kHeroStateCount] = {
    "zhunbei", "zou", "fangun",  "kongzhongti", "xia",    "xiachuji", "dao", "jizhong",
    "qingji",  "ti",  "zhongji", "dazhao",      "fangyu", "bingdong", "fly", "jingu"};

// Sound cue of each state; six states are silent.
constexpr fighter::Cue kStateCues[kHeroStateCount] = {{"", nullptr},
                                                      {"zou", game::kSoundWalk},
                                                      {"fangun", game::kSoundJump},
                                                      {"ti", nullptr},
                                                      {"", nullptr},
                                                      {"ti", nullptr},
                                                      {"jizhong", nullptr},
                                                      {"jizhong", nullptr},
                                                      {"qingji", nullptr},
                                                      {"ti", nullptr},
                                                      {"zhongji", nullptr},
                                                      {"dazhao", nullptr},
                                                      {"", nullptr},
                                                      {"", nullptr},
                                                      {"", nullptr},
                                                      {"", nullptr}};

struct HeroAttributes {
    float maxHp, maxMp, atk;
};
constexpr HeroAttributes kHeroAttributes[game::kHeroCount] = {
    {100, 50, 5}, {110, 70, 6}, {90, 70, 5},  {110, 50, 5}, {100, 70, 5}, {100, 50, 5}, {100, 50, 6},
    {90, 35, 4},  {110, 80, 6}, {110, 70, 6}, {100, 50, 6}, {110, 40, 5}, {600, 90, 5}};

// The state an attacker's special puts its victim into, by the attacker's hero id.
constexpr HEROSTATE kSpecialEffectsByHero[game::kHeroCount] = {
    BLOWN_AWAY, KNOCKDOWN, FROZEN,    KNOCKDOWN, BLOWN_AWAY, FROZEN,   KNOCKDOWN,
    BLOWN_AWAY, BOUND,     KNOCKDOWN, KNOCKDOWN, KNOCKDOWN,  KNOCKDOWN};

bool validHeroId(int32_t id) {
    return id >= 0 && id < game::kHeroCount;
}

// What an upright node at (x, y) with x scale `scaleX` (finite) and y scale 1, anchored at its origin, maps
// its (0, 0, width, height) rectangle to (width, height >= 0), operation for operation as its transform
// (a = scaleX, b = -0 * scaleX, c = +0, d = 1, tx = x, ty = y) and its axis-aligned bounds (the leftmost
// of equal corners) give it, with the terms that are always +0 left out: so -0 and rounding come out alike.
fighter::Box mapBox(float x, float y, float scaleX, float width, float height) {
    const float left = 0.0f + x;  // corner x 0: scaleX * 0 + 0 * y' is +0
    const float right = (scaleX * width + 0.0f) + x;
    const float bottom = 0.0f + y;  // corner y 0: -0 * scaleX * x' + 1 * 0 is +0
    const float top = height + y;
    const float x0 = right < left ? right : left, x1 = left < right ? right : left;
    const float y0 = top < bottom ? top : bottom, y1 = bottom < top ? top : bottom;
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

namespace fighter {

bool isLocked(HEROSTATE state) {
    return stateIsOneOf(state, {AIR_KICK, CROUCH_STRIKE, KNOCKDOWN, HIT, LIGHT_ATTACK, KICK, HEAVY_ATTACK,
                                FROZEN, BLOWN_AWAY, BOUND});
}

bool refuses(HEROSTATE current, HEROSTATE next, bool playing) {
    const bool locked = isLocked(current);
    switch (next) {
        case READY:
            return playing && current == READY;
        case WALK:
            // The lock holds against walking until some other state has been entered.
            return (playing && current == WALK) || current == JUMP || locked;
        case JUMP:
        case CROUCH_STRIKE:
        case LIGHT_ATTACK:
        case KICK:
        case HEAVY_ATTACK:
            return playing && locked;
        case AIR_KICK:
            return (playing && current == SPECIAL) ||
                   stateIsOneOf(current, {AIR_KICK, CROUCH_STRIKE, LIGHT_ATTACK, KICK, HEAVY_ATTACK, FROZEN,
                                          BLOWN_AWAY, BOUND});
        case CROUCH:
            return stateIsOneOf(current,
                                {SPECIAL, CROUCH, CROUCH_STRIKE, KICK, KNOCKDOWN, FROZEN, BLOWN_AWAY, BOUND});
        case KNOCKDOWN:
            return stateIsOneOf(current, {KNOCKDOWN, FROZEN, BLOWN_AWAY, BOUND});
        case HIT:
            return stateIsOneOf(current, {HIT, KNOCKDOWN, FROZEN, BLOWN_AWAY, BOUND});
        case SPECIAL:
            return (playing && current == SPECIAL) ||
                   stateIsOneOf(current, {KNOCKDOWN, FROZEN, BLOWN_AWAY, BOUND});
        case DEFEND:
            return stateIsOneOf(current, {DEFEND, KNOCKDOWN, FROZEN, BLOWN_AWAY, BOUND});
        case FROZEN:
        case BLOWN_AWAY:
        case BOUND:
            return current == next;
    }
    return true;  // not a state: nothing to play
}

StateChange changeState(FighterState& f, HEROSTATE next, bool playing) {
    StateChange change;
    if (refuses(f.state, next, playing)) return change;
    change.accepted = true;
    const Cue cue = kStateCues[next];
    if (cue.name[0] != '\0') change.events[change.count++] = {StateEvent::PlayCue, next, cue.name};
    if (next == KNOCKDOWN || next == HIT) f.mp += 10;
    change.events[change.count++] = {StateEvent::PlayAnimation, next, kStateAnimations[next]};
    f.state = next;
    // A new attack has hit nothing yet, whatever the one before it (possibly cut short) left behind.
    if (hits::isAttackState(next)) f.isAtkDone = false;
    if (next == SPECIAL) change.events[change.count++] = {StateEvent::ShowSpecialEffect, next, ""};
    change.events[change.count++] = {StateEvent::TraceState, next, heroStateName(next)};
    return change;
}

int32_t timedStateFrames(HEROSTATE state) {
    switch (state) {
        case FROZEN:
            return 150;
        case BLOWN_AWAY:
            return 90;
        case KNOCKDOWN:
            return 60;
        case BOUND:
            return 180;
        default:
            return 0;
    }
}

StateChange countTimedState(FighterState& f, bool playing) {
    const int32_t frames = timedStateFrames(f.state);
    if (frames == 0) return {};
    // ">=" rather than "==": a count carried over from a longer timed state must not keep the fighter
    // here for ever.
    if (++f.stateFrameCount < frames || (f.state == KNOCKDOWN && f.hp <= 0)) return {};
    StateChange change = changeState(f, READY, playing);
    f.stateFrameCount = 0;
    return change;
}

Cue cueOf(HEROSTATE state) {
    return validFighterState(state) ? kStateCues[state] : Cue{};
}

const char* animationOf(HEROSTATE state) {
    return validFighterState(state) ? kStateAnimations[state] : "";
}

void initAttributes(FighterState& f) {
    if (!validHeroId(f.id)) return;
    f.maxHp = kHeroAttributes[f.id].maxHp;
    f.maxMp = kHeroAttributes[f.id].maxMp;
    f.atk = kHeroAttributes[f.id].atk;
}

float damage(const FighterState& attacker, HEROSTATE attackState) {
    const float atk = attacker.atk;
    switch (attackState) {
        case AIR_KICK:
        case CROUCH_STRIKE:
        case KICK:
            return atk / 2;
        case LIGHT_ATTACK:
            return (atk + atk) / 3;
        case HEAVY_ATTACK:
            return atk + 2;
        case SPECIAL:
            // Freezing and binding specials do no damage of their own.
            return attacker.id == 2 || attacker.id == 5 || attacker.id == 8 ? 0.0f : atk + 10;
        default:
            return 0;
    }
}

std::optional<HEROSTATE> specialEffectOf(int32_t attackerId) {
    if (!validHeroId(attackerId)) return std::nullopt;
    return kSpecialEffectsByHero[attackerId];
}

StateChange hitBySpecial(FighterState& victim, int32_t attackerId, bool playing) {
    const std::optional<HEROSTATE> effect = specialEffectOf(attackerId);
    if (!effect) return {};
    return changeState(victim, *effect, playing);
}

Box bodyBox(const FighterState& f, float bodyWidth, float bodyHeight) {
    return mapBox(f.x, f.y, f.scaleX, bodyWidth, bodyHeight);
}

Box hurtBox(const FighterState& f, float bodyWidth, float bodyHeight) {
    return mapBox(f.x, f.y, f.scaleX, bodyWidth * 9 / 10, bodyHeight);
}

Box attackBox(const FighterState& f, float bodyWidth, float bodyHeight) {
    return mapBox(f.x, f.y, f.scaleX, bodyWidth * 12 / 10, bodyHeight);
}

Box feetBox(const FighterState& f, float bodyWidth, float) {
    return mapBox(f.x, f.y, f.scaleX, bodyWidth * 9 / 10, 0);
}

}  // namespace fighter
