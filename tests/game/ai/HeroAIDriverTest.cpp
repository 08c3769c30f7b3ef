// The computer's per-frame step and walking, run through whole engine frames: the opening pause, the
// walk and its stage bounds, the jump away, the special effects' timers and the holds after an animation.
// Both skeletons are 100 wide, both bodies 80; animations last 12 frames (see fixtures/README.md).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AiTestWorld.h"
#include "engine/actions/MoveBy.h"
#include "game/core/Trace.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"
#include "game/fighters/HerosAnim.h"

namespace ai_test {
namespace {

// Shared by the plain tests here and by the parameterised suites Jump, Timed and Hold, which
// derive from it and only add their case type.
class Driver : public AiWorld {
protected:
    // Runs frames until the AI leaves its current state; answers how many of them came after the frame
    // that ended its animation (0 when the state changed while it played).
    int framesFromAnimationEndToChange(HeroAI* ai) {
        // The starting state is read here, so call this straight after changeState. The 300-frame
        // cap ends the loop if the state never changes.
        const HEROSTATE start = ai->getState();
        int afterEnd = 0;
        for (int frame = 0; frame < 300 && ai->getState() == start; ++frame) {
            // Sampled before the frame runs: the frame in which the animation stops is not
            // counted, but the one that changes the state is. A guard that holds 60 frames
            // therefore answers 60.
            const bool ended = !ai->herosAnim->isPlaying();
            frames(1);
            if (ended) ++afterEnd;
        }
        return afterEnd;
    }

