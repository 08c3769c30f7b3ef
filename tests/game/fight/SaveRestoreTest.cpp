// Saving and restoring a whole fight: a fight brought back to frame 1,000 and played again with the same
// input reaches frame 2,000 in the same state, whatever ran in between, a skeleton saved mid-blend shows the
// same poses again; before its intro has ended and after its result there is nothing to save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HerosAnim.h"
#include "game/rules/FightState.h"
#include "game/rules/FightStateCompare.h"
#include "game/rules/Input.h"
#include "tests/game/fight/FightWorld.h"

namespace {

using fight_test::FightWorld;
using input::Kind;
using input::Zone;

class SaveRestoreTest : public FightWorld {
protected:
    // The player's input of fight frame f: walks, jumps, slides, guards and strikes, often enough that
    // moves are under way at any frame.
    static void inputFor(FightScene* fight, int64_t f) {
        ControllerScene* pad = fight->controller;
        auto event = [pad](Kind kind, uint8_t arg = 0) { pad->applyEvent({kind, arg}); };
        switch (f % 97) {
            case 0:
                event(Kind::Tap, uint8_t(input::TapSide::Right));
                event(Kind::PadDown, uint8_t(Zone::Right) | input::kGrabbed);
                break;
            case 20:
                event(Kind::PadMoved, uint8_t(Zone::RightUp));
                break;
            case 35:
                event(Kind::PadMoved, uint8_t(Zone::LeftDown));
                break;
            case 50:
                event(Kind::PadUp);
                break;
            case 55:
                event(Kind::Press, uint8_t(input::Button::Light));
                break;
            case 66:
                event(Kind::Press, uint8_t(input::Button::Kick));
                break;
            case 77:
                event(Kind::Press, uint8_t(input::Button::Defend));
                break;
            case 88:
                event(Kind::Tap, uint8_t(input::TapSide::Left));
                event(Kind::PadDown, uint8_t(Zone::Left) | input::kGrabbed);
                break;
            case 93:
                event(Kind::PadUp);
                break;
            default:
                break;
        }
    }

    // The HUD the state's hash leaves out, and what the screen shows of it, as one hash.
    static uint64_t hudHash(const FightScene* fight) {
        const HudState& hud = fight->fightState.hud;
        const eng::Node* shown[5] = {fight->playerMpFull1, fight->playerMpFull2, fight->aiMpFull1,
                                     fight->aiMpFull2, fight->comboNumLabel};
        uint64_t hash = 0;
        for (int i = 0; i < 5; ++i) {
            hash = combineHashes(hash, i < 4 ? hud.chargeShown[i] : hud.comboShown);
            hash = combineHashes(hash, shown[i]->isVisible());
        }
        return hash;
    }

    // Plays the fight up to fight frame `until`; the state's hash and the HUD's after every frame.
    static std::vector<uint64_t> playTo(FightScene* fight, int64_t until) {
        std::vector<uint64_t> hashes;
        while (fight->fightState.frame < until) {
            inputFor(fight, fight->fightState.frame + 1);
            fight->stepFrames(1);
            fight->captureState();
            hashes.push_back(combineHashes(hashFightState(fight->fightState), hudHash(fight)));
        }
        return hashes;
    }

    // The fight's own timers and the fighters', their frames counted from the scheduler's (a restore moves
    // them on), as one hash.
    static uint64_t timersHash(const FightScene* fight) {
        const int64_t now = static_cast<int64_t>(eng::Scheduler::instance().frameCount());
        const FightTimers& t = fight->fightState.timers;
        uint64_t hash = 0;
        for (int64_t v : {int64_t(t.inputs), int64_t(t.playerStep), int64_t(t.opponentStep),
                          int64_t(t.fightStep), int64_t(t.overlap), int64_t(t.comboCountdown),
                          int64_t(t.freezeCountdown), int64_t(t.introFrames), int64_t(t.runnerCount)})
            hash = combineHashes(hash, uint64_t(v));
        for (int32_t i = 0; i < t.runnerCount; ++i) {
            hash = combineHashes(hash, uint64_t(t.runners[i]));
            hash = combineHashes(hash, uint64_t(t.runnerFirstFrame[i] - now));
        }
        for (const FighterSchedules* store :
             {&fight->fightState.player.schedules, &fight->fightState.ai.schedules})
            for (int32_t i = 0; i < store->count; ++i) {
                const FighterSchedule& e = store->entries[i];
                for (int64_t v :
                     {int64_t(e.key), int64_t(e.countdown), int64_t(e.intervalFrames), e.firstFrame - now})
                    hash = combineHashes(hash, uint64_t(v));
            }
        return hash;
    }

