// The intro with the fighters frozen, the pause button dead until it has passed, pause and resume, and
// leaving the fight by the overlay's "menu" or the back key with the game state reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "FightWorld.h"
#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/core/Global.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/EndScene.h"
#include "game/fight/FightScene.h"
#include "game/fight/Pause.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"
#include "game/screens/HelloWorld.h"

namespace fight_test {
namespace {

// Runs real fights frame by frame and looks at the scene between frames, so that freezing, pausing
// and leaving are checked by what a player would meet. A fight started with its intro counts
// frames from the end of startFight, which has already stepped until the fight's own step ran; a
// quiet one skips the intro and can be paused at once. Input goes through the dispatcher as
// touches and keys, and results are read from the fighters, the scene tree, the game-wide state
// and the trace. That state outlives a scene, so tests set what they need before starting the
// fight.
class IntroPause : public FightWorld {
protected:
    // The overlay is looked up as a direct child of the fight. Null means it is not open, which
    // tests use both to prove a dead button and to see a resume through.
    static Pause* overlay(FightScene* fight) {
        for (eng::Node* child : fight->getChildren())
            if (auto* pause = dynamic_cast<Pause*>(child)) return pause;
        return nullptr;
    }
    // Checks the running scene's direct children and does not look inside a TransitionScene as
    // runningFight does, so a menu still fading in is not found through its transition.
    static bool onMainMenu() {
        eng::Scene* scene = eng::Director::instance().runningScene();
        if (!scene) return false;
        for (eng::Node* child : scene->getChildren())
            if (dynamic_cast<HelloWorld*>(child)) return true;
        return false;
    }
    // The same point tap() aims at, returned so that a test can hold it down or touch it with
    // another finger.
    static eng::Vec2 centre(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    // Text and code of the "bridge" trace lines in the order written, so that a test can check
    // which message follows which.
    std::vector<std::pair<std::string, int>> bridge() const {
        std::vector<std::pair<std::string, int>> messages;
        for (const auto& line : traceEvents("bridge")) messages.emplace_back(line["text"], line["code"]);
        return messages;
    }
};

TEST_F(IntroPause, FightersFrozenFromTheIntroUntilTheFightPicturePassed) {
    FightScene* fight = startFight(false);
    Hero* player = fight->playerHero;
    // -1 stands for not seen yet; each variable keeps the first frame in which its change shows.
    int frozeAt = -1, thawedAt = -1;
    for (int frame = 1; frame <= 180; ++frame) {
        frames(1);
        // Frozen needs all three paused together, so the thaw is counted as soon as one of them
        // runs again.
        const bool frozen = player->isPaused() && fight->aiHero->isPaused() && fight->controller->isPaused();
        if (frozen && frozeAt < 0) frozeAt = frame;
        // Without the check on frozeAt, the running frames before the freeze would count as the
        // thaw.
        if (!frozen && frozeAt >= 0 && thawedAt < 0) thawedAt = frame;
        if (frame == 45) {
            ASSERT_NE(fight->readySprite, nullptr);
            EXPECT_FLOAT_EQ(fight->readySprite->getPositionX(), 400)
                << "the ready picture holds in the middle";
            EXPECT_FALSE(fight->fightSprite->isVisible());
        }
        if (frame == 100) {
            EXPECT_EQ(fight->readySprite, nullptr) << "removed once it has passed";
            ASSERT_NE(fight->fightSprite, nullptr);
            EXPECT_TRUE(fight->fightSprite->isVisible());
        }
    }
    // 0.2 s after the set-up until 2.4 s after it (one frame either way for the frame a schedule starts).
    EXPECT_NEAR(frozeAt, 12, 1) << "the intro starts 0.2 s in";
    // 2.4 s at 60 frames a second is frame 144; 145 with a tolerance of 2 accepts 143 to 147.
    EXPECT_NEAR(thawedAt, 145, 2) << "the fight starts 2.4 s in";
    EXPECT_EQ(fight->fightSprite, nullptr);
    EXPECT_TRUE(fight->pauseButton->isEnabled());
}

// The fighters thaw 132 frames after the freeze, in the frame the "fight" picture leaves and where that frame
// steps actions: a jump begun before the freeze (its moves step before the pictures') goes on only in the
// next frame.
TEST_F(IntroPause, AJumpFromBeforeTheFreezeGoesOnInTheFrameAfterTheThaw) {
    FightScene* fight = startFight(false);
    Hero* player = fight->playerHero;
    // Begins the jump between frames, before the freeze about 12 frames in, so its move is cut off
    // halfway.
    fight->controller->TouchUp(0);
    for (int i = 0; i < 20 && !player->isPaused(); ++i) frames(1);
    ASSERT_TRUE(player->isPaused()) << "no freeze";
    const float y = player->getPositionY();
    // -40 is the height the fighters stand at, so a greater y proves the hero is in the air; a
    // jump that had already landed would make the later checks meaningless.
    ASSERT_GT(y, -40.0f) << "the jump is not under way at the freeze";
    int frozen = 0;
    // Counts the frames run until the hero is no longer paused: 2.2 s at 60 a second gives 132.
    // The cap of 200 turns a freeze that never ends into a failure instead of a hang.
    for (; frozen < 200 && player->isPaused(); ++frozen) frames(1);
    EXPECT_EQ(frozen, 132);
    EXPECT_EQ(fight->fightSprite, nullptr) << "thawed before the fight picture left";
    EXPECT_FALSE(fight->aiHero->isPaused() || fight->controller->isPaused());
    // No frame has run since the loop ended, so this is still the position of the thaw's own
    // frame.
    EXPECT_FLOAT_EQ(player->getPositionY(), y) << "the jump went on in the thaw's frame";
    frames(1);
    EXPECT_NE(player->getPositionY(), y) << "the jump did not go on after the thaw";
}

TEST_F(IntroPause, PauseButtonIsDeadDuringTheFirstTwoPointFourSeconds) {
    FightScene* fight = startFight(false);
    frames(60);
    tap(fight->pauseButton);
    EXPECT_EQ(overlay(fight), nullptr) << "pressed during the intro";
    // The first tap ran two frames itself, so 62 have passed; 76 more make 138, which is 2.3 s.
    // The second tap then takes frames 139 and 140, still short of the 144 that 2.4 s last.
    frames(140 - 62 - 2);
    tap(fight->pauseButton);
    EXPECT_EQ(overlay(fight), nullptr) << "pressed at 2.3 s";
    frames(20);
    tap(fight->pauseButton);
    ASSERT_NE(overlay(fight), nullptr) << "pressed after the intro";
    EXPECT_TRUE(fight->playerHero->isPaused() && fight->aiHero->isPaused() && fight->controller->isPaused());
    EXPECT_EQ(screens().back(), "Pause");
}

TEST_F(IntroPause, BackKeyDuringTheIntroLeavesAtOnceWithNobodyMoved) {
    FightScene* fight = startFight(false);
    // Well past the freeze at about frame 12, so the positions below are those of frozen fighters.
    frames(30);
    const eng::Vec2 player = fight->playerHero->getPosition();
    const eng::Vec2 ai = fight->aiHero->getPosition();
    EXPECT_EQ(player, eng::Vec2(50, -40));
    EXPECT_EQ(ai, eng::Vec2(760, -40)) << "the computer waits out its opening pause, then the intro froze it";
    backKey();
    EXPECT_TRUE(onMainMenu());
    EXPECT_EQ(screens().back(), "HelloWorld");
}

TEST_F(IntroPause, PauseAndResumeContinueAKnockBack) {
    FightScene* fight = startFight();
    faceOff(fight);
    Hero* ai = fight->aiHero;
    const float x = ai->getPositionX();
    fight->playerHero->changeState(KICK);  // lands: a 60-point push over 0.3 s
    // The push lasts 18 frames (0.3 s), so after six it is under way but not finished, as the two
    // asserts confirm.
    frames(6);
    const float part = ai->getPositionX() - x;
    ASSERT_GT(part, 0);
    ASSERT_LT(part, 60);

    tap(fight->pauseButton);
    Pause* pause = overlay(fight);
    ASSERT_NE(pause, nullptr);
    // Read again after the tap, because the tap runs two frames in which the push can still move
    // the fighter.
    const float atPause = ai->getPositionX();
    frames(60);
    EXPECT_FLOAT_EQ(ai->getPositionX(), atPause) << "the push stops while paused";

    tap(pause->rootWidget->findWidget("resume"));
    EXPECT_EQ(overlay(fight), nullptr);
    EXPECT_FALSE(fight->aiHero->isPaused() || fight->playerHero->isPaused() || fight->controller->isPaused());
    frames(30);
    // Measured from the position before the kick, so the parts before and after the pause must add
    // up to the whole push, with nothing lost or repeated.
    EXPECT_FLOAT_EQ(ai->getPositionX() - x, 60) << "the push ends where it would have";

    const auto messages = bridge();
    const auto enter =
        std::find(messages.begin(), messages.end(), std::make_pair(std::string("Enter PauseScene"), 5));
    ASSERT_NE(enter, messages.end());
    // Guards the read of the next message, which must follow the pause directly.
    ASSERT_NE(enter + 1, messages.end());
    EXPECT_EQ(*(enter + 1), std::make_pair(std::string("Game Resume"), 6));
}

TEST_F(IntroPause, APadFingerLiftedOrCancelledWhileFrozenEndsItsWalkOnResume) {
    struct LostCase {
        const char* what;
        bool duringIntro;  // else under the pause overlay
        bool cancelled;    // else lifted
    };
    const LostCase cases[] = {
        {"lifted under the pause overlay", false, false},
        {"cancelled under the pause overlay", false, true},
        {"lifted during the intro", true, false},
    };
    for (const LostCase& c : cases) {
        // The intro case needs the intro kept; the overlay cases need it dropped so that the pause
        // button works at once.
        FightScene* fight = startFight(!c.duringIntro);
        Hero* player = fight->playerHero;
        player->setPositionX(300);
        const eng::Vec2 pad = centre(findNode(fight->controller, "right"));
        auto& input = eng::InputDispatcher::instance();
        // The buttons are pressed with a second finger, the pad's stays down.
        auto tapWithSecondFinger = [&](eng::Node* button) {
            // tap() would use finger 0, which is the one holding the pad, so the button gets
            // finger 1.
            input.touchBegan(1, centre(button));
            frames(1);
            input.touchEnded(1, centre(button));
            frames(1);
        };
        input.touchBegan(0, pad);
        frames(2);
        ASSERT_EQ(player->getState(), WALK) << c.what << ": the held pad walks";

        if (c.duringIntro) {
            // With the two frames of walking this makes 22, past the freeze at about frame 12.
            frames(20);
            ASSERT_TRUE(fight->controller->isPaused()) << "the intro has frozen the fight";
        } else {
            tapWithSecondFinger(fight->pauseButton);
            ASSERT_NE(overlay(fight), nullptr);
        }
        // The finger leaves while the controller is paused, which is the event that must not get
        // lost.
        if (c.cancelled)
            input.touchCancelled(0, pad);
        else
            input.touchEnded(0, pad);
        frames(1);
        if (c.duringIntro)
            frames(150);
        else
            tapWithSecondFinger(overlay(fight)->rootWidget->findWidget("resume"));
        ASSERT_FALSE(fight->controller->isPaused()) << c.what << ": the fight runs again";
        // Gives the resumed fight one frame to end the walk before the standing position is taken.
        frames(1);
        const float x = player->getPositionX();
        frames(30);
        EXPECT_FLOAT_EQ(player->getPositionX(), x) << c.what << ": the hero should stand, not walk on";
        EXPECT_NE(player->getState(), WALK) << c.what;
        // The dispatcher is shared by the cases of this loop, so a finger left down would reach
        // into the next one.
        EXPECT_EQ(input.touchesDown(), 0u);
    }
}

TEST_F(IntroPause, LeavingAChallengeByMenuResetsTheFightState) {
    Global* g = Global::init();
    g->isChallengeMode = true;
    g->challengeLevel = 2;
    // Differing values, so that a cleared or shuffled slot shows in the comparison after leaving.
    const int32_t opponents[5] = {-1, 4, 8, 11, -1};
    std::copy(opponents, opponents + 5, g->challengeOpponents);
    g->challengeTeam[0] = 1;
    g->challengeTeam[1] = 3;
    g->challengeTeam[2] = 5;
    g->playerRemainingHp = 40;
    g->aiRemainingMp = 12;
    FightScene* fight = startFight();
    // A static member, so it outlives the scene and would reach the next fight if leaving did not
    // clear it.
    FightScene::maxComboNum = 7;
    tap(fight->pauseButton);
    Pause* pause = overlay(fight);
    ASSERT_NE(pause, nullptr);
    FightScene::isPlayerLeftCollision = true;
    // Drops the earlier calls, so a stopAllEffects found below comes from leaving.
    clearSounds();
    tap(pause->rootWidget->findWidget("menu"));
    frames(1);

    EXPECT_TRUE(onMainMenu());
    const auto ops = audioOps();
    EXPECT_NE(std::find(ops.begin(), ops.end(), "stopAllEffects"), ops.end()) << "effects stopped";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g->challengeTeam[i], -1) << "team slot " << i;
    EXPECT_FALSE(g->isChallengeMode);
    EXPECT_EQ(g->challengeLevel, 2) << "the level stays";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g->challengeOpponents[i], opponents[i]) << "opponent slot " << i;
    // -1 means that no health or magic is carried into a next fight.
    EXPECT_EQ(g->playerRemainingHp, -1.0f);
    EXPECT_EQ(g->aiRemainingMp, -1.0f);
    EXPECT_FLOAT_EQ(FightScene::maxComboNum, 0) << "a later fight reports its own best combo";
    EXPECT_FALSE(FightScene::isPlayerLeftCollision || FightScene::isPlayerRightCollision);
}

TEST_F(IntroPause, BackKeyOverTheResultLeavesWithTheSameResets) {
    Global* g = Global::init();
    g->isChallengeMode = true;
    g->challengeOpponents[0] = 0;
    g->challengeOpponents[1] = 6;
    g->challengeTeam[0] = 2;
    g->challengeTeam[1] = 4;
    FightScene* fight = startFight();
    fight->aiHero->hp = 0;
    // 42 frames (0.7 s) for the fight to notice the defeat and carry the health over.
    frames(42);
    // Without this the check for -1 at the end could pass although nothing was ever reset.
    ASSERT_NE(g->playerRemainingHp, -1.0f) << "the won fight carried the health";
    backKey();
    EXPECT_TRUE(onMainMenu());
    EXPECT_EQ(g->challengeTeam[0], -1);
    EXPECT_FALSE(g->isChallengeMode);
    EXPECT_EQ(g->playerRemainingHp, -1.0f);
}

TEST_F(IntroPause, BackKeyOnLevelClearKeepsThePassAsContinueDoes) {
    // The level's last opponent is beaten; "continue" and the back key must leave the same progress,
    // in memory and on disk, and differ only in where they lead.
    struct Progress {
        int level = 0, savedLevel = 0;
        size_t saves = 0;
        std::vector<bool> locks, savedLocks;
        // Compares every field, so one check covers the level and locks in memory, the same on
        // disk, and the number of saves.
        bool operator==(const Progress&) const = default;
    };
    auto locksOf = [](const Global& g) {
        return std::vector<bool>{g.heroLock2,  g.heroLock4,  g.heroLock9,
                                 g.heroLock10, g.heroLock11, g.heroLock12};
    };
    // The opponent slot that ends each level, indexed by level - 1: level 1 ends with slot 2,
    // level 4 with slot 0.
    constexpr int kLastSlot[] = {2, 3, 4, 0};
    for (int level = 1; level <= 4; ++level) {
        Progress after[2];
        // The flag doubles as the index: after[0] is the outcome of "continue", after[1] that of
        // the back key.
        for (const bool back : {false, true}) {
            Global* g = Global::init();
            g->heroLock2 = g->heroLock4 = g->heroLock9 = g->heroLock10 = g->heroLock11 = g->heroLock12 = true;
            g->isChallengeMode = true;
            g->challengeLevel = level;
            // Puts the starting level and locks on disk too, so the second run does not begin with
            // what the first one saved.
            g->saveData();
            // With the other slots empty the one opponent is the last, so beating it clears the
            // level; the mode check below confirms it.
            for (int32_t& slot : g->challengeOpponents) slot = -1;
            g->challengeOpponents[kLastSlot[level - 1]] = 6;
            g->challengeTeam[0] = 2;
            FightScene* fight = startFight();
            fight->aiHero->hp = 0;
            frames(42);
            EndScene* result = nullptr;
            for (eng::Node* child : fight->getChildren())
                if (auto* end = dynamic_cast<EndScene*>(child)) result = end;
            ASSERT_NE(result, nullptr);
            ASSERT_EQ(result->mode, CHALLENGE_PASS) << "level " << level;
            // From here the trace holds just what leaving writes, so saves made while setting up
            // are not counted.
            clearTrace();
            if (back)
                backKey();
            else
                tap(result->rootWidget->findWidget("continue"));
            frames(2);
            EXPECT_EQ(screens().back(), back ? "HelloWorld" : "ChallengeSelectScene") << "level " << level;
            // A separate object filled from disk, so it shows what was really saved and not what
            // the running game holds.
            Global saved;
            saved.loadData();
            after[back] = {g->challengeLevel, saved.challengeLevel, traceEvents("save").size(), locksOf(*g),
                           locksOf(saved)};
        }
        // Checked by number as well, since the comparison alone would also pass if both ways saved
        // twice or not at all.
        EXPECT_EQ(after[1].saves, 1u) << "the back key on level " << level << " clear should save once";
        EXPECT_TRUE(after[1] == after[0])
            << "level " << level << ": the back key left level " << after[1].level << " (saved "
            << after[1].savedLevel << "), continue level " << after[0].level << " (saved "
            << after[0].savedLevel << ")";
    }
}

TEST_F(IntroPause, OtherKeysAreIgnored) {
    startFight();
    eng::InputDispatcher::instance().key(eng::KeyCode::ENTER, true);
    frames(1);
    eng::InputDispatcher::instance().key(eng::KeyCode::ENTER, false);
    frames(2);
    // runningFight looks at a transition's incoming scene, so a change to another screen that had
    // merely begun would fail here too.
    EXPECT_NE(runningFight(), nullptr);
}

}  // namespace
}  // namespace fight_test