    // A walk that stays in WALK: the walking animation loops, so nothing ends the state.
    void useLoopingWalk() {
        Art art;
        // Inserting adds to Art's default set, so the three special effects keep looping too. Call
        // this before adding fighters, because useArt rewrites the art files and clears the
        // skeleton cache.
        art.looping.insert("zou");
        useArt(art);
    }
};

TEST_F(Driver, PausesTwentyFramesThenWalksThreePointsPerFrameForFortyFrames) {
    useLoopingWalk();
    Hero* player = addPlayer(600);
    // Facing left, the 100-wide skeleton lies to the left of its origin and covers 100..200. After
    // the turn the origin must be 100 for it to cover the same span, which is the shift checked at
    // frame 21.
    HeroAI* ai = addAi(player, 200, false);  // centre 150, the player's 650
    ai->isAtkDone = true;
    untilFirstStep(ai);
    for (int frame = 1; frame <= 20; ++frame) {
        // untilFirstStep has already run the first paused frame, so the loop runs only the 19 that
        // remain.
        if (frame > 1) frames(1);
        ASSERT_EQ(ai->getPositionX(), 200.0f) << "paused frame " << frame << ": no move";
        ASSERT_FALSE(ai->isFacingRight) << "paused frame " << frame << ": no turn";
        ASSERT_EQ(ai->getState(), READY) << "paused frame " << frame;
        ASSERT_TRUE(ai->isAtkDone) << "paused frame " << frame << ": isAtkDone is not cleared";
    }
    // This frame only turns the fighter and enters WALK. The first three points come in the next
    // frame, so the position is still exactly 100.
    frames(1);
    ASSERT_TRUE(ai->isFacingRight) << "frame 21 turns toward the player";
    ASSERT_EQ(ai->getPositionX(), 100.0f) << "the turn shifts the origin left by the skeleton width";
    ASSERT_EQ(ai->getState(), WALK);
    for (int step = 1; step <= 40; ++step) {
        const float before = ai->getPositionX();
        frames(1);
        ASSERT_EQ(ai->getPositionX() - before, 3.0f) << "walking step " << step;
    }
    // 100 + 40 * 3 = 220; the extra frames show that no 41st step follows and that the count has
    // gone back to 0.
    frames(20);
    EXPECT_EQ(ai->getPositionX(), 220.0f) << "a walk ends after 40 frames (120 points)";
    EXPECT_EQ(ai->moveFrameCount, 0);
}

TEST_F(Driver, WalkStopsShortOfTheRightStageEdge) {
    useLoopingWalk();
    HeroAI* ai = addAi(addPlayer(900), 716, true);
    untilFirstStep(ai);
    frames(20);
    ASSERT_EQ(ai->getState(), WALK);
    ASSERT_EQ(ai->getBoundingBox().size.width, 80.0f) << "the body is 80 wide";
    frames(1);
    EXPECT_EQ(ai->getPositionX(), 719.0f) << "716 + 3 + 80 = 799 is inside the stage";
    // One step is made and 39 are left, so 45 frames cover the rest. Steps refused at the edge
    // must still count, or the walk would never end there.
    frames(45);
    EXPECT_EQ(ai->getPositionX(), 719.0f) << "719 + 3 + 80 = 802 is not: it stays";
    EXPECT_EQ(ai->moveFrameCount, 0) << "the walk still ends after its 40 frames";
}

TEST_F(Driver, LeftWalkKeepsTheMirroredBodyInside) {
    HeroAI* ai = addAi(addPlayer(0), 86, false);
    ai->changeState(WALK);
    // MoveLeft is called directly, without running a frame, so that nothing but the step itself
    // can move the fighter or its count. The mirrored body spans x - 80 to x, and the comparison
    // with the width is strict: 80 itself is refused, and the refused step still raises
    // moveFrameCount to 2.
    ai->MoveLeft(0);
    EXPECT_EQ(ai->getPositionX(), 83.0f) << "86 - 3 > 80";
    ai->MoveLeft(0);
    EXPECT_EQ(ai->getPositionX(), 83.0f) << "83 - 3 is not above the width 80";
    EXPECT_EQ(ai->moveFrameCount, 2);
}

TEST_F(Driver, ALungeLeftNearTheEdgeStopsAtTheEdgeAWalkWouldKeep) {
    // 100 apart is the middle band: a ten-point lunge toward the player on the left.
    HeroAI* ai = addAi(addPlayer(0), 85, false);
    float distance = 100;
    HEROSTATE action = READY;
    // Asking for the attack also starts the lunge, so no decision of the per-frame step is needed.
    // holdInPause then keeps a second decision from moving the fighter before the position is
    // checked.
    ASSERT_TRUE(ai->isNeedAtk(distance, action)) << "100 apart should be in the lunging band";
    holdInPause(ai);
    frames(30);
    EXPECT_FALSE(ai->isActing) << "the lunge should have ended";
    EXPECT_EQ(ai->getPositionX(), 80.0f) << "85 - 10 would put the body's left edge past the stage's edge";
}

TEST_F(Driver, LungesKnockBacksAndTurnsStopTheBodyAtTheStagesEdges) {
    // Body 80 wide, skeleton 100: a turn shifts the origin by 100, so the body moves 20 toward the side
    // it turns to.
    struct EdgeCase {
        // One way of moving the body and the x at which it must come to rest. Facing right the
        // body spans x to x + 80, so x ends within 0..720; facing left it spans x - 80 to x, so x
        // ends within 80..800. For example, a knock-back from 700 facing right would reach 760 and
        // is stopped at 720.
        const char* what;
        float aiX;
        bool facingRight;
        float playerX;
        std::function<void(HeroAI*)> act;
        float wantX;
    };
    const auto lunge = [](HeroAI* ai) {
        float distance = 100;  // the middle band: a ten-point lunge toward the player
        HEROSTATE action = READY;
        ASSERT_TRUE(ai->isNeedAtk(distance, action));
    };
    // Captures dx by value, so each table entry keeps its own distance after push has returned.
    // The 0.3 seconds are 18 frames, well inside the 30 that are watched.
    const auto push = [](float dx) {
        // As the fight pushes a fighter it strikes.
        return [dx](HeroAI* ai) { ai->runAction(eng::MoveBy::create(0.3f, eng::Vec2(dx, 0))); };
    };
    // Called for the turn it makes; its answer is not used. From 710 the turn puts the origin at
    // 810, and the mirrored body would span 730..810, so it is set back to 800. From 90 the turn
    // to the right gives -10, which becomes 0.
    const auto turn = [](HeroAI* ai) {
        float distance = 0;
        ai->isNeedMove(distance);
    };
    const EdgeCase cases[] = {
        {"a lunge right, facing right", 715, true, 900, lunge, 720},
        {"a lunge left, facing left", 85, false, 0, lunge, 80},
        {"a knock-back right, facing left", 750, false, 300, push(60), 800},
        {"a knock-back right, facing right", 700, true, 300, push(60), 720},
        {"a knock-back left, facing right", 30, true, 600, push(-60), 0},
        {"a knock-back left, facing left", 100, false, 600, push(-60), 80},
        {"a turn to the left at the right edge", 710, true, 300, turn, 800},
        {"a turn to the right at the left edge", 90, false, 600, turn, 0},
    };
    for (const EdgeCase& c : cases) {
        HeroAI* ai = addAi(addPlayer(c.playerX), c.aiX, c.facingRight);
        // With decisions held off, the only movement in the 30 frames is the one that act starts.
        holdInPause(ai);
        c.act(ai);
        // A failed ASSERT inside a lambda leaves only the lambda, so the test has to stop itself
        // here.
        if (HasFatalFailure()) return;
        for (int frame = 1; frame <= 30; ++frame) {
            // Checked before the frame runs, so the place where act leaves the body must already
            // be inside the stage.
            const eng::Rect body = ai->getBoundingBox();
            ASSERT_TRUE(body.getMinX() >= 0 && body.getMaxX() <= 800)
                << c.what << ": the body spans " << body.getMinX() << " .. " << body.getMaxX() << " in frame "
                << frame;
            frames(1);
        }
        EXPECT_EQ(ai->getPositionX(), c.wantX) << c.what << " from x " << c.aiX;
        ai->removeFromParent();
    }
}

TEST_F(Driver, AMirroredBodyPastTheLeftEdgeIsPutBackInOneFrame) {
    // A jump away or a knock-back may carry it there; inside the stage nothing moves.
    HeroAI* off = addAi(addPlayer(300), -55, false);
    HeroAI* inside = addAi(addPlayer(300), 81, false);
    // Both fighters are on the stage, so the frames run for one also step the other. Each is still
    // in its opening pause, so a change of position cannot come from a decision to walk. The body
    // at 81 spans 1..81, just inside.
    untilFirstStep(off);
    EXPECT_EQ(off->getPositionX(), 80.0f) << "the body's left edge should be back at the stage's edge";
    EXPECT_EQ(inside->getPositionX(), 81.0f) << "a body inside the stage should stay where it is";
}

TEST_F(Driver, AHitDuringAWalkSlidesSixPointsAndDoesNotEndIt) {
    useLoopingWalk();
    HeroAI* ai = addAi(addPlayer(700), 100, true);
    untilFirstStep(ai);
    // With the frame untilFirstStep ran, this makes 31: 20 paused, one that starts the walk and
    // ten steps of 3 points, from 100 to 130.
    frames(20 + 10);  // the pause, the frame that starts the walk and ten more
    ASSERT_EQ(ai->getPositionX(), 130.0f);
    ai->changeState(HIT);
    // The ten steps already made are counted in, so the 30 left must bring the total to 40. Sixty
    // frames leave room for a walk that wrongly ran longer to show itself.
    int steps = 10, slides = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const float before = ai->getPositionX();
        frames(1);
        const float moved = ai->getPositionX() - before;
        // Frames without movement are not steps and must not enter the count.
        if (moved == 0) continue;
        ++steps;
        if (ai->getState() == WALK) {
            ASSERT_EQ(moved, 3.0f) << "a step in WALK";
        } else {
            ASSERT_EQ(moved, 6.0f) << "a step in " << heroStateName(ai->getState());
            ++slides;
        }
    }
    EXPECT_EQ(steps, 40) << "the hit neither ends nor lengthens the 40-frame walk";
    EXPECT_GE(slides, kAnimationFrames) << "every frame of the hit slides";
}

TEST_F(Driver, TurningDuringAWalkRunsBothStepsOnOneCount) {
    Art art;
    art.widths = {{kPlayerId, 100.0f}, {kAiId, 20.0f}};  // the AI walks whenever 32 points away
    useArt(art);
    Hero* player = addPlayer(700);
    HeroAI* ai = addAi(player, 300, true);
    untilFirstStep(ai);
    // One frame has already run, so this reaches frame 26: 20 paused, one that starts the walk and
    // five steps.
    frames(20 + 5);  // the pause, the frame that starts the walk right and five steps
    ASSERT_TRUE(ai->walks().has(HeroAI::kWalkRight));
    player->setPositionX(100);  // now far to the left: the next decision turns and walks left
    // The walking animation does not loop in this art, so WALK can end after its 12 frames while
    // the walk to the right is still scheduled. That lets a new decision add the walk to the left
    // beside it.
    for (int frame = 0; frame < 30 && !ai->walks().has(HeroAI::kWalkLeft); ++frame) frames(1);
    ASSERT_TRUE(ai->walks().has(HeroAI::kWalkLeft) && ai->walks().has(HeroAI::kWalkRight))
        << "both steps are scheduled";
    // The guard plays 12 frames and holds for 60 more. The walks need less: at most 20 frames
    // together, at two counts a frame, and then 40 for the one left over.
    ai->changeState(DEFEND);  // a guard and its hold outlast both walks: no new decision starts a third
    frames(1);
    const float x = ai->getPositionX();
    int together = 1;
    for (; together < 40 && ai->walks().has(HeroAI::kWalkLeft) && ai->walks().has(HeroAI::kWalkRight);
         ++together) {
        const int count = ai->moveFrameCount;
        frames(1);
        // In the frame where one walk ends, the count is reset and the slides no longer cancel, so
        // the sums hold only while both are still scheduled.
        if (ai->walks().has(HeroAI::kWalkLeft) && ai->walks().has(HeroAI::kWalkRight)) {
            ASSERT_EQ(ai->moveFrameCount, count + 2) << "each step adds to the one count";
            ASSERT_EQ(ai->getPositionX(), x) << "the two slides cancel out";
        }
    }
    const bool rightLeft = ai->walks().has(HeroAI::kWalkRight);
    // The two answers must differ, which means exactly one walk is still scheduled.
    ASSERT_NE(rightLeft, ai->walks().has(HeroAI::kWalkLeft))
        << "the first step to see the count past 39 ends";
    ASSERT_EQ(ai->moveFrameCount, 0) << "and resets the count";
    const int32_t other = rightLeft ? HeroAI::kWalkRight : HeroAI::kWalkLeft;
    int alone = 0;
    // The remaining walk starts again from a count of 0, so it runs 40 more frames however many
    // steps it had already made.
    for (; ai->walks().has(other) && alone < 100; ++alone) frames(1);
    EXPECT_EQ(alone, 40) << (rightLeft ? "right" : "left") << " runs on until the count passes 39 again";
}

// A start, a facing, the player's place and the landing x. From 300 the jump goes left by 160 to
// 140. From 79 the first 80 would give -1, so it goes straight up; from 80 it gives 0, which is
// allowed, and the body then stops at 0. From 150 facing left the mirrored body stops at 80.
struct JumpCase {
    float aiX;
    bool facingRight;
    float playerX;
    float wantX;
};

// Away from the player by 80 and 80 again when the first 80 keeps the origin within 0..800, else straight
// up; either way the body (80 wide) stops at the stage's edges.
const JumpCase kJumpCases[] = {
    {50, true, 300, 50},    {80, true, 300, 0},    {79, true, 300, 79},   {300, true, 300, 140},
    {500, true, 300, 660},  {640, true, 300, 720}, {720, true, 300, 720}, {700, false, 300, 800},
    {760, false, 300, 760}, {150, false, 600, 80},
};

class Jump : public Driver, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jump, JumpsAwayAndLandsInReadyAfterSixTenthsOfASecond) {
    const JumpCase& c = GetParam();
    const std::string from =
        "from x " + std::to_string(c.aiX) + (c.facingRight ? " facing right" : " facing left");
    HeroAI* ai = addAi(addPlayer(c.playerX), c.aiX, c.facingRight);
    // The pause holds back decisions only; a JUMP set from outside is still carried out by the
    // step.
    holdInPause(ai);
    ai->changeState(JUMP);  // as a decision of the step would
    for (int frame = 0; frame < 3 && !ai->isActing; ++frame) frames(1);
    ASSERT_TRUE(ai->isActing) << "the step starts the jump";
    float top = 0;
    int landed = 0;
    // Frames are numbered from 1, so 0 in landed can mean that the fighter is still in the air.
    // The 36 expected frames are 0.6 seconds at 60 frames a second.
    for (int frame = 1; frame <= 60 && !landed; ++frame) {
        frames(1);
        top = std::max(top, ai->getPositionY());
        if (ai->getState() != JUMP) landed = frame;
        const eng::Rect body = ai->getBoundingBox();
        ASSERT_TRUE(body.getMinX() >= 0 && body.getMaxX() <= 800)
            << from << ": the body spans " << body.getMinX() << " .. " << body.getMaxX() << " in frame "
            << frame;
    }
    EXPECT_EQ(landed, 36) << from << ": frames in the air";
    EXPECT_EQ(ai->getState(), READY);
    EXPECT_FALSE(ai->isActing);
    EXPECT_EQ(top, 240.0f);
    EXPECT_EQ(ai->getPositionY(), 0.0f);
    EXPECT_EQ(ai->getPositionX(), c.wantX) << from << " with the player at " << c.playerX;
}

