// The computer's decision rules: opening pause, facing and distance, the three distance bands with their
// draws and lunges, and the special move. The AI's own skeleton is 60 wide, the player's 100 (W).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "AiTestWorld.h"
#include "game/core/Trace.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"
#include "game/fighters/HerosAnim.h"

namespace ai_test {
namespace {

// Checks the rules the AI decides by, mostly by calling isNeedWait, isNeedMove, isNeedAtk and
// isNeedDAZHAO directly. A test places both fighters, sets the flags and the clock that the rule
// depends on, makes the call and compares the answer, the value written through the reference and
// the state of the AI. The clock has to be fixed before isNeedAtk, because that call seeds the
// generator from it, and isNeedDAZHAO goes on with the same sequence. Tables of cases drive the
// parameterised suites, and the lunge suite also runs frames to watch the movement.
class Decisions : public AiWorld {
protected:
    // The base set-up has already written fighters 100 wide, so this second useArt replaces them
    // and has to run before a test creates a fighter. Unequal widths expose a rule that measures
    // with the wrong fighter: 1.6 widths are 96 points for the AI but 160 for the player.
    void SetUp() override {
        AiWorld::SetUp();
        Art art;
        art.widths = {{kPlayerId, 100.0f}, {kAiId, 60.0f}};
        useArt(art);
    }
};

// The fighter comes straight from myCreate, because addAi would overwrite the facing, scale and
// position checked here. A mirrored skeleton extends to the left of its origin, so the origin
// moves from 0 to 60 to keep covering 0 to 60.
TEST_F(Decisions, StartsMirroredFacingLeftWithItsStartValues) {
    HeroAI* ai = HeroAI::myCreate(kAiId);
    EXPECT_FALSE(ai->isFacingRight);
    EXPECT_EQ(ai->getScaleX(), -1.0f);
    EXPECT_EQ(ai->getPositionX(), 60.0f) << "moved right by its skeleton width to cover the same ground";
    EXPECT_EQ(ai->walkStep, 3.0f);
    EXPECT_EQ(ai->slideStep, 6.0f);
    EXPECT_TRUE(ai->isWaiting);
    EXPECT_FALSE(ai->isActing);
    EXPECT_EQ(ai->moveFrameCount + ai->holdFrameCount + ai->waitFrameCount, 0);
}

TEST_F(Decisions, OpeningPauseAnswersTrueTwentyTimes) {
    HeroAI* ai = addAi(addPlayer(500), 100, true);
    // isNeedWait counts its own calls, so the pause can be used up here without running a frame.
    for (int call = 1; call <= 20; ++call) ASSERT_TRUE(ai->isNeedWait()) << "call " << call << " should wait";
    EXPECT_FALSE(ai->isNeedWait()) << "the 21st call ends the pause";
    EXPECT_FALSE(ai->isNeedWait()) << "and it never comes back";
}

// One isNeedMove call: the ai and player fields are the origins and facings before it, the want
// fields what it leaves behind. wantX differs from aiX only in the cases where the AI turns.
struct MoveCase {
    const char* what;
    float aiX;
    bool aiRight;
    float playerX;
    bool playerRight;
    bool wantRight;
    float wantX;
    float wantDistance;
    bool wantMove;
};

// AI half width 30, player half width 50; 1.6 x 60 = 96.
const MoveCase kMoveCases[] = {
    {"a tie of the centres faces right, shifted left by its width", 380, false, 300, true, true, 320, 0,
     false},
    {"already facing right: no shift", 100, true, 400, true, true, 100, 320, true},
    {"already facing left: no shift", 600, false, 100, true, false, 600, 420, true},
    {"turning left shifts right by its width", 500, true, 100, true, false, 560, 380, true},
    {"96 is not farther than 1.6 own widths", 100, true, 176, true, true, 100, 96, false},
    {"97 is", 100, true, 177, true, true, 100, 97, true},
    {"centres are truncated (130.9 and 226.95 are 96 apart)", 100.9f, true, 176.95f, true, true, 100.9f, 96,
     false},
    {"a left-facing player's centre lies left of its origin", 100, true, 300, false, true, 100, 120, true},
};

class MoveRule : public Decisions, public ::testing::WithParamInterface<MoveCase> {};

// A centre lies half a width to the right of the origin when facing right and to the left when
// mirrored. For the AI at 500 facing right it is 530, and the player at 100 has 150: the distance
// is 380, and the turn moves the origin to 560, where the mirrored centre is 530 again.
TEST_P(MoveRule, FacesThePlayerAndMeasuresCentres) {
    const MoveCase& c = GetParam();
    HeroAI* ai = addAi(addPlayer(c.playerX, c.playerRight), c.aiX, c.aiRight);
    // No distance can be negative, so a call that leaves the value unwritten fails the comparison
    // below.
    float distance = -1;
    EXPECT_EQ(ai->isNeedMove(distance), c.wantMove) << c.what;
    EXPECT_EQ(distance, c.wantDistance) << c.what;
    EXPECT_EQ(ai->isFacingRight, c.wantRight) << c.what;
    EXPECT_EQ(ai->getScaleX(), c.wantRight ? 1.0f : -1.0f) << c.what;
    EXPECT_FLOAT_EQ(ai->getPositionX(), c.wantX) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveRule, ::testing::ValuesIn(kMoveCases));

// The action of each draw 0..10 in each band; 'n' = no decision.
constexpr HEROSTATE L = LIGHT_ATTACK, H = HEAVY_ATTACK, J = JUMP, K = KICK, C = CROUCH, D = DEFEND;
// The index is the draw, so the repeats are the odds: in this band 5 of 11 draws give a light
// attack, 4 a heavy one and 2 a jump.
constexpr HEROSTATE kBand1[11] = {L, L, L, L, L, H, H, H, H, J, J};
constexpr HEROSTATE kBand2[11] = {K, K, K, K, K, H, H, L, L, L, L};
constexpr HEROSTATE kBand3[11] = {H, H, L, L, C, C, D, D, J, J, J};

struct BandCase {
    float distance;
    const HEROSTATE* actions;  // nullptr: farther than 1.6 W
};

// Both sides of each border are tested. With W = 100 the borders are 160, 130 and 70, and a
// distance equal to a border belongs to the nearer band: 130 is already in the second, 131 still
// in the first.
const BandCase kBandCases[] = {{161, nullptr}, {160, kBand1}, {131, kBand1}, {130, kBand2},
                               {71, kBand2},   {70, kBand3},  {0, kBand3}};

class BandRule : public Decisions, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandRule, EveryDrawChoosesItsBandsAction) {
    const BandCase& c = GetParam();
    HeroAI* ai = addAi(addPlayer(500), 100, true);
    ai->isActing = true;  // no lunges: only the choice matters here
    for (int r = 0; r <= 10; ++r) {
        // The clock is set again for each draw because isNeedAtk reseeds from it. No frame runs in
        // between, so the default offset of 0 fits.
        fixAttackDraw(r);
        // BOUND is in none of the three tables, so an action that was not written cannot pass for
        // a chosen one.
        HEROSTATE action = BOUND;
        const bool decided = ai->isNeedAtk(c.distance, action);
        if (!c.actions) {
            EXPECT_FALSE(decided) << "distance " << c.distance << ", draw " << r << ": beyond 1.6 W";
            EXPECT_EQ(action, BOUND) << "distance " << c.distance << ": the action is left as it was";
        } else {
            EXPECT_TRUE(decided) << "distance " << c.distance << ", draw " << r;
            EXPECT_EQ(action, c.actions[r])
                << "distance " << c.distance << ", draw " << r << ": expected " << heroStateName(c.actions[r])
                << ", got " << heroStateName(action);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, BandRule, ::testing::ValuesIn(kBandCases));

// Bone scales compound along a chain, so a skeleton can be wider than any int (or not finite at all): the
// distance rule must still turn towards the player and measure a distance of whole points.
TEST_F(Decisions, AnExtremeSkeletonWidthStillGivesASaneDistance) {
    for (const float scale : {1.0e12f, 1.0e30f, std::numeric_limits<float>::infinity()}) {
        // Each scale gets a fresh pair, as the call may turn and shift the AI. The AI is taken off
        // the stage at the end of the pass, while the players stay.
        HeroAI* ai = addAi(addPlayer(100, true), 600, false);
        ai->herosAnim->setScale(scale);
        float distance = -1;
        ai->isNeedMove(distance);
        EXPECT_TRUE(std::isfinite(distance) && distance >= 0)
            << "scale " << scale << ": distance " << distance;
        if (std::isfinite(scale)) {  // an infinite scale leaves no centre at all: either way will do
            EXPECT_FALSE(ai->isFacingRight) << "scale " << scale << ": its centre lies far from the player";
        }
        ai->removeFromParent();
    }
}

TEST_F(Decisions, EveryCallReseedsFromTheClock) {
    HeroAI* ai = addAi(addPlayer(500), 100, true);
    ai->isActing = true;
    HEROSTATE first = READY, again = READY;
    // A generator that went on instead of being reseeded would not repeat the jump 20 times.
    fixAttackDraw(9);
    // 150 lies in the first band, where only draws 9 and 10 give a jump, so a chance repeat is
    // unlikely.
    ai->isNeedAtk(150, first);
    for (int i = 0; i < 20; ++i) {
        ai->isNeedAtk(150, again);
        ASSERT_EQ(again, first) << "call " << i + 2 << " at the same clock must draw the same";
    }
    EXPECT_EQ(first, JUMP);
}

// The distance is handed to isNeedAtk as it stands, not measured from the positions. wantDx is
// signed, and 0 means that no lunge may start.
struct LungeCase {
    const char* what;
    float distance;
    int draw;
    bool facingRight;
    bool leftFlag;
    bool rightFlag;
    bool acting;
    HEROSTATE wantAction;
    float wantDx;
};

const LungeCase kLungeCases[] = {
    {"band 1 light lunges 40", 150, 0, true, false, false, false, L, 40},
    {"band 1 light lunges even with contact", 150, 0, true, true, false, false, L, 40},
    {"band 1 heavy lunges 20", 150, 5, true, false, false, false, H, 20},
    {"band 1 heavy is stopped by contact on the player's left", 150, 5, true, true, false, false, H, 0},
    {"band 1 heavy toward -x is stopped by contact on the player's right", 150, 5, false, false, true, false,
     H, 0},
    {"band 1 heavy toward -x ignores the other side", 150, 5, false, true, false, false, H, -20},
    {"band 1 jump does not lunge", 150, 9, true, false, false, false, J, 0},
    {"band 2 lunges 10", 100, 0, true, false, false, false, K, 10},
    {"band 2 toward -x", 100, 7, false, false, false, false, L, -10},
    {"band 2 is stopped by contact", 100, 5, true, true, false, false, H, 0},
    {"band 3 never lunges", 30, 0, true, false, false, false, H, 0},
    {"no lunge while acting, band 1", 150, 0, true, false, false, true, L, 0},
    {"no lunge while acting, band 2", 100, 0, true, false, false, true, K, 0},
};

class Lunge : public Decisions, public ::testing::WithParamInterface<LungeCase> {};

TEST_P(Lunge, MovesTowardThePlayerOverPointFourSeconds) {
    const LungeCase& c = GetParam();
    // The player's place only puts it on the side the AI faces; the band comes from the distance
    // in the case.
    HeroAI* ai = addAi(addPlayer(c.facingRight ? 600 : 50), 300, c.facingRight);
    // Without the hold the AI would soon take decisions of its own, and their walks or lunges
    // would mix with the measured one.
    holdInPause(ai);
    ai->isActing = c.acting;
    // The flags are static and outlive the test; TearDown clears them for the next one.
    FightScene::isPlayerLeftCollision = c.leftFlag;
    FightScene::isPlayerRightCollision = c.rightFlag;
    fixAttackDraw(c.draw);
    HEROSTATE action = READY;
    ASSERT_TRUE(ai->isNeedAtk(c.distance, action)) << c.what;
    EXPECT_EQ(action, c.wantAction) << c.what << ": expected " << heroStateName(c.wantAction) << ", got "
                                    << heroStateName(action);
    const bool lunging = c.wantDx != 0;
    // The flag is set either by the lunge just started or by the case itself. In the second case
    // it must still be set after the frames, since no lunge ran to clear it.
    EXPECT_EQ(ai->isActing, c.acting || lunging) << c.what;
    int moving = 0, actingFrames = 0;
    // A lunge of 0.4 s takes 24 frames at 60 per second; the remaining frames show that nothing
    // moves afterwards.
    for (int frame = 0; frame < 40; ++frame) {
        const float before = ai->getPositionX();
        frames(1);
        if (ai->getPositionX() != before) ++moving;
        if (ai->isActing) ++actingFrames;
    }
    EXPECT_FLOAT_EQ(ai->getPositionX() - 300, c.wantDx) << c.what;
    if (lunging) {
        EXPECT_EQ(moving, 24) << c.what << ": frames of movement (0.4 s)";
        EXPECT_EQ(actingFrames, moving) << c.what << ": isActing clears as the lunge ends";
    }
    EXPECT_EQ(ai->isActing, c.acting) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Lunge, ::testing::ValuesIn(kLungeCases));

struct SpecialCase {
    bool box1;
    bool box2;
    bool atkDone;
    int draw;
    bool want;
};

// A full second charge fires on draw 0 as well as 9, so the draw does not matter. With only the
// first charge, draws 0 to 3 fire and 4 does not. A set atkDone blocks both.
const SpecialCase kSpecialCases[] = {
    {false, true, false, 9, true},   {false, true, false, 0, true},  {true, false, false, 0, true},
    {true, false, false, 3, true},   {true, false, false, 4, false}, {true, false, false, 9, false},
    {false, false, false, 0, false}, {false, true, true, 9, false},  {true, true, true, 0, false},
};

class SpecialRule : public Decisions, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialRule, FiresByChargesAndDraw) {
    const SpecialCase& c = GetParam();
    HeroAI* ai = addAi(addPlayer(500), 100, true);
    ai->isMpBox1Full = c.box1;
    ai->isMpBox2Full = c.box2;
    ai->isAtkDone = c.atkDone;
    // fixSpecialDraw passes over one draw first, because the isNeedAtk call below uses that one
    // for the attack. Calling isNeedDAZHAO without it would test a different number.
    fixSpecialDraw(c.draw);
    HEROSTATE action;
    ai->isNeedAtk(1000, action);  // reseeds; the special's draw continues the same sequence
    EXPECT_EQ(ai->isNeedDAZHAO(), c.want) << "charge 1 " << c.box1 << ", charge 2 " << c.box2 << ", resolved "
                                          << c.atkDone << ", draw " << c.draw;
    EXPECT_EQ(ai->isMpBox1Full, c.box1) << "deciding spends nothing";
    EXPECT_EQ(ai->isMpBox2Full, c.box2) << "deciding spends nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialRule, ::testing::ValuesIn(kSpecialCases));

TEST_F(Decisions, TraceNamesTheComputer) {
    const std::string path = ::testing::TempDir() + "ai-trace-" + std::to_string(::getpid()) + ".jsonl";
    // The trace is opened before the AI is created, so that the READY set by addAi is recorded
    // too, and closed before the file is read. The process id in the name keeps parallel runs
    // apart.
    ASSERT_TRUE(Trace::open(path));
    HeroAI* ai = addAi(addPlayer(500), 100, true);
    ai->changeState(DEFEND);
    Trace::close();
    std::ifstream in(path);
    int aiLines = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"ev\":\"state\"") == std::string::npos) continue;
        // addAi is handed a player that also enters READY, so its lines are skipped; a state line
        // that remains must name the AI.
        if (line.find("\"who\":\"player\"") != std::string::npos) continue;
        EXPECT_NE(line.find("\"who\":\"ai\""), std::string::npos) << line;
        ++aiLines;
    }
    EXPECT_EQ(aiLines, 2) << "READY and DEFEND of the AI";
    std::remove(path.c_str());
}

}  // namespace
}  // namespace ai_test
