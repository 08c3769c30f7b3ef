// The computer's decision rules at their band edges, with the demo pilot's open far band, and the special.
#include <gtest/gtest.h>

#include "game/rules/Brain.h"

// Feeds the decision rules with chosen distances and draws. The draw is an argument, so every
// outcome can be asked for directly, without a random source or a running fight. The first test
// compares whole attack results on both sides of each band edge; the second covers sight, walking
// and the special.
TEST(Brain, AttackBandsAndTheirEdges) {
    constexpr float w = 100;  // the opponent's pose width: the bands are (130, 160], (70, 130], [0, 70]
    struct Case {
        float distance;
        int r;
        // Lifts the far band's upper limit: at 161 with draw 0, closed gives no attack, open gives
        // LIGHT_ATTACK with a lunge of 40.
        bool open;
        bool chosen;
        // READY where nothing is chosen; the action is compared in those rows too.
        HEROSTATE action;
        float lunge;
        bool blockable;
    } cases[] = {
        {160, 0, false, true, LIGHT_ATTACK, 40, false}, {150, 5, false, true, HEAVY_ATTACK, 20, true},
        {131, 9, false, true, JUMP, 0, false},          {130, 0, false, true, KICK, 10, true},
        {100, 5, false, true, HEAVY_ATTACK, 10, true},  {71, 10, false, true, LIGHT_ATTACK, 10, true},
        {70, 0, false, true, HEAVY_ATTACK, 0, false},   {0, 4, false, true, CROUCH, 0, false},
        {35, 6, false, true, DEFEND, 0, false},         {10, 10, false, true, JUMP, 0, false},
        {161, 0, false, false, READY, 0, false},        {161, 0, true, true, LIGHT_ATTACK, 40, false},
        {400, 9, true, true, JUMP, 0, false},           {-1, 0, false, false, READY, 0, false},
    };
    for (const Case& c : cases) {
        const brain::Attack a = brain::chooseAttack(c.distance, w, c.r, c.open);
        const std::string what = "distance " + std::to_string(c.distance) + ", draw " + std::to_string(c.r) +
                                 (c.open ? ", far band open" : "");
        EXPECT_EQ(a.chosen, c.chosen) << what;
        EXPECT_EQ(a.action, c.action)
            << what << ": expected " << heroStateName(c.action) << ", got " << heroStateName(a.action);
        EXPECT_EQ(a.lunge, c.lunge) << what;
        EXPECT_EQ(a.lungeBlockable, c.blockable) << what;
    }
}

TEST(Brain, SightWalkAndSpecial) {
    const brain::Sight tie = brain::look(300.9f, 300.2f);
    EXPECT_TRUE(tie.opponentToTheRight) << "centres truncated to the same point count as to the right";
    EXPECT_EQ(tie.distance, 0);
    // Each centre is truncated before subtracting: 500 - 200 = 300, where the plain difference
    // would be 299.8.
    const brain::Sight left = brain::look(500.5f, 200.7f);
    EXPECT_FALSE(left.opponentToTheRight);
    EXPECT_EQ(left.distance, 300);

    EXPECT_FALSE(brain::wantsToWalk(160, 100)) << "1.6 widths away is within reach";
    EXPECT_TRUE(brain::wantsToWalk(161, 100));

    // The two flags are one charge and two charges. One charge fires on draws 0 to 3 only; two
    // ignore the draw.
    for (int r = 0; r < brain::kSpecialDraw; ++r) {
        EXPECT_EQ(brain::wantsSpecial(r, true, false), r <= 3) << "one charge, draw " << r;
        EXPECT_TRUE(brain::wantsSpecial(r, false, true)) << "two charges always fire, draw " << r;
        EXPECT_FALSE(brain::wantsSpecial(r, false, false)) << "no charge, draw " << r;
    }
}