INSTANTIATE_TEST_SUITE_P(Cases, Jump, ::testing::ValuesIn(kJumpCases));

TEST_F(Driver, AFreezeDuringAJumpOutlastsTheLanding) {
    HeroAI* ai = addAi(addPlayer(600), 300, true);
    ai->changeState(JUMP);
    frames(10);
    ai->changeState(FROZEN);
    // Ten frames of the jump have passed, so its 36 are over well before these 40 end. A landing
    // normally sets READY, and here it must leave FROZEN alone.
    frames(40);
    EXPECT_EQ(ai->getPositionY(), 0.0f) << "the jump has landed";
    EXPECT_FALSE(ai->isActing);
    EXPECT_EQ(ai->getState(), FROZEN) << "the landing does not thaw it";
    // The 40 frames above count toward the freeze, so this stops one frame short of 150.
    frames(149 - 40);
    EXPECT_EQ(ai->getState(), FROZEN) << "149 frames after the freeze";
    frames(1);
    EXPECT_EQ(ai->getState(), READY) << "150 frames after the freeze";
    EXPECT_EQ(ai->stateFrameCount, 0);
}

struct TimedCase {
    HEROSTATE state;
    int frames;
};

// The animations of these effects loop in the default art, so only the frame timer can end the
// states.
const TimedCase kTimedCases[] = {{FROZEN, 150}, {BLOWN_AWAY, 90}, {BOUND, 180}};

