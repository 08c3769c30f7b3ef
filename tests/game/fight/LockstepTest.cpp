// The fight's whole frame as one pure step, frame by frame against the running fight: from the first frame
// a fight can be saved on, each frame's step on a copy of the frame before, with that frame's two input
// words, reaches the running fight's whole state field by field (moves, timers, pose and HUD included).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Widget.h"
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

    // Every frame's step from the frame before; the first differing frame and field, or "". `last` gets
    // the last step's events.
    static std::string lockstep(const Run& run, fightstep::StepEvents* last = nullptr) {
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
            if (last) *last = events;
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

// A fight played to its result, the step through the frame that shows it.
TEST_F(LockstepTest, AFightToItsResult) {
    FightScene* fight = startFight(false);
    ASSERT_NE(fight, nullptr);
    fight->opponentHero->hp = 30;
    const Run run = play(fight, 6000, player);
    ASSERT_TRUE(run.states.back().isResultShown) << "no result by frame 6,000";
    fightstep::StepEvents last;
    EXPECT_EQ(lockstep(run, &last), "");
    // The frame of the result says so, and its final hash is the one the fight traced.
    const std::vector<nlohmann::json> hashes = traceEvents("hash");
    ASSERT_FALSE(hashes.empty());
    bool result = false, finalHash = false;
    for (const fightstep::StepEvent& e : last.events) {
        result = result || e.kind == fightstep::StepEvent::Result;
        if (e.kind != fightstep::StepEvent::Hash || !e.final) continue;
        char text[17];
        formatHash(e.hash, text);
        EXPECT_EQ(hashes.back()["value"], text);
        finalHash = true;
    }
    EXPECT_TRUE(result && finalHash);
}

// The pause overlay opened and closed again, with the pad held through it and let go while it shows.
TEST_F(LockstepTest, APauseOpenedAndClosed) {
    FightScene* fight = startFight(false);
    ASSERT_NE(fight, nullptr);
    for (Hero* hero : {fight->playerHero, fight->opponentHero}) hero->hp = hero->maxHp = 1e6f;
    const Run run = play(fight, 1200, [](FightScene* f, int64_t k, input::Frame& word) {
        if (k % 300 == 30) f->PauseGame(nullptr, eng::TouchEventType::Ended);
        if (k % 300 == 90) f->resumeFromPause();
        player(f, k, word);
    });
    int paused = 0;
    for (const FightState& s : run.states) paused += s.paused.fighter[0] && s.controller.paused;
    EXPECT_GE(paused, 3 * 60) << "the pauses did not hold the fight";
    EXPECT_EQ(lockstep(run), "");
}

// Two people: player 2's events come through the fight's own input phase.
TEST_F(LockstepTest, AVersusFightWithPlayerTwosEvents) {
    versus::current().active = true;
    versus::current().heroes[0] = 0;
    versus::current().heroes[1] = 1;
    FightScene* fight = startFight(false);
    ASSERT_NE(fight, nullptr);
    ASSERT_NE(fight->controller2, nullptr);
    for (Hero* hero : {fight->playerHero, fight->opponentHero}) hero->hp = hero->maxHp = 1e6f;
    const Run run = play(fight, 1500, [](FightScene* f, int64_t k, input::Frame& word) {
        player(f, k, word);
        switch ((k + 40) % 89) {
            case 0:
                versus::push(Kind::PadDown, uint8_t(Zone::Left) | input::kGrabbed);
                break;
            case 25:
                versus::push(Kind::PadMoved, uint8_t(Zone::LeftUp));
                break;
            case 40:
                versus::push(Kind::PadUp);
                break;
            case 50:
                versus::push(Kind::Press, uint8_t(input::Button::Heavy));
                break;
            case 70:
                versus::push(Kind::Press, uint8_t(input::Button::Defend));
                break;
            default:
                break;
        }
    });
    versus::reset();
    int heavy = 0;
    for (const FightState& s : run.states) heavy += s.ai.state == HEAVY_ATTACK;
    EXPECT_GT(heavy, 0) << "player 2's events did not reach its fighter";
    EXPECT_EQ(lockstep(run), "");
}

}  // namespace
