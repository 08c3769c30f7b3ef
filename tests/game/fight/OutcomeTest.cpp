// The end of a fight: 41 frames with the loser down, the result on the 42nd, both outcome tables in
// challenge mode with every change to Global, the stars, the special charges and the combo label.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "FightWorld.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Global.h"
#include "game/core/Versus.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/EndScene.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"
#include "game/fighters/HerosAnim.h"

namespace fight_test {
namespace {

// Fixture for the tests below. It adds one lookup, result(), to what FightWorld provides. The
// tests share a pattern: start a fight, write the health directly instead of playing blows, run 41
// or 42 frames, then read the result scene, the heroes and Global.
class Outcome : public FightWorld {
protected:
    // Returns nullptr as long as no result is attached, so the same call proves both "not yet" and
    // "now". A caller that reads fields from it should assert on the pointer first, or a missing
    // result crashes the run instead of failing one test.
    static EndScene* result(FightScene* fight) {
        // Looks at direct children only: a result attached deeper in the tree would not be found,
        // and the tests would take it as missing.
        for (eng::Node* child : fight->getChildren())
            if (auto* end = dynamic_cast<EndScene*>(child)) return end;
        return nullptr;
    }
};

// Checks both sides of the boundary in one fight: after 41 frames there is no result and the count
// stands at 41, and one more frame brings the result, resets the count and freezes the fight.
TEST_F(Outcome, ResultOnThe42ndFrameWithTheLoserDownAndFrozen) {
    FightScene* fight = startFight();
    fight->fightState.timers.opponentStep = true;  // the computer runs its own step as in a real fight
    // A static member, so it belongs to no single fight. It has to be set before the result reads
    // it, and the check for 0 further down needs a value other than 0 here.
    FightScene::maxComboNum = 3;
    fight->aiHero->hp = 0;
    frames(41);
    EXPECT_EQ(result(fight), nullptr) << "no result during the 41 frames";
    EXPECT_EQ(fight->aiHero->getState(), KNOCKDOWN);
    EXPECT_EQ(fight->playerHero->getState(), READY);
    EXPECT_EQ(fight->endFrameCount, 41);
    // Raised by hand just before the last frame, so that finding it false afterwards proves a
    // reset and not merely a flag that was never set.
    FightScene::isPlayerRightCollision = true;

    frames(1);
    EndScene* end = result(fight);
    ASSERT_NE(end, nullptr) << "the result comes on the 42nd frame";
    EXPECT_EQ(end->mode, NORMAL_WIN);
    EXPECT_EQ(end->score, 3) << "full health and a combo of 3";
    EXPECT_EQ(end->maxComboNum, 3);
    EXPECT_FLOAT_EQ(FightScene::maxComboNum, 0) << "reset once the result has it";
    EXPECT_EQ(fight->endFrameCount, 0);
    EXPECT_TRUE(fight->aiHero->herosAnim->isPaused()) << "the loser's pose freezes";
    EXPECT_FALSE(fight->playerHero->herosAnim->isPaused());
    // Pausing a hero and pausing its herosAnim are separate things: both heroes are paused here,
    // yet only the loser's animation is. The winner's animation goes on under the result.
    EXPECT_TRUE(fight->aiHero->isPaused() && fight->playerHero->isPaused() && fight->controller->isPaused());
    EXPECT_FALSE(FightScene::isPlayerRightCollision || FightScene::isPlayerLeftCollision);
    const FightTimers& timers = fight->fightState.timers;
    EXPECT_FALSE(timers.fightStep || timers.overlap || timers.comboCountdown > 0)
        << "the fight's timers stop with the result";

    // Taken after the result has appeared, so any movement during the next 120 frames, however
    // small, shows up in the exact comparison.
    const eng::Vec2 aiAt = fight->aiHero->getPosition();
    frames(120);
    EXPECT_EQ(fight->aiHero->getState(), KNOCKDOWN) << "still down under the result";
    EXPECT_EQ(fight->aiHero->getPosition(), aiAt);
}

// Holds "right" through a whole fight and its end. The first part proves that the held pad does
// restart the walk, without which the silence checked in the second part would mean nothing.
TEST_F(Outcome, AHeldWalkResumesAfterEachHitButNotWhileTheLoserLiesDown) {
    FightScene* fight = startFight();
    faceOff(fight);
    ControllerScene* controller = fight->controller;
    // The pad's repeating operation while "right" is held.
    controller->schedule([controller](float dt) { controller->TouchRight(dt); }, "TouchRight");
    // Each call advances the world by one frame, so calling it is also how this test passes time.
    // The sounds are cleared first, which limits the answer to that single frame.
    auto walkSoundThisFrame = [this] {
        clearSounds();
        frames(1);
        const auto played = effects();
        return std::count(played.begin(), played.end(), std::string(game::kSoundWalk)) > 0;
    };

    // In the fight the computer strikes the walking player again and again: the walk is accepted again
    // only after another state (the hit, then the stance), so its sound never plays on two frames running.
    int restarts = 0;
    bool previous = false;
    // A strike starts on frames 0, 20, 40 and 60, four in all, which is where the expected count
    // of four hits comes from. Changing the loop length or the spacing changes that number too.
    for (int frame = 0; frame < 80; ++frame) {
        if (frame % 20 == 0) {
            // Cleared before each strike so that a flag left set by the previous attack is not
            // carried into the new one.
            fight->aiHero->isAtkDone = false;
            fight->aiHero->changeState(LIGHT_ATTACK);
        }
        const bool walked = walkSoundThisFrame();
        EXPECT_FALSE(walked && previous)
            << "the walk sound played on two frames running (frame " << frame << ")";
        // Adds 1 for a frame with the walk sound and 0 otherwise. As two such frames in a row are
        // ruled out above, each one counted is a separate start of the walk.
        restarts += walked;
        previous = walked;
    }
    EXPECT_GE(restarts, 4) << "the walk should resume after each hit";
    int hits = 0;
    for (const auto& e : traceEvents("state")) hits += e["who"] == "player" && e["state"] == "HIT";
    EXPECT_EQ(hits, 4) << "each of the computer's four strikes should hit the walking player";

    // While the loser lies down the held pad starts nothing: the walk stops and the winner stands.
    fight->aiHero->hp = 0;
    int walkFrames = 0;
    // The 41 frames run inside the lambda, one per call, so the frames(1) after the loop is the
    // 42nd and brings the result.
    for (int frame = 0; frame < 41; ++frame) walkFrames += walkSoundThisFrame();
    EXPECT_EQ(walkFrames, 0) << "the held walk should not start again while the loser lies down";
    EXPECT_EQ(fight->playerHero->getState(), READY);
    frames(1);
    ASSERT_NE(result(fight), nullptr);
    // The test never unschedules the pad's operation, so the silence has to come from the frozen
    // fight and not from the pad being let go.
    EXPECT_FALSE(walkSoundThisFrame()) << "the frozen fight walks no more";
}

// Runs one body over several moves the winner may be in when the other hero falls. Whatever the
// move, the winner must be in READY after 41 frames, with few state changes on the way and no
// sound of its own.
TEST_F(Outcome, WhileTheLoserLiesDownTheWinnerFinishesItsMoveAndStands) {
    struct EndCase {
        const char* what;
        bool playerWins;
        HEROSTATE running;  // JUMP: a jump from the pad
        // Whether the pad keeps repeating "right" through the 41 frames, which tempts the winner
        // to walk again once its move is over.
        bool holdRight;
    };
    const EndCase cases[] = {
        {"the computer standing, deciding for itself", false, READY, false},
        {"the computer in a light attack", false, LIGHT_ATTACK, false},
        {"the computer walking", false, WALK, false},
        {"the player in a kick, holding right on the pad", true, KICK, true},
        {"the player walking, holding right on the pad", true, WALK, true},
        {"the player in a jump", true, JUMP, false},
        {"the player guarding", true, DEFEND, false},
    };
    for (const EndCase& c : cases) {
        // A new fight for each row, so a move, a scheduled pad operation or a count from one row
        // does not reach the next.
        FightScene* fight = startFight();
        faceOff(fight);
        ControllerScene* controller = fight->controller;
        HeroAI* ai = fight->aiHero;
        fight->fightState.timers.opponentStep =
            true;  // the computer decides for itself, from the first frame on
        ai->isWaiting = false;
        // Both sides are handled through Hero pointers, so the checks below need no separate
        // version for the computer. The cast gives the two branches of the conditional one type.
        Hero* winner = c.playerWins ? fight->playerHero : static_cast<Hero*>(ai);
        Hero* loser = c.playerWins ? static_cast<Hero*>(ai) : fight->playerHero;
        if (c.holdRight)
            controller->schedule([controller](float dt) { controller->TouchRight(dt); }, "TouchRight");
        // A jump and the player's walk are started through the controller, as a touch would do it.
        // The computer's walk takes a state change plus scheduleWalk, and the remaining moves are
        // entered by changeState alone.
        switch (c.running) {
            case READY:
                break;
            case JUMP:
                controller->TouchUp(0);
                break;
            case WALK:
                if (c.playerWins) {
                    controller->TouchRight(0);  // what the pad does at once on the touch
                } else {
                    ai->changeState(WALK);
                    ai->scheduleWalk(true);
                }
                break;
            default:
                winner->changeState(c.running);
                break;
        }
        // No frame has run since the switch, so the move must have been accepted at once. Without
        // this check a refused move would leave the winner standing, and the row would pass
        // without testing anything.
        ASSERT_EQ(winner->getState(), c.running) << c.what;
        loser->hp = 0;
        // The computer's step comes before the fight's in a frame: a blow would have put it down already.
        if (loser == ai) ai->changeState(KNOCKDOWN);
        // Must come after the whole setup: the start of the winner's move, and the computer's
        // knock-down when it loses, would otherwise count among the sounds and state changes of
        // the 41 frames.
        clearSounds();
        clearTrace();
        const float x = winner->getPositionX();
        frames(41);
        ASSERT_EQ(result(fight), nullptr) << c.what;
        const std::string who = c.playerWins ? "player" : "ai";
        std::vector<std::string> changes;
        for (const auto& e : traceEvents("state"))
            if (e["who"] == who) changes.push_back(e["state"]);
        std::string list;
        for (const std::string& name : changes) list += name + " ";
        // Two changes leave room for one further state besides the return to READY. A winner that
        // kept restarting its walk from the held pad would go over the limit, even if it happened
        // to stand on the last frame.
        EXPECT_LE(changes.size(), 2u) << c.what << ": the winner's state changes were " << list;
        EXPECT_EQ(winner->getState(), READY) << c.what << ": standing at the end, after " << list;
        if (c.running == WALK) {
            // The walk need not stop on the very spot: up to 6 units either way are accepted,
            // enough for a last step but not for walking on through the 41 frames.
            EXPECT_NEAR(winner->getPositionX(), x, 6.0f) << c.what << ": the walk stopped";
        }
        // When the player loses, the knock-down happens inside the recorded frames, so its cue is
        // expected and is filtered out below by the loser's own path.
        const std::string loserDown = game::heroSoundPath(loser->getId(), "jizhong");
        std::string others;
        // Collected as text instead of a count, so that a failure prints the paths of the
        // unexpected sounds.
        for (const std::string& path : effects())
            if (path != loserDown) others += path + " ";
        EXPECT_EQ(others, "") << c.what << ": only the loser's fall may sound";
        frames(1);
        EXPECT_NE(result(fight), nullptr) << c.what;
    }
}

// A loser knocked down while its count still holds frames of a longer timed state (frozen for 140 of
// 150 frames, say) would see its knock-down run out at once: it stays down, and falls with one cue.
TEST_F(Outcome, ALoserWithACountCarriedOverStaysDownAndFallsOnce) {
    struct CarryCase {
        const char* what;
        bool playerLoses;
        // Written to stateFrameCount for the player and to holdFrameCount for the computer, since
        // each side is tested on its own counter.
        int carried;  // frames of the earlier state on the count
    };
    const CarryCase cases[] = {
        {"the player, 140 frames of a freeze on the count", true, 140},
        {"the player, 59 frames on the count", true, 59},
        {"the computer, 59 frames of a guard on its hold count", false, 59},
    };
    for (const CarryCase& c : cases) {
        FightScene* fight = startFight();
        HeroAI* ai = fight->aiHero;
        fight->fightState.timers.opponentStep = true;
        Hero* loser = c.playerLoses ? fight->playerHero : static_cast<Hero*>(ai);
        loser->changeState(KNOCKDOWN);
        // The count is written after changeState, so the knock-down begins with the carried value
        // whatever the state change itself did to the counter.
        if (c.playerLoses)
            loser->stateFrameCount = c.carried;
        else
            ai->holdFrameCount = c.carried;
        loser->hp = 0;
        // The knock-down made by the setup is wiped from both records here. That is why the
        // expected numbers below are zero state changes and zero cues, not one of each.
        clearSounds();
        clearTrace();
        // 41 frames lying down, the 42nd with the result, and 78 more under it. A loser that got
        // up at any point in this span would leave a state event.
        frames(120);  // the 41 frames, the result, and on under it
        ASSERT_NE(result(fight), nullptr) << c.what;
        const std::string who = c.playerLoses ? "player" : "ai";
        int changes = 0;
        for (const auto& e : traceEvents("state")) changes += e["who"] == who;
        EXPECT_EQ(changes, 0) << c.what << ": the loser got up and fell again";
        EXPECT_EQ(loser->getState(), KNOCKDOWN) << c.what;
        const auto played = effects();
        EXPECT_EQ(std::count(played.begin(), played.end(), game::heroSoundPath(loser->getId(), "jizhong")), 0)
            << c.what << ": the fall's cue came again";
    }
}

// The mirror image of the first test: the player falls, the computer stands, and it is the
// player's animation that freezes.
TEST_F(Outcome, ComputerWinsStandsUpAndThePlayerFreezes) {
    FightScene* fight = startFight();
    // Set to 5 so that the 0 in the result shows the combo being dropped on a defeat, not just a
    // combo that never existed.
    FightScene::maxComboNum = 5;
    // Below zero on purpose: a last blow may take more than is left, and that must end the fight
    // just as exactly 0 does.
    fight->playerHero->hp = -2;
    frames(42);
    EndScene* end = result(fight);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->mode, NORMAL_FAILURE);
    EXPECT_EQ(end->score, 0);
    EXPECT_EQ(end->maxComboNum, 0) << "a defeat reports no combo";
    EXPECT_EQ(fight->playerHero->getState(), KNOCKDOWN);
    EXPECT_TRUE(fight->playerHero->herosAnim->isPaused());
    EXPECT_EQ(fight->aiHero->getState(), READY);
}

// With both at 0 there is no draw: the tie goes to the player, and the result is an ordinary win.
TEST_F(Outcome, BothDownInOneFrameThePlayerWins) {
    FightScene* fight = startFight();
    fight->playerHero->hp = 0;
    fight->aiHero->hp = 0;
    frames(42);
    ASSERT_NE(result(fight), nullptr);
    EXPECT_EQ(result(fight)->mode, NORMAL_WIN);
}

// Plants recognisable values in the challenge fields, ends a versus fight and expects each of them
// back unchanged. None of them is -1, the mark the challenge tables use for an emptied slot, so a
// write from those tables would show.
TEST_F(Outcome, AVersusResultLeavesTheChallengeAsItWas) {
    Global* g = Global::init();
    g->challengeLevel = 3;
    g->challengeTeam[0] = 5;
    g->challengeOpponents[1] = 4;
    g->playerRemainingHp = 42;
    // Set before startFight, so the fight is created with versus already on and with the two
    // chosen heroes. The assertion on isVersus() confirms that it took effect before anything else
    // is judged.
    versus::current().active = true;
    versus::current().heroes[0] = 3;
    versus::current().heroes[1] = 7;
    FightScene* fight = startFight();
    ASSERT_TRUE(fight->isVersus());
    fight->opponentHero->hp = 0;
    frames(42);
    ASSERT_NE(result(fight), nullptr);
    EXPECT_EQ(result(fight)->mode, VERSUS_PLAYER1);
    EXPECT_EQ(g->challengeLevel, 3);
    EXPECT_EQ(g->challengeTeam[0], 5);
    EXPECT_EQ(g->challengeOpponents[1], 4);
    EXPECT_FLOAT_EQ(g->playerRemainingHp, 42);
}

// The expected stars fit a sum in which each combo hit weighs as much as 10 of 100 health: 59
// gives one star, 60 two and 100 three. Combo 5 with 49 health makes 99 and stays at two. The edge
// at 60 is delicate because 0.6 has no exact float value, so reordering the arithmetic in getScore
// could move it.
TEST_F(Outcome, StarEdgesInSinglePrecision) {
    const struct {
        float combo, hp;
        int stars;
    } cases[] = {{0, 60, 2},  {0, 59, 1}, {6, 0, 2},  {4, 30, 2},
                 {0, 100, 3}, {10, 0, 3}, {5, 49, 2}, {0, 1, 1}};
    FightScene* fight = startFight();  // hero 0: 100 health
    for (const auto& c : cases) {
        // One fight serves all rows, because both inputs are rewritten each time and no frame runs
        // in between. That is also why a health of 0 can be tried here without ending the fight.
        FightScene::maxComboNum = c.combo;
        fight->playerHero->hp = c.hp;
        EXPECT_EQ(fight->getScore(), c.stars) << "combo " << c.combo << " with " << c.hp << " of 100";
    }
}

// Takes one row of the star table through the whole end of a fight: 30 health and a combo of 4
// weigh 70 of 100, hence two stars. The trace must report the same figures as the scene.
TEST_F(Outcome, WinWithComboFourAndThirtyHealthGivesTwoStars) {
    FightScene* fight = startFight();
    FightScene::maxComboNum = 4;
    fight->playerHero->hp = 30;
    fight->aiHero->hp = 0;
    frames(42);
    ASSERT_NE(result(fight), nullptr);
    EXPECT_EQ(result(fight)->score, 2);
    EXPECT_EQ(result(fight)->maxComboNum, 4);
    const auto shown = traceEvents("screen");
    // Calling back() on an empty list is undefined, so the test has to stop here if no screen was
    // traced. The last entry is the one wanted, as the result came on the last frame run.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()["name"], "EndScene");
    EXPECT_EQ(shown.back()["mode"], "NORMAL_WIN");
    EXPECT_EQ(shown.back()["score"], 2);
    EXPECT_EQ(shown.back()["combo"], 4);
}

// One fight of the challenge: the slots before it, who wins, and what must stand in Global
// afterwards. In both slot arrays -1 marks a slot that is used up or empty, and the first other
// entry from the left is the one fighting.
struct ChallengeRow {
    const char* what;
    bool playerWins;
    int level;
    int32_t opponents[5];
    int32_t team[3];
    // expected afterwards
    int32_t opponentsAfter[5];
    int32_t teamAfter[3];
    // At most one of the two carry flags is set in a row. With both false, all four stored values
    // must still be -1 after the fight.
    bool carriesPlayer;  // player's health and energy carried, the computer's cleared
    bool carriesAi;      // the computer's carried, the player's cleared
    bool challengeAfter;
    ENDSCENEMOD mode;
};

TEST_F(Outcome, ChallengeOutcomeTables) {
    // A win empties the current opponent's slot. In level 2, {-1, -1, 8, 11, -1} loses the 8, the
    // 11 remains, so the mode is CHALLENGE_WIN and the player's values are carried. Beating the 11
    // leaves nothing but -1, which gives CHALLENGE_PASS and carries nothing. A defeat empties the
    // team slot instead and leaves the opponents alone. Only when the last hero falls does
    // challenge mode go off.
    const ChallengeRow rows[] = {
        {"boss beaten",
         true,
         4,
         {12, -1, -1, -1, -1},
         {0, 2, 5},
         {-1, -1, -1, -1, -1},
         {0, 2, 5},
         false,
         false,
         true,
         CHALLENGE_PASS},
        {"level 1, first opponent",
         true,
         1,
         {0, 6, 2, -1, -1},
         {1, 2, 5},
         {-1, 6, 2, -1, -1},
         {1, 2, 5},
         true,
         false,
         true,
         CHALLENGE_WIN},
        {"level 1, second opponent",
         true,
         1,
         {-1, 6, 2, -1, -1},
         {1, 2, 5},
         {-1, -1, 2, -1, -1},
         {1, 2, 5},
         true,
         false,
         true,
         CHALLENGE_WIN},
        {"level 1, last opponent",
         true,
         1,
         {-1, -1, 2, -1, -1},
         {1, 2, 5},
         {-1, -1, -1, -1, -1},
         {1, 2, 5},
         false,
         false,
         true,
         CHALLENGE_PASS},
        {"level 2, third opponent",
         true,
         2,
         {-1, -1, 8, 11, -1},
         {1, 2, 5},
         {-1, -1, -1, 11, -1},
         {1, 2, 5},
         true,
         false,
         true,
         CHALLENGE_WIN},
        {"level 2, last opponent",
         true,
         2,
         {-1, -1, -1, 11, -1},
         {1, 2, 5},
         {-1, -1, -1, -1, -1},
         {1, 2, 5},
         false,
         false,
         true,
         CHALLENGE_PASS},
        {"level 3, fourth opponent",
         true,
         3,
         {-1, -1, -1, 10, 9},
         {1, 2, 5},
         {-1, -1, -1, -1, 9},
         {1, 2, 5},
         true,
         false,
         true,
         CHALLENGE_WIN},
        {"level 3, last opponent",
         true,
         3,
         {-1, -1, -1, -1, 9},
         {1, 2, 5},
         {-1, -1, -1, -1, -1},
         {1, 2, 5},
         false,
         false,
         true,
         CHALLENGE_PASS},
        {"first hero falls",
         false,
         1,
         {0, 6, 2, -1, -1},
         {1, 2, 5},
         {0, 6, 2, -1, -1},
         {-1, 2, 5},
         false,
         true,
         true,
         CHALLENGE_FAILURE},
        {"second hero falls",
         false,
         1,
         {0, 6, 2, -1, -1},
         {-1, 2, 5},
         {0, 6, 2, -1, -1},
         {-1, -1, 5},
         false,
         true,
         true,
         CHALLENGE_FAILURE},
        {"last hero falls",
         false,
         2,
         {-1, 4, 8, 11, -1},
         {-1, -1, 5},
         {-1, 4, 8, 11, -1},
         {-1, -1, -1},
         false,
         false,
         false,
         CHALLENGE_FAILURE},
    };
    Global* g = Global::init();
    for (const ChallengeRow& row : rows) {
        // Global is shared by all rows and each fight changes it, so every field the checks read
        // is written again here, before startFight picks its heroes from them.
        g->isChallengeMode = true;
        g->challengeLevel = row.level;
        std::copy(row.opponents, row.opponents + 5, g->challengeOpponents);
        std::copy(row.team, row.team + 3, g->challengeTeam);
        g->playerRemainingHp = g->playerRemainingMp = g->aiRemainingHp = g->aiRemainingMp = -1.0f;
        // Needed again in each row, as the previous result set it back to 0. The defeats expect 0
        // in the scene although 2 was set.
        FightScene::maxComboNum = 2;
        FightScene* fight = startFight();
        Hero* winner = row.playerWins ? static_cast<Hero*>(fight->playerHero) : fight->aiHero;
        Hero* loser = row.playerWins ? static_cast<Hero*>(fight->aiHero) : fight->playerHero;
        // Written after startFight, which gives the heroes their starting values. 55.5 is exact in
        // a float and cannot be mistaken for the -1 that means nothing was carried.
        winner->hp = 55.5f;
        winner->mp = 20;
        loser->hp = 0;
        frames(42);
        EndScene* end = result(fight);
        ASSERT_NE(end, nullptr) << row.what;
        EXPECT_EQ(end->mode, row.mode) << row.what;
        EXPECT_EQ(end->maxComboNum, row.playerWins ? 2 : 0) << row.what;
        EXPECT_FLOAT_EQ(FightScene::maxComboNum, 0) << row.what;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(g->challengeOpponents[i], row.opponentsAfter[i]) << row.what << ": opponent slot " << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(g->challengeTeam[i], row.teamAfter[i]) << row.what << ": team slot " << i;
        // The same two numbers were given to whichever hero won, so each side is compared either
        // with them or with the untouched -1. A value stored on the wrong side fails two checks at
        // once.
        EXPECT_FLOAT_EQ(g->playerRemainingHp, row.carriesPlayer ? 55.5f : -1.0f) << row.what;
        EXPECT_FLOAT_EQ(g->playerRemainingMp, row.carriesPlayer ? 20.0f : -1.0f) << row.what;
        EXPECT_FLOAT_EQ(g->aiRemainingHp, row.carriesAi ? 55.5f : -1.0f) << row.what;
        EXPECT_FLOAT_EQ(g->aiRemainingMp, row.carriesAi ? 20.0f : -1.0f) << row.what;
        EXPECT_EQ(g->isChallengeMode, row.challengeAfter) << row.what;
        EXPECT_EQ(g->challengeLevel, row.level)
            << row.what << ": the level changes only on the result screen";
    }
}

// Plays two fights in a row without touching Global in between, so the second can only get its
// opponent and health from what the first one's result stored.
TEST_F(Outcome, CarriedHealthReachesTheNextFight) {
    Global* g = Global::init();
    g->isChallengeMode = true;
    g->challengeLevel = 1;
    // The first slot is already empty, so the fight is against 6. The win empties that slot and 2
    // comes next.
    const int32_t opponents[5] = {-1, 6, 2, -1, -1};
    std::copy(opponents, opponents + 5, g->challengeOpponents);
    g->challengeTeam[0] = 1;  // 110 health
    FightScene* fight = startFight();
    fight->playerHero->hp = 55.5f;
    fight->playerHero->mp = 20;
    fight->aiHero->hp = 0;
    frames(42);

    FightScene* next = startFight();
    EXPECT_EQ(next->aiHero->getId(), 2) << "the next opponent of the level";
    EXPECT_FLOAT_EQ(next->playerHero->hp, 55.5f);
    EXPECT_FLOAT_EQ(next->playerHero->mp, 20);
    EXPECT_FLOAT_EQ(next->aiHero->hp, next->aiHero->maxHp) << "the next opponent starts fresh";
}

// Covers the health a winner can have left at the edge: 0 and -3.5 are raised to 1, while 0.25 is
// kept as it is. Only values that are not positive are replaced; small ones are not rounded up.
TEST_F(Outcome, AWinWithTheHealthGoneCarriesOneHealthPoint) {
    // Both down in one frame (or the player below 0): the winner goes on with 1, not with nothing.
    for (const float hp : {0.0f, -3.5f, 0.25f}) {
        // The whole challenge is set up again for each value, because the win before has emptied
        // the slot of opponent 6.
        Global* g = Global::init();
        g->isChallengeMode = true;
        g->challengeLevel = 1;
        const int32_t opponents[5] = {-1, 6, 2, -1, -1};
        std::copy(opponents, opponents + 5, g->challengeOpponents);
        g->challengeTeam[0] = 1;
        FightScene* fight = startFight();
        fight->playerHero->hp = hp;
        fight->aiHero->hp = 0;
        frames(42);
        ASSERT_NE(result(fight), nullptr);
        ASSERT_EQ(result(fight)->mode, CHALLENGE_WIN) << "won with " << hp;
        const float want = hp > 0 ? hp : 1.0f;
        EXPECT_FLOAT_EQ(g->playerRemainingHp, want) << "stored after a win with " << hp;

        // Unlike the other fights here, this one keeps its intro, which the frames below then run
        // through with the carried health.
        FightScene* next = startFight(false);
        EXPECT_FLOAT_EQ(next->playerHero->hp, want) << "carried into the next fight after a win with " << hp;
        frames(200);
        EXPECT_EQ(next->endFrameCount, 0)
            << "the next fight should not end in its intro (won with " << hp << ")";
        EXPECT_GT(next->playerHero->hp, 0);
    }
}

// The counterpart to carrying a winner's health: the player's hero falls, and the computer keeps
// its damage for the next one. With {-1, 3, 7} hero 3 fights first, its slot is emptied, and 7
// follows against the same opponent.
TEST_F(Outcome, TheThirdHeroMeetsTheDamagedOpponent) {
    Global* g = Global::init();
    g->isChallengeMode = true;
    g->challengeLevel = 1;
    g->challengeOpponents[0] = 6;
    const int32_t team[3] = {-1, 3, 7};
    std::copy(team, team + 3, g->challengeTeam);
    FightScene* fight = startFight();
    EXPECT_EQ(fight->playerHero->getId(), 3);
    fight->aiHero->hp = 33;
    fight->aiHero->mp = 7;
    fight->playerHero->hp = 0;
    frames(42);
    EXPECT_FLOAT_EQ(g->aiRemainingHp, 33);

    FightScene* next = startFight();
    EXPECT_EQ(next->playerHero->getId(), 7) << "the third hero fights";
    EXPECT_EQ(next->aiHero->getId(), 6) << "against the same opponent";
    EXPECT_FLOAT_EQ(next->aiHero->hp, 33);
    EXPECT_FLOAT_EQ(next->aiHero->mp, 7);
    // The fallen hero's health must not pass to its successor, who starts with a full bar.
    EXPECT_FLOAT_EQ(next->playerHero->hp, next->playerHero->maxHp);
}

// Follows the energy bar through both charges. Each time the bar is full, one frame turns it into
// the next free charge and empties it; once both are held, the energy simply stays.
TEST_F(Outcome, ChargesFillInTurn) {
    FightScene* fight = startFight();  // hero 0: 50 energy per charge
    Hero* player = fight->playerHero;
    player->mp = 50;
    frames(1);
    EXPECT_TRUE(player->isMpBox1Full && fight->playerMpFull1->isVisible()) << "first charge";
    EXPECT_FALSE(player->isMpBox2Full || fight->playerMpFull2->isVisible());
    EXPECT_FLOAT_EQ(player->mp, 0) << "the bar empties";
    // Just under the 50 needed, to show that the bar must really be full and is not rounded up.
    player->mp = 49.9f;
    frames(1);
    EXPECT_FALSE(player->isMpBox2Full) << "not yet a full bar";
    player->mp = 50;
    frames(1);
    EXPECT_TRUE(player->isMpBox2Full && fight->playerMpFull2->isVisible()) << "second charge";
    EXPECT_FLOAT_EQ(player->mp, 0);
    player->mp = 60;
    frames(1);
    EXPECT_FLOAT_EQ(player->mp, 60) << "with both charges full the energy keeps growing";
    // 60 of 50 energy is 120 percent: neither the energy nor the bar is capped at full.
    EXPECT_FLOAT_EQ(fight->playerMpBar->getPercent(), 120);

    // A spent charge disappears, and a full bar fills it again.
    player->isMpBox2Full = false;
    // Too little to fill a charge, so the frame only shows the spent one going out while the first
    // stays lit.
    player->mp = 10;
    frames(1);
    EXPECT_FALSE(fight->playerMpFull2->isVisible());
    EXPECT_TRUE(fight->playerMpFull1->isVisible());

    // The computer's side works the same way.
    fight->aiHero->mp = fight->aiHero->maxMp;
    frames(1);
    EXPECT_TRUE(fight->aiHero->isMpBox1Full && fight->aiMpFull1->isVisible());
}

// The label compares the combo with the number it last showed, not with the one before. The
// sequence 1, 0, 1, 2 brings this out: shown, hidden, still hidden because 1 was the last number
// shown, and shown again with 2.
TEST_F(Outcome, ComboLabelShowsChangesOnly) {
    FightScene* fight = startFight();
    eng::DigitLabel* label = fight->comboNumLabel;
    // Counts 30 frames as half a second and gives the label that long to pick up each new combo
    // value.
    auto halfSecond = [&] { frames(30); };
    fight->comboCount = 1;
    halfSecond();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getText(), "1");
    fight->comboCount = 0;
    halfSecond();
    EXPECT_FALSE(label->isVisible()) << "a broken combo hides the label";
    fight->comboCount = 1;
    halfSecond();
    EXPECT_FALSE(label->isVisible()) << "rebuilt to the value last shown: stays hidden";
    fight->comboCount = 2;
    halfSecond();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getText(), "2");
    // Added to the 30 frames already run since the combo became 2, so the label's brief change of
    // size has ended and its scale is back to exactly 1.
    frames(12);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f) << "the pop is over";
}