class Timed : public Driver, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(Timed, SpecialEffectsLastTheirFrames) {
    const TimedCase& c = GetParam();
    HeroAI* ai = addAi(addPlayer(600), 300, true);
    untilFirstStep(ai);
    ai->changeState(c.state);
    // Stopping one frame short and then running one more pins the limit from both sides: an effect
    // that ends a frame early or late fails.
    frames(c.frames - 1);
    EXPECT_EQ(ai->getState(), c.state) << heroStateName(c.state) << " after " << c.frames - 1 << " frames";
    frames(1);
    EXPECT_EQ(ai->getState(), READY) << heroStateName(c.state) << " after " << c.frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Cases, Timed, ::testing::ValuesIn(kTimedCases));

struct HoldCase {
    HEROSTATE state;
    int holdFrames;  // frames after the animation stopped
    HEROSTATE next;
};

// The counts start once the 12-frame animation has stopped. A crouch is the odd one out, since it
// leads into its strike and not back to READY.
const HoldCase kHoldCases[] = {{CROUCH, 10, CROUCH_STRIKE}, {DEFEND, 60, READY}, {KNOCKDOWN, 65, READY}};

class Hold : public Driver, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Hold, HoldsAfterItsAnimationStops) {
    const HoldCase& c = GetParam();
    HeroAI* ai = addAi(addPlayer(600), 300, true);
    // Set beforehand so that the last check can see the hold clear it.
    ai->isAtkDone = true;
    ai->changeState(c.state);
    EXPECT_EQ(framesFromAnimationEndToChange(ai), c.holdFrames)
        << heroStateName(c.state) << ": frames from the end of its animation to the change";
    EXPECT_EQ(ai->getState(), c.next)
        << heroStateName(c.state) << " is followed by " << heroStateName(c.next);
    EXPECT_EQ(ai->holdFrameCount, 0);
    EXPECT_FALSE(ai->isAtkDone) << "cleared once the animation has stopped";
}

