// The hit table's two directions: the asymmetries that are meant (pushes, damage through a guard, the
// computer's low strike that always makes the player reel) and the guards.
#include <gtest/gtest.h>

#include "game/rules/HitTable.h"

using hits::Side;

namespace {

// Looks up the rule for an attacking side and its attack, then resolves it against the victim's
// state. hit() joins the two steps with a base damage of 10, so the expected figures read as
// tenths of a full blow. One test compares outcomes row by row for both sides; the other walks all
// hero states to settle which attack and which have a rule.
hits::Outcome hit(Side side, HEROSTATE attack, HEROSTATE victim, float damage = 10) {
    const hits::Rule* rule = hits::rule(side, attack);
    EXPECT_NE(rule, nullptr) << heroStateName(attack);
    // A missing rule is reported above; the empty outcome then avoids a null dereference and lets
    // the remaining rows run.
    return rule ? hits::resolve(*rule, victim, damage) : hits::Outcome{};
}

}  // namespace

TEST(HitTable, BothDirections) {
    struct Case {
        const char* what;
        // The side that strikes, not the one that is hit.
        Side side;
        HEROSTATE attack, victim;
        // From the base of 10, the player's guarded kick leaves 5, the computer's guarded heavy 2,
        // and its guarded kick 0.
        float push, damage, energy;
        bool reels, knockDown, guardSound;
    } cases[] = {
        {"player's kick", Side::Player, KICK, READY, 60, 10, 0, true, false, false},
        {"player's kick guarded: half damage", Side::Player, KICK, DEFEND, 0, 5, 2, false, false, false},
        {"computer's kick guarded: no damage", Side::Computer, KICK, DEFEND, 0, 0, 2, false, false, false},
        {"player's air kick", Side::Player, AIR_KICK, WALK, 60, 10, 0, true, false, false},
        {"computer's air kick pushes farther", Side::Computer, AIR_KICK, WALK, 80, 10, 0, true, false, false},
        {"player's heavy", Side::Player, HEAVY_ATTACK, READY, 10, 10, 0, true, false, false},
        {"computer's heavy", Side::Computer, HEAVY_ATTACK, READY, 40, 10, 0, true, false, false},
        {"heavy guarded still pushes", Side::Computer, HEAVY_ATTACK, JUMP, 40, 2, 2, false, false, true},
        {"light into a crouch", Side::Player, LIGHT_ATTACK, CROUCH, 0, 0, 2, false, false, true},
        {"light", Side::Computer, LIGHT_ATTACK, HIT, 10, 10, 0, true, false, false},
        {"player's low strike", Side::Player, CROUCH_STRIKE, READY, 0, 10, 0, false, true, false},
        {"player's low strike jumped", Side::Player, CROUCH_STRIKE, JUMP, 0, 0, 0, false, false, false},
        {"computer's low strike guarded still reels", Side::Computer, CROUCH_STRIKE, DEFEND, 0, 0, 0, true,
         false, false},
        {"a special guards a kick", Side::Player, KICK, SPECIAL, 0, 5, 2, false, false, false},
    };
    for (const Case& c : cases) {
        const hits::Outcome o = hit(c.side, c.attack, c.victim);
        EXPECT_EQ(o.push, c.push) << c.what;
        EXPECT_EQ(o.damage, c.damage) << c.what;
        EXPECT_EQ(o.energy, c.energy) << c.what;
        EXPECT_EQ(o.reels, c.reels) << c.what;
        EXPECT_EQ(o.knockDown, c.knockDown) << c.what;
        // There is no column for the hop: it must come exactly when the knock-down does.
        EXPECT_EQ(o.hop, c.knockDown) << c.what;
        EXPECT_EQ(o.guardSound, c.guardSound) << c.what;
    }
}

TEST(HitTable, AttackStates) {
    for (int s = 0; s < kHeroStateCount; ++s) {
        const HEROSTATE state = static_cast<HEROSTATE>(s);
        // Written out here rather than taken from the table, so a new attack state fails until it
        // is added to this list.
        const bool attacks = state == AIR_KICK || state == CROUCH_STRIKE || state == LIGHT_ATTACK ||
                             state == KICK || state == HEAVY_ATTACK || state == SPECIAL;
        EXPECT_EQ(hits::isAttackState(state), attacks) << heroStateName(state);
        // The special resolves on its own; every other attack has a rule from both sides.
        const bool ruled = attacks && state != SPECIAL;
        EXPECT_EQ(hits::rule(Side::Player, state) != nullptr, ruled) << heroStateName(state);
        EXPECT_EQ(hits::rule(Side::Computer, state) != nullptr, ruled) << heroStateName(state);
    }
    EXPECT_FALSE(hits::isAttackState(static_cast<HEROSTATE>(16)));
}