    FightScene* longFight() {
        FightScene* fight = startFight(false);
        // Neither side can lose before frame 2,000.
        for (Hero* hero : {fight->playerHero, fight->opponentHero}) hero->hp = hero->maxHp = 1e6f;
        return fight;
    }
};

TEST_F(SaveRestoreTest, AFightBroughtBackToFrame1000PlaysOnToTheSameFrame2000) {
    FightScene* fight = longFight();
    ASSERT_NE(fight, nullptr);
    FightSnapshot early;
    EXPECT_FALSE(fight->save(early)) << "saved during the intro";

    playTo(fight, 1000);
    FightSnapshot atThousand;
    ASSERT_TRUE(fight->save(atThousand));
    const std::vector<uint64_t> first = playTo(fight, 2000);

    // Twice, from the same save: a restore leaves the save as it was.
    for (int round = 0; round < 2; ++round) {
        fight->restore(atThousand);
        ASSERT_EQ(fight->fightState.frame, 1000);
        const std::vector<uint64_t> again = playTo(fight, 2000);
        ASSERT_EQ(again.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i)
            ASSERT_EQ(again[i], first[i])
                << "round " << round << ": the state differs from frame " << 1001 + i;
    }
}

// Field by field, not only by the hash: brought back to frame 1,000, the fight plays every frame to 2,000
// in the same whole state (moves, timers, skeletons' playback, HUD and pad's touch included), its frame
// numbers counted that much later in the engine's loops.
TEST_F(SaveRestoreTest, AFightBroughtBackPlaysEveryFieldAgain) {
    FightScene* fight = longFight();
    ASSERT_NE(fight, nullptr);
    playTo(fight, 1000);
    FightSnapshot atThousand;
    ASSERT_TRUE(fight->save(atThousand));
    std::vector<FightState> first;
    while (fight->fightState.frame < 2000) {
        playTo(fight, fight->fightState.frame + 1);
        first.push_back(fight->fightState);
    }
    fight->restore(atThousand);
    const FrameShift shift{
        static_cast<int64_t>(eng::Scheduler::instance().currentFrame() - atThousand.schedulerFrame),
        static_cast<int64_t>(eng::ActionManager::instance().currentFrame() - atThousand.actionFrame)};
    ASSERT_GT(shift.scheduler, 0);
    for (const FightState& expected : first) {
        playTo(fight, fight->fightState.frame + 1);
        const std::string difference = firstDifference(expected, fight->fightState, shift);
        ASSERT_EQ(difference, "") << "frame " << expected.frame;
    }
}

// The charge pictures and the combo label come back with the fight: saved at frame 1,000 and played on
// until the HUD shows something else, the restore shows it as it was, and the fight plays on the same.
TEST_F(SaveRestoreTest, TheHudComesBackWithTheFight) {
    FightScene* fight = longFight();
    ASSERT_NE(fight, nullptr);
    playTo(fight, 1000);
    FightSnapshot atThousand;
    ASSERT_TRUE(fight->save(atThousand));
    const uint64_t saved = hudHash(fight);
    std::vector<uint64_t> first;
    while (hudHash(fight) == saved && fight->fightState.frame < 3000)
        first.push_back(playTo(fight, fight->fightState.frame + 1).front());
    ASSERT_NE(hudHash(fight), saved) << "the HUD never changed after frame 1,000";
    const int64_t changed = fight->fightState.frame;

    fight->restore(atThousand);
    EXPECT_EQ(hudHash(fight), saved);
    EXPECT_EQ(playTo(fight, changed), first);
}

// The controller keeps its values in the fight's state, so a restore brings them back with it, the pad's
// touch (which the hash leaves out) included.
TEST_F(SaveRestoreTest, TheControllersValuesComeBackWithTheFight) {
    FightScene* fight = longFight();
    ASSERT_NE(fight, nullptr);
    playTo(fight, 1000);  // the pad held to the right since frame 970, grabbed
    ControllerScene* pad = fight->controller;
    pad->isPadTouched = true;  // as a finger on the pad leaves it
    EXPECT_TRUE(fight->fightState.controller.isPadTouched) << "the controller's value is not the state's";
    ASSERT_TRUE(pad->isStickActive);
    FightSnapshot atThousand;
    ASSERT_TRUE(fight->save(atThousand));
    playTo(fight, 1040);  // lifted at frame 1,020
    ASSERT_FALSE(pad->isPadTouched || pad->isStickActive);

    fight->restore(atThousand);
    EXPECT_TRUE(pad->isPadTouched);
    EXPECT_TRUE(pad->isStickActive);
}

// Saved in the frame before the combo label's next look, with the pad's and the computer's timers both
// running, the fight comes back with every timer's count and their order, and runs them as the first time.
TEST_F(SaveRestoreTest, TheTimersComeBackWithTheirCountsAndTheirOrder) {
    FightScene* fight = longFight();
    ASSERT_NE(fight, nullptr);
    auto due = [fight] {
        const FightTimers& t = fight->fightState.timers;
        return t.comboCountdown == 1 && t.runnerCount >= 2;
    };
    while (!due() && fight->fightState.frame < 3000) playTo(fight, fight->fightState.frame + 1);
    ASSERT_TRUE(due()) << "the pad's and the computer's timers never ran together before a look of the label";
    FightSnapshot saved;
    ASSERT_TRUE(fight->save(saved));
    const int64_t from = fight->fightState.frame;
    auto run = [&] {
        std::vector<uint64_t> hashes;
        for (int64_t f = from + 1; f <= from + 100; ++f)
            hashes.push_back(combineHashes(playTo(fight, f).front(), timersHash(fight)));
        return hashes;
    };
    const std::vector<uint64_t> first = run();
    fight->restore(saved);
    const std::vector<uint64_t> again = run();
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(again[i], first[i]) << "the timers differ from frame " << from + 1 + int64_t(i);
}

// A skeleton saved halfway through a blend comes back with the state and shows the same poses as from the
// save: the state holds its playback, the snapshot nothing of its own.
TEST_F(SaveRestoreTest, ASkeletonMidBlendComesBackWithTheState) {
    FightScene* fight = longFight();
    ASSERT_NE(fight, nullptr);
    HerosAnim* body = fight->playerHero->herosAnim;
    playTo(fight, 300);
    auto midBlend = [body] {
        const eng::SkeletonPlayback& p = body->playback();
        return p.animation >= 0 && p.elapsed > 0 && p.elapsed < p.blend;
    };
    // The test heroes' animations do not blend: the one under way starts again with a long blend, as a
    // hero's file may ask, until a save finds it blending.
    for (int tries = 0; tries < 50 && !midBlend(); ++tries) {
        body->play(body->currentAnimationName(), 12);
        playTo(fight, fight->fightState.frame + 3);
    }
    ASSERT_TRUE(midBlend()) << "the player's skeleton never blended";
    FightSnapshot saved;
    ASSERT_TRUE(fight->save(saved));
    // The skeleton plays the state's playback in place: no capture is needed for the state to hold it.
    EXPECT_EQ(static_cast<const void*>(&body->playback()), fight->fightState.player.pose.data());
    EXPECT_EQ(saved.state.player.posePlayback().elapsed, body->playback().elapsed);
    EXPECT_EQ(saved.state.player.posePlayback().blend, body->playback().blend);

    auto poses = [&] {
        std::vector<float> seen;
        for (int f = 0; f < 20; ++f) {
            playTo(fight, fight->fightState.frame + 1);
            for (HerosAnim* anim : {body, fight->opponentHero->herosAnim})
                for (size_t b = 0; b < anim->data()->bones.size(); ++b) {
                    const eng::BoneState& bone = anim->boneState(static_cast<int>(b));
                    seen.insert(seen.end(), {bone.x, bone.y, bone.rotation, bone.scaleX, bone.opacity});
                }
        }
        return seen;
    };
    const std::vector<float> first = poses();
    fight->restore(saved);
    EXPECT_TRUE(midBlend()) << "the restore did not bring the blend back";
    EXPECT_EQ(poses(), first);
}

TEST_F(SaveRestoreTest, NothingToSaveOnceTheResultShows) {
    FightScene* fight = startFight(false);
    ASSERT_NE(fight, nullptr);
    playTo(fight, 200);
    FightSnapshot saved;
    ASSERT_TRUE(fight->save(saved));
    fight->opponentHero->hp = 0;
    for (int i = 0; i < 60 && !fight->isResultShown; ++i) fight->stepFrames(1);
    ASSERT_TRUE(fight->isResultShown);
    EXPECT_FALSE(fight->save(saved));
}

}  // namespace
