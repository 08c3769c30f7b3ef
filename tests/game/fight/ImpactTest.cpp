// The impact drawn from resolved blows: the spark's place and kind, the victim's flash, the shake, the
// reduce-motion switch, the health trail and "K.O.", through real fights with the computer's step stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FightWorld.h"
#include "engine/ui/LoadingBar.h"
#include "game/core/Global.h"
#include "game/fight/FightEffects.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"

namespace fight_test {
namespace {

using Impact = FightWorld;
using Kind = FightHit::Kind;

// A plain TEST, since contactPoint works on two rectangles and needs no fight world.
TEST(FightHitPoint, MiddleOfTheOverlapOfTheAttackAndBodyBoxes) {
    struct Case {
        eng::Rect attack, body;
        eng::Vec2 expected;
        const char* what;
    };
    // In the first row x overlaps from 378 to 396, middle 387, and y from -40 to 200, middle 80.
    // Touching edges still count as an overlap, of zero width at x 100. Without any overlap the
    // body alone decides: 20 + 40 / 2 = 40 and 30 + 60 / 2 = 60.
    const Case cases[] = {
        {{300, -40, 96, 240}, {378, -40, 72, 240}, {387, 80}, "reach into the body"},
        {{0, 0, 100, 100}, {50, 20, 100, 40}, {75, 40}, "a low body box"},
        {{0, 0, 100, 100}, {100, 0, 50, 50}, {100, 25}, "edges touching"},
        {{0, 0, 10, 10}, {20, 30, 40, 60}, {40, 60}, "no overlap: the middle of the body"},
    };
    for (const Case& c : cases) {
        const eng::Vec2 p = FightHit::contactPoint(c.attack, c.body);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.what << ": expected x " << c.expected.x << ", got " << p.x;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.what << ": expected y " << c.expected.y << ", got " << p.y;
    }
}

struct BlowCase {
    HEROSTATE attack;
    HEROSTATE victimState;
    int sparks;  // 0: nothing met
    Kind kind;
    bool flash;
    bool shake;
};

// Runs the whole table twice, with and without reduced motion. The sparks must be the same in both
// passes, while flash and shake may appear only in the first.
TEST_F(Impact, EachBlowShowsItsSparkFlashAndShakeAndReduceMotionStopsFlashAndShake) {
    const BlowCase cases[] = {
        {LIGHT_ATTACK, READY, 1, Kind::Light, true, false},
        {KICK, READY, 1, Kind::Light, true, false},
        {HEAVY_ATTACK, READY, 1, Kind::Heavy, true, true},
        {CROUCH_STRIKE, READY, 1, Kind::Heavy, true, true},
        {HEAVY_ATTACK, DEFEND, 1, Kind::Guard, false, false},
        {LIGHT_ATTACK, CROUCH, 0, Kind::Light, false, false},
    };
    Global::init()->playerHeroId = 6;
    Global::init()->aiHeroId = 0;
    for (bool reduce : {false, true}) {
        for (const BlowCase& c : cases) {
            const std::string what = std::string(heroStateName(c.attack)) + " against " +
                                     heroStateName(c.victimState) + (reduce ? ", reduced motion" : "");
            FightScene* fight = startFight();
            faceOff(fight);
            FightEffects* fx = fight->effects;
            // The effects belong to the fight, so the switch is set again for each new one, and
            // before the frame that resolves the blow.
            fx->setReduceMotion(reduce);
            Hero* ai = fight->aiHero;
            ai->changeState(c.victimState);
            ai->isAtkDone = true;
            fight->playerHero->changeState(c.attack);
            frames(1);
            ASSERT_EQ(int(fx->sparkCount()), c.sparks) << what;
            // A light attack against a crouch draws no spark, so there is nothing further to
            // follow in this row.
            if (c.sparks == 0) continue;
            int flashed = 0, shaken = 0;
            float strongest = 0;
            for (int f = 0; f < 30; ++f) {
                // The argument false asks for the computer, true for the player, and white means
                // no tint. The tint is read before the frame is stepped, so the frame of the blow
                // itself is counted too.
                if (!(fx->flashTint(false) == eng::Color3B::white())) ++flashed;
                const eng::Vec2 o = fx->shakeOffset();
                if (o.x != 0 || o.y != 0) ++shaken;
                // Keeps the largest offset on either axis over all frames, which is then held
                // against the upper limit.
                strongest = std::max({strongest, std::fabs(o.x), std::fabs(o.y)});
                EXPECT_EQ(fx->flashTint(true), eng::Color3B::white())
                    << what << ": the attacker never flashes";
                frames(1);
            }
            // The flash must last an exact number of frames. For the shake only its presence is
            // checked, because a single frame may have a zero offset.
            EXPECT_EQ(flashed, c.flash && !reduce ? FightEffects::kFlashFrames : 0)
                << what << ": frames of flash";
            EXPECT_EQ(shaken > 0, c.shake && !reduce) << what << ": shaken for " << shaken << " frames";
            EXPECT_LE(strongest, FightEffects::kMaxShake) << what;
            EXPECT_EQ(fx->sparkCount(), 0u) << what << ": the spark is gone after its frames";
        }
    }
}

TEST_F(Impact, TheSparkSitsWhereTheBoxesMeetOrOnTheBodyForASpecial) {
    Global::init()->playerHeroId = 6;
    Global::init()->aiHeroId = 0;
    for (HEROSTATE attack : {HEAVY_ATTACK, SPECIAL}) {
        FightScene* fight = startFight();
        faceOff(fight);
        Hero* ai = fight->aiHero;
        ai->isAtkDone = true;
        fight->playerHero->changeState(attack);
        // Makes sure the attack is not marked as spent, so it can land on the next frame.
        fight->playerHero->isAtkDone = false;
        // The boxes are read before the frame runs because the blow moves the computer, and the
        // spark belongs where the bodies met. A special has no contact, so its spark goes to the
        // middle of the body.
        const eng::Rect body = ai->getHurtBoundingBox();
        const eng::Vec2 expected = attack == SPECIAL
                                       ? eng::Vec2(body.getMidX(), body.getMidY())
                                       : FightHit::contactPoint(fight->playerHero->getAtkBoundingBox(), body);
        eng::Vec2 got;
        // Takes the point from the fight's own report of the hit, so the test also covers which
        // boxes the fight passes on.
        fight->effects->setHitObserverForTesting([&](const FightHit& hit) { got = hit.point; });
        frames(1);
        EXPECT_FLOAT_EQ(got.x, expected.x) << heroStateName(attack);
        EXPECT_FLOAT_EQ(got.y, expected.y) << heroStateName(attack);
    }
}

TEST_F(Impact, TheLostHealthStaysRedForHalfASecondThenDrainsAndTheEndShowsKnockOut) {
    Global::init()->playerHeroId = 6;
    Global::init()->aiHeroId = 0;
    FightScene* fight = startFight();
    faceOff(fight);
    FightEffects* fx = fight->effects;
    Hero* ai = fight->aiHero;
    ai->isAtkDone = true;
    // Gives the trail one frame at the starting health, so the value read next is the level it has
    // to hold.
    frames(1);
    const float before = fx->trailPercent(false);
    fight->playerHero->changeState(HEAVY_ATTACK);
    frames(2);
    const float now = fight->aiHpBar->getPercent();
    ASSERT_LT(now, before) << "the heavy attack should have cost health";
    // With the two frames above this makes one less than the hold time since the attack began, so
    // the trail is checked just before it may start to drain.
    frames(FightEffects::kTrailHoldFrames - 3);
    EXPECT_FLOAT_EQ(fx->trailPercent(false), before) << "the lost part holds for half a second";
    frames(60);
    EXPECT_FLOAT_EQ(fx->trailPercent(false), now) << "then drains down to the health left";
    EXPECT_FALSE(fx->isKnockOutShown());
    // Health is emptied directly, without a blow, which shows that the sign depends on the health
    // left and not on a hit.
    ai->hp = 0;
    frames(1);
    EXPECT_TRUE(fx->isKnockOutShown()) << "\"K.O.\" as soon as a health bar is empty";
}

}  // namespace
}  // namespace fight_test
