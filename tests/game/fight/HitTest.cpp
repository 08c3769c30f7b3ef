// Hit resolution in both directions (guards, damage, energy, knock-backs, the border), the special, the
// combo and the contact flags, through engine frames with the computer's own step stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "FightWorld.h"
#include "engine/ui/Widget.h"
#include "game/core/Global.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"
#include "game/fighters/HerosAnim.h"

namespace fight_test {
namespace {

using Hits = FightWorld;

// Hero 6 strikes with atk 6 (kick 3, light 4, heavy 8); hero 0 takes the blows.
constexpr int kAttacker = 6;
constexpr int kVictim = 0;
constexpr const char* kGuardSound = "Music/hit_fangyu.mp3";

// The cast brings the signed difference type of std::count down to int, so results compare
// directly with the int literals in the checks.
int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// One row of the hit tables. Both states are forced before the first frame, and the losses and
// gains are differences against values read just before it. The push is signed along x, so blows
// from the computer, which faces left, have negative values.
struct HitCase {
    HEROSTATE attack;
    HEROSTATE victimState;
    float hpLoss;
    float mpGain;  // includes the +10 of an accepted HIT or KNOCKDOWN
    bool guardSound;
    float push;  // along x, once the 0.3 s move (or the 0.8 s hop) is over
    HEROSTATE victimAfter;
};

std::string describe(const HitCase& c) {
    return std::string(heroStateName(c.attack)) + " against " + heroStateName(c.victimState);
}

// Every row gets its own fight, so health, energy and positions do not carry over from one row to
// the next. The states are set directly, without buttons, so only the hit resolution is measured.
TEST_F(Hits, PlayerAgainstComputerAllCases) {
    // The attacker's kick is worth 3, so a guarded kick costs half of it, 1.5. The heavy attack is
    // worth 8 and costs a fifth when guarded, 1.6. A blow that lands brings 10 energy, a guarded
    // one 2, and one that meets nothing brings 0.
    const HitCase cases[] = {
        {AIR_KICK, READY, 3, 10, false, 60, HIT},        {AIR_KICK, DEFEND, 1.5f, 2, false, 0, DEFEND},
        {AIR_KICK, SPECIAL, 1.5f, 2, false, 0, SPECIAL}, {CROUCH_STRIKE, READY, 3, 10, false, 0, KNOCKDOWN},
        {CROUCH_STRIKE, JUMP, 0, 0, false, 0, JUMP},     {CROUCH_STRIKE, DEFEND, 0, 0, false, 0, DEFEND},
        {LIGHT_ATTACK, READY, 4, 10, false, 10, HIT},    {LIGHT_ATTACK, CROUCH, 0, 2, true, 0, CROUCH},
        {LIGHT_ATTACK, DEFEND, 0, 2, true, 0, DEFEND},   {KICK, READY, 3, 10, false, 60, HIT},
        {KICK, DEFEND, 1.5f, 2, false, 0, DEFEND},       {HEAVY_ATTACK, READY, 8, 10, false, 10, HIT},
        {HEAVY_ATTACK, JUMP, 1.6f, 2, true, 10, JUMP},   {HEAVY_ATTACK, DEFEND, 1.6f, 2, true, 10, DEFEND},
    };
    Global::init()->playerHeroId = kAttacker;
    Global::init()->aiHeroId = kVictim;
    for (const HitCase& c : cases) {
        FightScene* fight = startFight();
        // With the player at 300 the computer stands at 450. The player's reach covers 300 to 396
        // and the computer's body 378 to 450, so they overlap by 18 points from the first frame.
        faceOff(fight);
        Hero* ai = fight->aiHero;
        ai->changeState(c.victimState);
        ai->isAtkDone = true;  // a guarding special of the computer's own does not strike back
        fight->playerHero->changeState(c.attack);
        clearSounds();
        // Read after both state changes, so that anything a state change does by itself stays out
        // of the differences.
        const float hp = ai->hp, mp = ai->mp, x = ai->getPositionX();
        // Long enough for the knock-back move or the hop to finish, so the position read below is
        // the final one.
        frames(50);
        EXPECT_NEAR(hp - ai->hp, c.hpLoss, 1e-4) << describe(c) << ": health lost";
        EXPECT_FLOAT_EQ(ai->mp - mp, c.mpGain) << describe(c) << ": energy gained";
        EXPECT_EQ(count(effects(), kGuardSound), c.guardSound ? 1 : 0) << describe(c) << ": guard sound";
        EXPECT_FLOAT_EQ(ai->getPositionX() - x, c.push) << describe(c) << ": pushed the way the player faces";
        EXPECT_FLOAT_EQ(ai->getPositionY(), -40) << describe(c) << ": back on the ground";
        EXPECT_EQ(ai->getState(), c.victimAfter) << describe(c);
        // Only a blow that leaves the computer in HIT counts for the combo. A crouch strike that
        // lands costs health too, but ends in KNOCKDOWN and leaves the count at 0.
        const bool comboHit = c.victimAfter == HIT;
        EXPECT_EQ(fight->comboCount, comboHit ? 1 : 0) << describe(c) << ": combo";
    }
}

// The rules are not a mirror of the player's. A guarded kick costs the player nothing, where the
// computer loses 1.5, and a heavy attack pushes the player 40 points, where the computer moves 10.
TEST_F(Hits, ComputerAgainstPlayerAllCases) {
    const HitCase cases[] = {
        {AIR_KICK, READY, 3, 10, false, -80, HIT},
        {AIR_KICK, DEFEND, 0, 2, false, 0, DEFEND},
        {CROUCH_STRIKE, READY, 3, 10, false, 0, KNOCKDOWN},
        // Guarded, the low strike still makes the player reel.
        {CROUCH_STRIKE, DEFEND, 0, 10, false, 0, HIT},
        {CROUCH_STRIKE, JUMP, 0, 10, false, 0, HIT},
        {LIGHT_ATTACK, READY, 4, 10, false, -10, HIT},
        {LIGHT_ATTACK, CROUCH, 0, 2, true, 0, CROUCH},
        {KICK, READY, 3, 10, false, -60, HIT},
        {KICK, DEFEND, 0, 2, false, 0, DEFEND},
        {HEAVY_ATTACK, READY, 8, 10, false, -40, HIT},
        {HEAVY_ATTACK, JUMP, 1.6f, 2, true, -40, JUMP},
        {HEAVY_ATTACK, SPECIAL, 1.6f, 2, true, -40, SPECIAL},
    };
    Global::init()->playerHeroId = kVictim;
    Global::init()->aiHeroId = kAttacker;
    for (const HitCase& c : cases) {
        FightScene* fight = startFight();
        faceOff(fight);
        Hero* player = fight->playerHero;
        player->changeState(c.victimState);
        player->isAtkDone = true;  // the player's guarding special is spent already
        // Starts the combo at 3 so that a reset to 0 can be told apart from a count that was never
        // touched.
        fight->comboCount = 3;
        fight->aiHero->changeState(c.attack);
        clearSounds();
        const float hp = player->hp, mp = player->mp, x = player->getPositionX();
        // The player's own step still runs, unlike the computer's, so the state is read on the
        // first frame, before a 12-frame reaction can end. The other 49 frames let the push
        // finish.
        frames(1);
        EXPECT_EQ(player->getState(), c.victimAfter) << describe(c);
        frames(49);
        EXPECT_NEAR(hp - player->hp, c.hpLoss, 1e-4) << describe(c) << ": health lost";
        EXPECT_FLOAT_EQ(player->mp - mp, c.mpGain) << describe(c) << ": energy gained";
        EXPECT_EQ(count(effects(), kGuardSound), c.guardSound ? 1 : 0) << describe(c) << ": guard sound";
        EXPECT_FLOAT_EQ(player->getPositionX() - x, c.push) << describe(c) << ": pushed backwards";
        // Both reactions end the combo here, whereas in the other direction only HIT adds to it.
        const bool struck = c.victimAfter == HIT || c.victimAfter == KNOCKDOWN;
        EXPECT_EQ(fight->comboCount, struck ? 0 : 3) << describe(c) << ": a strike ends the combo";
    }
}

// The hit is resolved on every frame of contact, so isAtkDone has to keep one swing from dealing
// its damage again. Ten frames stay within the 12-frame animation.
TEST_F(Hits, AnAttackOverlappingForTenFramesLandsOnce) {
    Global::init()->playerHeroId = kAttacker;
    FightScene* fight = startFight();
    faceOff(fight);
    Hero* ai = fight->aiHero;
    const float hp = ai->hp;
    fight->playerHero->changeState(LIGHT_ATTACK);
    for (int frame = 1; frame <= 10; ++frame) {
        frames(1);
        // Guards the premise: if the boxes came apart, a single hit would prove nothing. The blow
        // pushes the body from 378 to 388, and the reach ends at 396, so 8 points of overlap
        // remain.
        ASSERT_TRUE(fight->playerHero->getAtkBoundingBox().intersectsRect(ai->getHurtBoundingBox()))
            << "the reach still overlaps the body in frame " << frame;
    }
    EXPECT_FLOAT_EQ(hp - ai->hp, 4) << "expected one light attack's damage after ten frames of contact";
    EXPECT_EQ(fight->comboCount, 1);
    EXPECT_TRUE(fight->playerHero->isAtkDone);
    // Makes 22 frames since the attack began, well past its 12, so the fight step has seen the
    // animation stopped and has put the player back into READY.
    frames(kAnimationFrames);
    EXPECT_FALSE(fight->playerHero->isAtkDone) << "cleared once the animation stopped";
    EXPECT_EQ(fight->playerHero->getState(), READY);
}

TEST_F(Hits, AnAttackEnteredAfterALandedOneLandsToo) {
    // Each path starts from an attack that has landed (its hit resolved) and reaches a state from which
    // the light button strikes again before the fight step ever sees a stopped animation.
    struct EntryPath {
        // The name goes into the failure messages. Each function must leave the player with its
        // first attack landed and isAtkDone still set, because that leftover flag is what the
        // second attack has to overcome.
        const char* name;
        std::function<void(FightScene*)> reach;
    };
    const EntryPath paths[] = {
        {"the stance of a jump landing on an air kick that landed",
         [this](FightScene* fight) {
             Hero* player = fight->playerHero;
             fight->controller->TouchUp(0);
             frames(29);  // the air kick near the top of its way down still reaches the body
             player->changeState(AIR_KICK);
             frames(1);
             ASSERT_TRUE(player->isAtkDone) << "the air kick should have landed";
             // The count limits the wait for the ground at -40, so a jump that never lands fails
             // the next check and does not hang the test.
             for (int i = 0; i < 10 && player->getPositionY() > -40; ++i) frames(1);
             ASSERT_EQ(player->getState(), READY) << "the landing cuts the air kick short";
         }},
        {"the stance of a crouch released during a landed light attack",
         [this](FightScene* fight) {
             fight->playerHero->changeState(LIGHT_ATTACK);
             frames(2);
             fight->controller->TouchDown(0);
             frames(1);
             ASSERT_EQ(fight->playerHero->getState(), CROUCH);
             // The release puts the player back into READY at once. No frame runs between this and
             // the new strike, so the fight step gets no chance to clear the flag first.
             fight->controller->onTouchEnded(nullptr);
             ASSERT_EQ(fight->playerHero->getState(), READY);
         }},
        {"the frame right after a landed light attack ended",
         [this](FightScene* fight) {
             fight->playerHero->changeState(LIGHT_ATTACK);
             // Stops on the first frame where the animation no longer plays. The fight step has
             // not yet reacted to that, so the state is still LIGHT_ATTACK and the flag is still
             // set.
             for (int i = 0; i < 30 && fight->playerHero->herosAnim->isPlaying(); ++i) frames(1);
             ASSERT_EQ(fight->playerHero->getState(), LIGHT_ATTACK) << "the fight step has not run since";
         }},
    };
    Global::init()->playerHeroId = kAttacker;
    for (const EntryPath& path : paths) {
        FightScene* fight = startFight();
        faceOff(fight);
        path.reach(fight);
        // A failed ASSERT inside one of the functions only leaves that function, so the test has
        // to look for the failure here and stop by itself.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(fight->playerHero->isAtkDone) << path.name << ": the first attack should have landed";
        // The first hit pushed the computer away, so the pair is put back within reach. Health is
        // read after this and covers the second attack only.
        faceOff(fight);
        Hero* ai = fight->aiHero;
        const float hp = ai->hp;
        // The cast is unchecked, but a null result from findNode stays null through it and is
        // caught by the next line.
        auto* light = static_cast<eng::Widget*>(findNode(fight->controller, "qingji"));
        ASSERT_NE(light, nullptr);
        // Calls the button's handler directly. A tap would run a frame before the state could be
        // read, and the check below is about the state the press itself sets.
        fight->controller->FightTouchCallBack(light, eng::TouchEventType::Began);
        EXPECT_EQ(fight->playerHero->getState(), LIGHT_ATTACK) << path.name;
        frames(2);
        EXPECT_FLOAT_EQ(hp - ai->hp, 4) << "a light attack from " << path.name << " should deal its damage";
    }
}

// Runs each pushing attack in both directions with the victim already at the edge. The crouch
// strike is left out because its push is 0 even in the open.
TEST_F(Hits, KnockBacksAreCancelledAtTheBorder) {
    struct BorderCase {
        bool playerAttacks;
        HEROSTATE attack;
    };
    const BorderCase cases[] = {{true, AIR_KICK},      {true, KICK},         {true, LIGHT_ATTACK},
                                {true, HEAVY_ATTACK},  {false, AIR_KICK},    {false, KICK},
                                {false, LIGHT_ATTACK}, {false, HEAVY_ATTACK}};
    for (const BorderCase& c : cases) {
        FightScene* fight = startFight();
        // Computer at 760: 760 + 3 + 40 > 800. Player at 40: 40 - 3 < 40.
        faceOff(fight, c.playerAttacks ? 610 : 40);
        Hero* attacker = c.playerAttacks ? static_cast<Hero*>(fight->playerHero) : fight->aiHero;
        Hero* victim = c.playerAttacks ? static_cast<Hero*>(fight->aiHero) : fight->playerHero;
        ASSERT_TRUE(fight->isCrossBorder(victim));
        const float x = victim->getPositionX();
        const float hp = victim->hp;
        attacker->changeState(c.attack);
        frames(30);
        // The lost health proves that the blow landed. Without this check an attack that missed
        // would also leave the position unchanged and pass.
        EXPECT_LT(victim->hp, hp) << heroStateName(c.attack) << " landed";
        EXPECT_FLOAT_EQ(victim->getPositionX(), x)
            << (c.playerAttacks ? "computer" : "player") << " pushed by " << heroStateName(c.attack)
            << " at the border";
    }
}

TEST_F(Hits, CrossBorderEdges) {
    FightScene* fight = startFight();
    Hero* hero = fight->playerHero;  // bounding box 80 wide: half 40, walking step 3
    // Both limits are strict. At 43 the next step gives 43 - 3 = 40, which is still inside, and at
    // 757 it gives 757 + 3 + 40 = 800, also inside. At 757.5 the sum is 800.5 and counts as
    // crossing.
    const struct {
        float x;
        bool border;
    } cases[] = {{42, true}, {43, false}, {757, false}, {757.5f, true}, {400, false}};
    for (const auto& c : cases) {
        hero->setPositionX(c.x);
        EXPECT_EQ(fight->isCrossBorder(hero), c.border) << "x " << c.x;
    }
}

// A special ignores the distance and looks only at the side: 710 points away it still hits, while
// an opponent at the same x is missed. A guard halves the damage, 16 to 8, but does not prevent
// the reaction. A miss uses the special up as well.
TEST_F(Hits, SpecialHitsInFrontAnywhereHalvedAgainstAGuardAndMissesBehind) {
    // The guard field is the computer's state before the special, and READY there means no guard
    // at all.
    struct SpecialCase {
        int attackerId;
        float playerX, aiX;
        HEROSTATE guard;
        float hpLoss;
        HEROSTATE after;
    };
    const SpecialCase cases[] = {
        {1, 50, 760, READY, 16, KNOCKDOWN},   // far end of the stage, still in front
        {1, 50, 760, DEFEND, 8, KNOCKDOWN},   // halved against a guard
        {0, 50, 760, READY, 15, BLOWN_AWAY},  // hero 0 throws
        {2, 50, 760, READY, 0, FROZEN},       // hero 2 freezes, no damage
        {8, 50, 760, DEFEND, 0, BOUND},       // hero 8 binds
        {1, 500, 300, READY, 0, READY},       // behind the player: spent without effect
        {1, 400, 400, READY, 0, READY},       // level with the player: a miss
    };
    for (const SpecialCase& c : cases) {
        Global::init()->playerHeroId = c.attackerId;
        FightScene* fight = startFight();
        fight->playerHero->setPosition(c.playerX, -40);
        fight->aiHero->setPosition(c.aiX, -40);
        Hero* ai = fight->aiHero;
        ai->changeState(c.guard);
        const float hp = ai->hp;
        fight->playerHero->changeState(SPECIAL);
        frames(1);
        const std::string what = "special of hero " + std::to_string(c.attackerId) + " at x " +
                                 std::to_string(c.aiX) + " against " + heroStateName(c.guard);
        EXPECT_FLOAT_EQ(hp - ai->hp, c.hpLoss) << what;
        EXPECT_EQ(ai->getState(), c.after) << what;
        EXPECT_TRUE(fight->playerHero->isAtkDone) << what << ": spent";
        EXPECT_EQ(fight->comboCount, 0) << what << ": a special is no combo hit";
        // The special state goes on after the hit, so these frames would show any damage dealt a
        // second time.
        frames(5);
        EXPECT_FLOAT_EQ(hp - ai->hp, c.hpLoss) << what << ": once";
    }
}

// Needs no faceOff: the starting places already put the player in front of the computer, and
// distance does not matter to a special. The freeze itself costs no health.
TEST_F(Hits, ComputerSpecialHitsThePlayerInFront) {
    Global::init()->aiHeroId = 5;  // freezes
    FightScene* fight = startFight();
    fight->aiHero->changeState(SPECIAL);
    frames(1);
    EXPECT_EQ(fight->playerHero->getState(), FROZEN) << "player at 50, computer at 760 facing left";
    EXPECT_FLOAT_EQ(fight->playerHero->hp, fight->playerHero->maxHp);
}

TEST_F(Hits, ComboRisesAndIsBrokenByTheComputersCrouchStrike) {
    for (HEROSTATE guard : {DEFEND, READY}) {
        // The best combo is static and outlives a fight. Without the reset the second pass would
        // start with the 4 left by the first.
        FightScene::maxComboNum = 0;
        FightScene* fight = startFight();
        for (int i = 1; i <= 4; ++i) {
            // Each hit pushes the computer 10 points. Without placing the pair again, the third
            // attack would find the body starting at 398, past the reach that ends at 396, and
            // would miss.
            faceOff(fight);
            fight->playerHero->changeState(LIGHT_ATTACK);
            // Two frames more than the animation lasts, so the player is back in READY and the
            // next attack counts as a new one.
            frames(kAnimationFrames + 2);
            EXPECT_EQ(fight->comboCount, i) << "landed attack " << i;
        }
        EXPECT_FLOAT_EQ(FightScene::maxComboNum, 4);
        faceOff(fight);
        // The guard makes no difference to the combo: a guarded crouch strike takes no health but
        // still makes the player reel, and that resets the count.
        fight->playerHero->changeState(guard);
        fight->aiHero->changeState(CROUCH_STRIKE);
        frames(1);
        EXPECT_EQ(fight->comboCount, 0) << "a crouch strike against " << heroStateName(guard);
        EXPECT_FLOAT_EQ(FightScene::maxComboNum, 4) << "the best combo stays";
    }
}

// The flags are static and are worked out by the fight step, so a frame has to run after each move
// before they or the walking that depends on them can be checked.
TEST_F(Hits, CollisionFlagsWhileTouchingAndAfterWalkingApart) {
    FightScene* fight = startFight();
    Hero* player = fight->playerHero;
    player->setPosition(300, -40);
    fight->aiHero->setPosition(400, -40);  // feet 328..400 inside the player's body 300..372
    frames(1);
    EXPECT_TRUE(FightScene::isPlayerRightCollision) << "blocked on the right";
    EXPECT_FALSE(FightScene::isPlayerLeftCollision);
    fight->controller->MoveRightJudge(0);
    EXPECT_FLOAT_EQ(player->getPositionX(), 300) << "no step toward the blocked side";

    fight->aiHero->setPosition(600, -40);
    frames(1);
    EXPECT_FALSE(FightScene::isPlayerRightCollision || FightScene::isPlayerLeftCollision);
    fight->controller->MoveRightJudge(0);
    EXPECT_FLOAT_EQ(player->getPositionX(), 306) << "walking again (6 points outside WALK)";

    // From the other side (the computer turned to face right), and a fighter in the air passes over
    // the feet.
    fight->aiHero->setScaleX(1);
    fight->aiHero->isFacingRight = true;
    fight->aiHero->setPosition(300, -40);  // feet 300..372
    player->setPosition(330, -40);
    frames(1);
    EXPECT_TRUE(FightScene::isPlayerLeftCollision);
    // The overlap along x is the same as before, with the player's body from 330 and the feet up
    // to 372. Only the height changes, so it alone must clear the flag.
    player->setPosition(330, 200);
    frames(1);
    EXPECT_FALSE(FightScene::isPlayerLeftCollision) << "above the opponent's feet";
}

}  // namespace
}  // namespace fight_test
