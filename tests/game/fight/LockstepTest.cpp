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
#include "engine/app/DesktopInput.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Widget.h"
#include "game/app/ControlsFile.h"
#include "game/app/DemoPilot.h"
#include "game/app/DesktopControls.h"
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
        // Player 1's events are the fight's journal's (its touches), not the input's own notes.
        bool journaled = false;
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
    Run play(FightScene* fight, int64_t until, const Input& input, bool touches = false) {
        Run run;
        run.journaled = touches;
        FightSnapshot snapshot;
        for (int i = 0; i < 600 && !fight->save(snapshot); ++i) {
            input::Frame ignored;
            input(fight, -1, ignored);
            frames(1);
        }
        EXPECT_TRUE(fight->save(snapshot)) << "the intro never ended";
        run.skeletons = std::make_unique<FighterSkeletons>(*fight->playerHero, *fight->opponentHero);
        run.skeletons->fill(run.data);
        run.data.versus = fight->controller2 != nullptr;
        // Events given to the controller straight hold no pad; touches do.
        run.data.playerTouches = touches;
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
                const input::Frame journal = input::Frame::unpack(run.recording.frames[k].p1);
                if (run.journaled)
                    p1 = journal;
                else
                    p1.flags = journal.flags;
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

// The demo's pilot plays fight after fight against the computer through the controller's touches (its
// decisions seeded by two clocks), each fight to its result or the pilot's limit.
TEST_F(LockstepTest, TheDemoPilotFightAfterFight) {
    for (uint32_t seed : {1767225600u, 1700000123u}) {
        eng::DesktopInput input;
        DesktopControls::install(input, ControlsFile::defaults());
        DemoPilot pilot(input, seed);
        input.setPhaseHook([&pilot] { pilot.step(); });
        const auto hand = [&input](FightScene*, int64_t, input::Frame&) { input.update(true); };
        startFight(false);
        int fights = 0;
        const FightScene* last = nullptr;
        int64_t lastFrame = 0;
        for (int frame = 0; fights < 3 && frame < 40000; ++frame) {
            FightScene* fight = runningFight();
            // Between fights (a result, the pilot leaving one at its limit, the screens before the next).
            if (!fight || fight->isResultShown || (fight == last && fight->fightState.frame >= lastFrame)) {
                input.update(true);
                frames(1);
                continue;
            }
            // The pilot leaves a fight without a result after its limit of play: it is stepped until then
            // (on the fixture heroes the pilot's fights last that long).
            const Run run = play(fight, DemoPilot::kFightLimitFrames, hand, true);
            last = fight;
            lastFrame = run.states.back().frame;
            ++fights;
            ASSERT_GT(run.states.size(), 100u);
            EXPECT_EQ(lockstep(run), "") << "seed " << seed << ", fight " << fights;
        }
        EXPECT_EQ(fights, 3) << "seed " << seed;
        input.setPhaseHook(nullptr);
        input.clearBindings();
    }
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
