// The field-by-field comparison of two fight states names the first field that differs, down to a move's
// leg, a timer's count, a pose's blend and the HUD, and leaves out only what no rule reads.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/rules/FightStateCompare.h"

namespace {

// A fight under way: a move and a timer each side, a pose mid-blend, a charge shown.
FightState underWay() {
    FightState s;
    s.player.id = 2;
    s.player.x = 300;
    s.player.moves.add(FighterMove::chain(0.4f, 0, 150, FighterMove::JumpEnd));
    s.player.schedules.start(3, 1, 120);
    PosePlayback pose;
    pose.animation = 4;
    pose.blend = 6;
    pose.length = 12;
    pose.elapsed = 2;
    pose.playFrame = 118;
    pose.blendFrom[5].rotation = 12.5f;
    s.player.pose = FighterState::poseBytes(pose);
    s.ai.id = 5;
    s.ai.moves.add(FighterMove::chain(0.3f, -120, 0, FighterMove::LungeEnd));
    s.ai.schedules.start(1, 1, 121);
    s.hud.chargeShown[2] = true;
    s.timers.runnerCount = 1;
    s.timers.runners[0] = 0;
    s.timers.runnerFirstFrame[0] = 121;
    return s;
}

}  // namespace

TEST(FightStateCompare, NamesTheFirstDifferingFieldWithBothValues) {
    struct Case {
        const char* what;
        std::function<void(FightState&)> change;
        std::string expected;
    };
    const Case cases[] = {
        {"a fighter's value", [](FightState& s) { s.ai.hp = 7; }, "ai.hp: 0.000000 vs 7.000000"},
        {"a move's leg", [](FightState& s) { s.player.moves.moves[0].elapsed = 3; },
         "player.moves.moves[0].elapsed: 0 vs 3"},
        {"a move more", [](FightState& s) { s.ai.moves.add(FighterMove{}); }, "ai.moves.count: 1 vs 2"},
        {"a timer's count", [](FightState& s) { s.ai.schedules.entries[0].countdown = 9; },
         "ai.schedules.entries[0].countdown: 1 vs 9"},
        {"a bone blended from",
         [](FightState& s) {
             PosePlayback p = s.player.posePlayback();
             p.blendFrom[5].rotation = 13;
             s.player.pose = FighterState::poseBytes(p);
         },
         "player.pose.blendFrom[5].rotation: 12.500000 vs 13.000000"},
        {"the HUD", [](FightState& s) { s.hud.comboShown = true; }, "hud.comboShown: false vs true"},
        {"a runner's first frame", [](FightState& s) { s.timers.runnerFirstFrame[0] = 122; },
         "timers.runnerFirstFrame[0]: 121 vs 122"},
        {"the generator", [](FightState& s) { s.random.next(); }, ""},
        {"player 2's controller", [](FightState& s) { s.controller2.isPadTouched = true; },
         "controller2.isPadTouched: false vs true"},
        {"a sign of zero", [](FightState& s) { s.stageX = -0.0f; }, "stageX: 0.000000 vs -0.000000"},
    };
    for (const Case& c : cases) {
        const FightState a = underWay();
        FightState b = a;
        c.change(b);
        const std::string found = firstDifference(a, b);
        if (std::string(c.what) == "the generator")
            EXPECT_EQ(found.rfind("random: ", 0), 0u) << c.what << ": " << found;
        else
            EXPECT_EQ(found, c.expected) << c.what;
    }
}

TEST(FightStateCompare, AgreesOnCopiesAndOnWhatNoRuleReads) {
    const FightState a = underWay();
    EXPECT_EQ(firstDifference(a, a), "");
    FightState b = a;
    // A move's and a timer's slots past their count, and a finished blend's pose.
    b.player.moves.moves[5].elapsed = 40;
    b.ai.schedules.entries[6].key = 77;
    b.timers.runners[2] = 1;
    FightState c = a;
    PosePlayback done = a.player.posePlayback();
    done.elapsed = 6;
    c.player.pose = FighterState::poseBytes(done);
    FightState d = c;
    PosePlayback other = done;
    other.blendFrom[5].rotation = 90;
    d.player.pose = FighterState::poseBytes(other);
    EXPECT_EQ(firstDifference(a, b), "");
    EXPECT_EQ(firstDifference(c, d), "");
}

TEST(FightStateCompare, ReportsTheEarliestFieldInTheStatesOrder) {
    const FightState a = underWay();
    FightState b = a;
    b.timers.introFrames = 5;
    b.player.x = 301;
    b.ai.stateFrameCount = 4;
    EXPECT_EQ(firstDifference(a, b), "player.x: 300.000000 vs 301.000000");
    b.player.x = a.player.x;
    EXPECT_EQ(firstDifference(a, b), "ai.stateFrameCount: 0 vs 4");
}

// A fight restored later counts its frames later in each engine loop: taken back by the shift, each frame
// number agrees, and a number off by one is still found.
TEST(FightStateCompare, TakesEachLoopsFrameNumbersBackByItsShift) {
    const FightState a = underWay();
    FightState b = a;
    const FrameShift shift{100, 40};
    b.player.schedules.shiftFrames(shift.scheduler);
    b.ai.schedules.shiftFrames(shift.scheduler);
    b.timers.runnerFirstFrame[0] += shift.scheduler;
    for (FighterMoves* moves : {&b.player.moves, &b.ai.moves})
        for (int32_t i = 0; i < moves->count; ++i) moves->moves[i].firstFrame += shift.action;
    for (FighterState* f : {&b.player, &b.ai}) {
        PosePlayback pose = f->posePlayback();
        pose.playFrame += shift.action;
        f->pose = FighterState::poseBytes(pose);
    }
    EXPECT_EQ(firstDifference(a, b, shift), "");
    EXPECT_EQ(firstDifference(a, b), "player.moves.moves[0].firstFrame: 0 vs 40");
    b.timers.runnerFirstFrame[0] += 1;
    EXPECT_EQ(firstDifference(a, b, shift), "timers.runnerFirstFrame[0]: 121 vs 122");
}