// Puts the opponent on the player's left, lets the stance run for one animation, and expects the
// player to have turned round. A guard is then given the same time and must not end by itself.
TEST_F(Outcome, PlayerReturnsToItsStanceAndTurnsTowardTheOpponent) {
    FightScene* fight = startFight();
    Hero* player = fight->playerHero;
    player->setPosition(500, -40);
    fight->aiHero->setPosition(300, -40);
    // Left set on purpose, so that the last check of this part shows the return to the stance
    // clearing it.
    player->isAtkDone = true;
    frames(kAnimationFrames + 1);
    EXPECT_FALSE(player->isFacingRight) << "turned toward the opponent on its left";
    EXPECT_FLOAT_EQ(player->getScaleX(), -1);
    // Mirroring with a scale of -1 flips the body about the node's origin, so the position moves
    // from 500 to 580, by the width of 80. Without the shift the hero would jump sideways by its
    // own width on turning.
    EXPECT_FLOAT_EQ(player->getPositionX(), 580) << "shifted by its width so the body stays";
    EXPECT_FALSE(player->isAtkDone);

    player->changeState(DEFEND);
    // Longer than one full animation, the point at which the stance above was renewed, so a guard
    // that was tied to its animation would have ended by now.
    frames(kAnimationFrames + 2);
    EXPECT_EQ(player->getState(), DEFEND) << "a guard lasts until another request";
}

}  // namespace
}  // namespace fight_test
