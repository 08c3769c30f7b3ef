// Attributes by hero, the three boxes through the hero's transform, damage per attack, and the special's
// effect on its victim through the refusal rules.
#include <gtest/gtest.h>

#include <string>

#include "FighterTestWorld.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HerosAnim.h"

namespace fighters_test {
namespace {

using Combat = FighterWorld;

// The row's index is the hero's id, so the order of the rows matters. The values are whole
// numbers, which a float holds exactly, and can be compared with EXPECT_EQ.
TEST_F(Combat, AttributesByHeroStartAtFullHealthAndNoEnergy) {
    struct Row {
        float maxHp, maxMp, atk;
    };
    const Row rows[13] = {{100, 50, 5}, {110, 70, 6}, {90, 70, 5}, {110, 50, 5}, {100, 70, 5},
                          {100, 50, 5}, {100, 50, 6}, {90, 35, 4}, {110, 80, 6}, {110, 70, 6},
                          {100, 50, 6}, {110, 40, 5}, {600, 90, 5}};
    for (int id = 0; id < 13; ++id) {
        Hero* hero = addHero(id);
        EXPECT_EQ(hero->maxHp, rows[id].maxHp) << "hero " << id << " maxHp";
        EXPECT_EQ(hero->maxMp, rows[id].maxMp) << "hero " << id << " maxMp";
        EXPECT_EQ(hero->atk, rows[id].atk) << "hero " << id << " atk";
        EXPECT_EQ(hero->hp, hero->maxHp) << "hero " << id << " starts at full health";
        EXPECT_EQ(hero->mp, 0.0f) << "hero " << id << " starts without energy";
        EXPECT_TRUE(hero->isFacingRight);
        EXPECT_FALSE(hero->isAtkDone || hero->isMpBox1Full || hero->isMpBox2Full) << "hero " << id;
        EXPECT_EQ(hero->stateFrameCount, 0);
        EXPECT_EQ(hero->getId(), id);
    }
}

// The 80 x 120 size is that of the fixture skeleton. Its centre is (40, 60), and the skeleton's
// own setPosition adds 20 to y, which gives (40, 80) in the hero's space.
TEST_F(Combat, SizeComesFromTheSkeletonWhichSitsTwentyPointsAboveTheCentre) {
    Hero* hero = addHero(0);
    EXPECT_EQ(hero->size.width, 80.0f);
    EXPECT_EQ(hero->size.height, 120.0f);
    EXPECT_EQ(hero->getContentSize().width, 80.0f);
    EXPECT_EQ(hero->getContentSize().height, 120.0f);
    EXPECT_EQ(hero->herosAnim->getPosition().x, 40.0f);
    EXPECT_EQ(hero->herosAnim->getPosition().y, 80.0f) << "expected 60 + 20";
    EXPECT_EQ(hero->herosAnim->getParent(), hero);
}

struct Box {
    float minX, maxX, minY, maxY;
};

// Compares with EXPECT_FLOAT_EQ because the edges come out of transform arithmetic. A wrong edge
// does not stop the others from being checked, and `what` tells which of the boxes failed.
void expectBox(const eng::Rect& r, Box b, const char* what) {
    EXPECT_FLOAT_EQ(r.getMinX(), b.minX) << what << " min x";
    EXPECT_FLOAT_EQ(r.getMaxX(), b.maxX) << what << " max x";
    EXPECT_FLOAT_EQ(r.getMinY(), b.minY) << what << " min y";
    EXPECT_FLOAT_EQ(r.getMaxY(), b.maxY) << what << " max y";
}

// An 80 x 120 hero at (100, 0).
TEST_F(Combat, BoxesFacingRightAndMirrored) {
    Hero* hero = addHero(2);
    hero->setPosition(100, 0);
    // With the hero's x as the left edge, the body box is 72 wide (0.9 of 80) and the attack box
    // 96 (1.2 of 80), so an attack reaches 24 points past the body. The feet segment is as wide as
    // the body and has no height.
    expectBox(hero->getHurtBoundingBox(), {100, 172, 0, 120}, "body box facing right");
    expectBox(hero->getAtkBoundingBox(), {100, 196, 0, 120}, "attack box facing right");
    expectBox(hero->getOverlapBoundingBox(), {100, 172, 0, 0}, "feet segment facing right");

    // The scale and the facing flag are separate members, so a turn sets both. The boxes then
    // extend to the left of x = 100: the body from 100 - 72 = 28, the attack from 100 - 96 = 4.
    hero->setScaleX(-1);
    hero->isFacingRight = false;
    expectBox(hero->getHurtBoundingBox(), {28, 100, 0, 120}, "body box mirrored");
    expectBox(hero->getAtkBoundingBox(), {4, 100, 0, 120}, "attack box mirrored");
    expectBox(hero->getOverlapBoundingBox(), {28, 100, 0, 0}, "feet segment mirrored");

    // In the air the feet segment rises with the hero.
    hero->setPosition(100, 240);
    expectBox(hero->getOverlapBoundingBox(), {28, 100, 240, 240}, "feet segment in a jump");
}

// The rows that do damage fit four formulas on atk: kicks atk / 2, light atk * 2 / 3, heavy atk +
// 2, special atk + 10. Hero 7 with atk 4 gives 2, 8/3, 6 and 14. Heroes 2, 5 and 8 are the
// exception, and for their special only: hero 8 still does 6 + 2 = 8 with a heavy attack.
TEST_F(Combat, DamagePerAttackStateAndHero) {
    struct Row {
        int id;
        HEROSTATE state;
        float damage;
    };
    const Row rows[] = {
        // atk 6: kick 3, light 4, heavy 8, special 16.
        {1, AIR_KICK, 3},
        {1, CROUCH_STRIKE, 3},
        {1, KICK, 3},
        {1, LIGHT_ATTACK, 4},
        {1, HEAVY_ATTACK, 8},
        {1, SPECIAL, 16},
        {1, DEFEND, 0},
        {1, READY, 0},
        {1, HIT, 0},
        {1, JUMP, 0},
        // atk 4 and 5: thirds in single precision.
        {7, LIGHT_ATTACK, 8.0f / 3.0f},
        {7, KICK, 2},
        {7, HEAVY_ATTACK, 6},
        {7, SPECIAL, 14},
        {0, LIGHT_ATTACK, 10.0f / 3.0f},
        {12, SPECIAL, 15},
        {12, HEAVY_ATTACK, 7},
        // Freezing and binding specials do no damage.
        {2, SPECIAL, 0},
        {5, SPECIAL, 0},
        {8, SPECIAL, 0},
        {8, HEAVY_ATTACK, 8},
    };
    for (const Row& row : rows) {
        Hero* hero = addHero(row.id);
        // The state is passed in, so the hero can stay in READY and need not really attack. The
        // exact comparison works for the thirds because the expected value is divided in float as
        // well.
        EXPECT_EQ(hero->getHurt(row.state), row.damage)
            << "hero " << row.id << " " << heroStateName(row.state) << ": expected " << row.damage;
        hero->removeFromParent();
    }
}

// DEFEND does not refuse any of the four effects, so the state afterwards shows the attacker's
// effect alone. The array is indexed by the attacker's id; the entries that freeze or bind are
// heroes 2, 5 and 8, the same ones whose special does no damage.
TEST_F(Combat, SpecialPutsAGuardingVictimIntoTheAttackersEffect) {
    const HEROSTATE effects[13] = {BLOWN_AWAY, KNOCKDOWN, FROZEN,     KNOCKDOWN, BLOWN_AWAY,
                                   FROZEN,     KNOCKDOWN, BLOWN_AWAY, BOUND,     KNOCKDOWN,
                                   KNOCKDOWN,  KNOCKDOWN, KNOCKDOWN};
    for (int attacker = 0; attacker < 13; ++attacker) {
        Hero* victim = addHero(6);
        victim->changeState(DEFEND);
        // Called on the victim with the attacker's id; no attacking hero has to be on the stage.
        victim->getHurtByDaZhao(attacker);
        EXPECT_EQ(victim->getState(), effects[attacker])
            << "special of hero " << attacker << ": expected " << heroStateName(effects[attacker]) << ", got "
            << heroStateName(victim->getState());
        victim->removeFromParent();
    }
}

TEST_F(Combat, SpecialGoesThroughTheRefusalRules) {
    struct Row {
        HEROSTATE before;
        int attacker;
        HEROSTATE after;
        // Needed because the state alone can't tell a refused change from one that enters the same
        // state again: only an accepted change starts the animation over.
        bool restarts;
    };
    const Row rows[] = {
        {FROZEN, 2, FROZEN, false},        // already frozen: the frozen time runs on
        {FROZEN, 1, FROZEN, false},        // no knockdown while frozen
        {BOUND, 0, BLOWN_AWAY, true},      // a different effect replaces it
        {KNOCKDOWN, 0, BLOWN_AWAY, true},  // thrown out of a knockdown
        {KNOCKDOWN, 1, KNOCKDOWN, false},  // a second knockdown is refused
        {BLOWN_AWAY, 12, BLOWN_AWAY, false}, {READY, 13, READY, false},  // not a hero: nothing happens
        {READY, -1, READY, false},
    };
    for (const Row& row : rows) {
        Hero* victim = addHero(9);
        if (row.before != READY) victim->changeState(row.before);
        // Thirty frames are fewer than the shortest timed state, KNOCKDOWN with 60, so the victim
        // is still in its first state. They are also more than the 12 frames of the animation, so
        // a READY victim would accept READY again, and a stray request for it by attacker 13 or -1
        // would be seen as a restart.
        frames(30);
        // The count carries over into the new effect: a victim thrown out of a knockdown keeps the
        // frames it has already counted, and the throw ends that much sooner.
        const int count = victim->stateFrameCount;
        victim->getHurtByDaZhao(row.attacker);
        const std::string what = std::string(heroStateName(row.before)) + " hit by the special of hero " +
                                 std::to_string(row.attacker);
        EXPECT_EQ(victim->getState(), row.after) << what;
        EXPECT_EQ(victim->herosAnim->framesSincePlay() == 0, row.restarts) << what << ": animation restart";
        EXPECT_EQ(victim->stateFrameCount, count) << what << ": the timer must not restart";
        victim->removeFromParent();
    }
}

}  // namespace
}  // namespace fighters_test