INSTANTIATE_TEST_SUITE_P(Cases, Hold, ::testing::ValuesIn(kHoldCases));

TEST_F(Driver, AHoldCutShortLeavesItsCountToTheNext) {
    HeroAI* ai = addAi(addPlayer(600), 300, true);
    ai->changeState(DEFEND);
    // Twelve frames of animation and 30 of hold make about 42, within the limit of 60.
    for (int frame = 0; frame < 60 && ai->holdFrameCount < 30; ++frame) frames(1);
    ASSERT_EQ(ai->holdFrameCount, 30) << "half-way through the guard's hold";
    ai->changeState(HIT);  // cuts the guard short
    for (int frame = 0; frame < 30 && ai->getState() == HIT; ++frame) frames(1);
    ASSERT_EQ(ai->getState(), READY);
    ASSERT_EQ(ai->holdFrameCount, 30) << "a hold cut short keeps its count";
    ai->changeState(CROUCH);
    // The carried count of 30 is already past the crouch's limit of 10, so the change comes in the
    // first frame after the animation instead of the tenth.
    EXPECT_EQ(framesFromAnimationEndToChange(ai), 1)
        << "the count of 30 carries over: the strike follows at once";
    EXPECT_EQ(ai->getState(), CROUCH_STRIKE);
}

