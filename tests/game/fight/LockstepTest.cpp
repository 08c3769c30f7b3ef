// The fight's whole frame as one pure step, frame by frame against the running fight: from the first frame
// a fight can be saved on, each frame's step on a copy of the frame before, with that frame's two input
// words, reaches the running fight's whole state field by field (moves, timers, pose and HUD included).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/scheduler/Scheduler.h"
#include "game/core/Versus.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/FightScene.h"
#include "game/fight/FightSnapshot.h"
#include "game/fighters/FightDataBuilder.h"
#include "game/fighters/Hero.h"
#include "game/replay/Replay.h"
#include "game/rules/FightState.h"
#include "game/rules/FightStateCompare.h"
#include "game/rules/FightStep.h"
#include "game/rules/Input.h"
#include "tests/game/fight/FightWorld.h"

namespace {

using fight_test::FightWorld;
using input::Kind;
using input::Zone;

// What each frame's input does before the frame: events to player 1's controller (noted in `word`), or
// anything else a player does between frames.
using Input = std::function<void(FightScene*, int64_t frame, input::Frame& word)>;

class LockstepTest : public FightWorld {
protected:
    struct Run {
        std::vector<FightState> states;  // after each frame, from the first that can be saved
        std::vector<input::Frame> player1;
        std::unique_ptr<FighterSkeletons> skeletons;
        fightstep::FightData data;
        replay::Replay recording;
    };

    static void press(FightScene* fight, input::Frame& word, Kind kind, uint8_t arg = 0) {
        fight->controller->applyEvent({kind, arg});
        word.push(kind, arg);
    }

    // Walks, jumps, slides, guards and strikes, often enough that moves and timers are under way at any
    // frame; the special armed now and then.
    static void player(FightScene* fight, int64_t f, input::Frame& word) {
        if (fight->controller->isPaused()) return;
        switch (f % 97) {
            case 0:
                press(fight, word, Kind::Tap, uint8_t(input::TapSide::Right));
                press(fight, word, Kind::PadDown, uint8_t(Zone::Right) | input::kGrabbed);
                break;
            case 20:
                press(fight, word, Kind::PadMoved, uint8_t(Zone::RightUp));
                break;
            case 35:
                press(fight, word, Kind::PadMoved, uint8_t(Zone::LeftDown));
                break;
            case 50:
                press(fight, word, Kind::PadUp);
                break;
            case 55:
                press(fight, word, Kind::Press, uint8_t(input::Button::Light));
                break;
            case 66:
                press(fight, word, Kind::Press, uint8_t(input::Button::Kick));
                break;
            case 77:
                press(fight, word, Kind::Press, uint8_t(input::Button::Defend));
                break;
            case 88:
                press(fight, word, Kind::Tap, uint8_t(input::TapSide::Left));
                press(fight, word, Kind::PadDown, uint8_t(Zone::Left) | input::kGrabbed);
                break;
            case 93:
                press(fight, word, Kind::PadUp);
                break;
            default:
                break;
        }
    }

    // Plays `fight` to fight frame `until` or its result, keeping every frame's state from the first that
    // can be saved on.
    Run play(FightScene* fight, int64_t until, const Input& input) {
        Run run;
        FightSnapshot snapshot;
        for (int i = 0; i < 600 && !fight->save(snapshot); ++i) frames(1);
        EXPECT_TRUE(fight->save(snapshot)) << "the intro never ended";
        run.skeletons = std::make_unique<FighterSkeletons>(*fight->playerHero, *fight->opponentHero);
        run.skeletons->fill(run.data);
        run.data.versus = fight->controller2 != nullptr;
        run.data.playerTouches = false;  // its events go to the controller straight
        const int64_t frame = fight->fightState.frame;
        run.data.schedulerFrame0 = static_cast<int64_t>(eng::Scheduler::instance().frameCount()) - frame;
        run.data.actionFrame0 = static_cast<int64_t>(eng::ActionManager::instance().frameCount()) - frame;
        fight->captureState();
        run.states.push_back(fight->fightState);
        while (fight->fightState.frame < until && !fight->fightState.isResultShown) {
            input::Frame word;
            input(fight, fight->fightState.frame + 1, word);
            frames(1);
            fight->captureState();
            run.states.push_back(fight->fightState);
            run.player1.push_back(word);
        }
        run.recording = fight->recording();
        return run;
    }

    // Every frame's step from the frame before; the first differing frame and field, or "".
    static std::string lockstep(const Run& run) {
        for (size_t i = 1; i < run.states.size(); ++i) {
            FightState state = run.states[i - 1];
            const auto k = static_cast<size_t>(state.frame + 1);
            input::Frame p1 = run.player1[i - 1];
            input::Frame p2;
            if (k < run.recording.frames.size()) {
                p1.flags = input::Frame::unpack(run.recording.frames[k].p1).flags;
                p2 = input::Frame::unpack(run.recording.frames[k].p2);
            }
            fightstep::StepEvents events;
            fightstep::step(state, run.data, p1, p2, events);
            const std::string difference = firstDifference(run.states[i], state);
            if (!difference.empty())
                return "fight frame " + std::to_string(run.states[i].frame) + ": real vs step " + difference;
        }
        return "";
    }
};

TEST_F(LockstepTest, APlayerAgainstTheComputerForTwoThousandFrames) {
    FightScene* fight = startFight(false);
    ASSERT_NE(fight, nullptr);
    for (Hero* hero : {fight->playerHero, fight->opponentHero}) hero->hp = hero->maxHp = 1e6f;
    const Run run = play(fight, 2000, player);
    ASSERT_GT(run.states.size(), 1500u);
    EXPECT_EQ(lockstep(run), "");
}

}  // namespace