TEST_F(Driver, WithoutAPlayerItStandsStill) {
    // Built by hand because addAi always hands the fighter a player.
    HeroAI* ai = HeroAI::myCreate(kAiId);
    stage->addChild(ai);
    ai->changeState(READY);
    ai->setPosition(300, 0);
    // Twice the 20-frame opening pause, so a decision to walk or attack would have had time to
    // show.
    frames(40);
    EXPECT_EQ(ai->getState(), READY);
    EXPECT_EQ(ai->getPositionX(), 300.0f);
    ai->changeState(JUMP);
    frames(40);
    EXPECT_EQ(ai->getPositionY(), 0.0f) << "no jump without a player to jump away from";
    EXPECT_EQ(ai->getState(), READY) << "the jump ends with its animation";
}

// States the trace shows for the computer, in order.
std::vector<std::string> aiStates(const std::string& path) {
    std::vector<std::string> states;
    std::ifstream in(path);
    // The trace holds one JSON object per line, and parse throws on a broken one, so close the
    // trace before reading it.
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // value answers the empty string when a key is absent, so events without these fields are
        // skipped instead of throwing.
        if (event.value("ev", "") == "state" && event.value("who", "") == "ai")
            states.push_back(event["state"]);
    }
    return states;
}

TEST_F(Driver, AgainstAStandingPlayerItWalksUpAttacksGuardsJumpsAndFires) {
    // The process id keeps the files of test runs going on at the same time apart.
    const std::string path = ::testing::TempDir() + "ai-fight-" + std::to_string(::getpid()) + ".jsonl";
    ASSERT_TRUE(Trace::open(path));
    Hero* player = addPlayer(500, false);
    HeroAI* ai = addAi(player, 160, false);
    float nearest = 1e9f;
    for (int frame = 1; frame <= 1500; ++frame) {
        // The charge is given late, so the first 999 frames show the ordinary behaviour without a
        // special. The nearest distance is taken from those frames alone.
        if (frame == 1000) ai->isMpBox2Full = true;
        frames(1);
        if (frame < 1000) nearest = std::min(nearest, std::abs(ai->getPositionX() - player->getPositionX()));
    }
    Trace::close();
    const std::vector<std::string> states = aiStates(path);
    std::remove(path.c_str());
    // The set answers which states occurred; the list is kept because the number of specials is
    // counted from it.
    const std::set<std::string> seen(states.begin(), states.end());
    for (const char* wanted : {"WALK", "LIGHT_ATTACK", "HEAVY_ATTACK", "KICK", "CROUCH", "CROUCH_STRIKE",
                               "DEFEND", "JUMP", "SPECIAL"})
        EXPECT_TRUE(seen.count(wanted)) << "the AI never entered " << wanted;
    EXPECT_LT(nearest, 100.0f) << "it walked up to the player";
    EXPECT_FALSE(ai->isMpBox2Full) << "firing the special spends the charge";
    EXPECT_EQ(std::count(states.begin(), states.end(), "SPECIAL"), 1) << "one charge, one special";
}

}  // namespace
}  // namespace ai_test
