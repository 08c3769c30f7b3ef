// Frame-exact actions: stacked moves, end frames, pause and resume, composites, steppers, removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"

using namespace eng;

namespace {

// Steps the engine's scheduler, action manager and autorelease pool by hand, 1/60 s at a time, and
// checks node state after exact frame counts. A test notes now(), starts actions on the fixture's
// node and runs to the frame where a value is due, so 0.3 s means 18 frames and an end at started
// + 18. The three engine objects are shared between tests. SetUp therefore takes a baseline of
// live nodes, and TearDown checks that the count is back there and that no action is left.
class ActionsTest : public ::testing::Test {
protected:
    Node* node = nullptr;

    void SetUp() override {
        frames(1);  // past frame 0, where nothing has run yet
        // Emptied before counting, or a node still waiting in the pool would raise the baseline
        // and be missing from the count in TearDown.
        AutoreleasePool::instance().drain();
        baseline = Node::liveNodeCount();
        node = Node::create();
        // The pool is drained at the end of every frame, so the fixture needs a reference of its
        // own to keep the node for the whole test.
        node->retain();
        node->setPosition(100, 50);
    }
    void TearDown() override {
        // Some tests end with an action still running, such as the Forever one, so the node is
        // cleaned up and let go before the action count is checked.
        node->cleanup();
        node->release();
        // Objects still waiting in the pool would otherwise be counted as leaks.
        AutoreleasePool::instance().drain();
        EXPECT_EQ(Node::liveNodeCount(), baseline) << "nodes leaked";
        EXPECT_EQ(ActionManager::instance().actionCount(), 0u) << "actions leaked";
    }
    // Frames as the loop runs them: timers, actions (and steppers), end-of-frame drain.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Scheduler::instance().update(1.0f / 60);
            ActionManager::instance().update(1.0f / 60);
            // Drained last, so that objects released into the pool during the frame live until its
            // timers and actions are done.
            AutoreleasePool::instance().drain();
        }
    }
    // The frame that what the test body starts belongs to (the body acts as the next frame's input
    // phase); an action started in it takes its first step one frame later.
    uint64_t now() const { return ActionManager::instance().currentFrame(); }
    // Between frames this is one behind now(), so runThrough(now() + 2) runs three frames. Inside
    // a callback it already counts the frame being run.
    uint64_t frameCount() const { return ActionManager::instance().frameCount(); }
    // Runs frames up to and including frame `last`.
    void runThrough(uint64_t last) {
        while (frameCount() < last) frames(1);
    }
    int baseline = 0;
};

}  // namespace

TEST_F(ActionsTest, MoveEndsExactlyOnItsLastFrame) {
    const uint64_t started = now();
    // These offsets have no exact float form, so 18 added steps could miss the target by a
    // rounding error. The comparison after frame 18 has no tolerance and would show it.
    node->runAction(MoveBy::create(0.3f, Vec2(30.3f, -7.7f)));
    runThrough(started + 17);
    EXPECT_NE(node->getPosition(), Vec2(130.3f, 42.3f)) << "the move must not end before its 18th frame";
    EXPECT_EQ(node->runningActionCount(), 1u);
    runThrough(started + 18);
    EXPECT_EQ(node->getPosition(), Vec2(100 + 30.3f, 50 - 7.7f)) << "a 0.3 s move ends exactly on frame 18";
    EXPECT_EQ(node->runningActionCount(), 0u);

    const uint64_t again = now();
    node->runAction(MoveTo::create(0.3f, Vec2(0.1f, 0.2f)));
    runThrough(again + 18);
    EXPECT_EQ(node->getPosition(), Vec2(0.1f, 0.2f));
}

TEST_F(ActionsTest, StackedMovesAddUp) {
    const uint64_t started = now();
    node->runAction(MoveBy::create(0.5f, Vec2(90, 0)));   // 30 frames, 3 per frame
    node->runAction(MoveBy::create(0.25f, Vec2(0, 30)));  // 15 frames, 2 per frame
    // After 15 frames x is 100 + 15 * 3 = 145 and y is 50 + 15 * 2 = 80. If each move wrote start
    // plus progress, one would overwrite the other's share.
    runThrough(started + 15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 145);
    EXPECT_FLOAT_EQ(node->getPositionY(), 80);
    runThrough(started + 30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 190) << "both moves together cover the sum of their offsets";
    EXPECT_FLOAT_EQ(node->getPositionY(), 80);
    // An outside change during a move is kept, not undone.
    const uint64_t third = now();
    node->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
    runThrough(third + 3);
    // Set after three of the move's six steps. A move that wrote whole positions would bring y
    // back to 80; one that adds its own steps leaves it at 0.
    node->setPositionY(0);
    runThrough(third + 6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 250);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);
}

TEST_F(ActionsTest, PauseHaltsAndResumeContinues) {
    node->setPosition(0, 0);
    const uint64_t started = now();
    // One unit per frame, so x is the number of steps the move has taken.
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    runThrough(started + 20);
    node->pause();
    // If paused time counted, x would be 50 here and not 20.
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20) << "a paused node's move stands still";
    node->resume();
    // 20 steps before the pause and 39 after it make 59, so exactly one is left.
    frames(39);
    EXPECT_FLOAT_EQ(node->getPositionX(), 59);
    frames(1);
    EXPECT_EQ(node->getPositionX(), 60) << "after resuming the move ends on its 60th running frame";
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionsTest, PausedParentDoesNotStopChildren) {
    Node* child = Node::create();
    node->addChild(child);
    child->runAction(MoveBy::create(0.1f, Vec2(6, 0)));
    node->runAction(MoveBy::create(0.1f, Vec2(6, 0)));
    // Pausing reaches only the node's own actions: the child takes its six steps while the node's
    // move stays unfinished at x 100.
    node->pause();
    runThrough(now() + 6);
    EXPECT_FLOAT_EQ(child->getPositionX(), 6) << "children of a paused node keep their actions";
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionsTest, SequenceCallbackRunsInTheLastFrameOfTheMove) {
    // Stays -1 if the callback never runs.
    int calledAt = -1;
    Vec2 seen;
    const uint64_t started = now();
    node->runAction(Sequence::create({MoveBy::create(0.3f, Vec2(10, 0)), CallFunction::create([&] {
                                          calledAt = static_cast<int>(frameCount() - started);
                                          seen = node->getPosition();
                                      })}));
    // The move needs 19 frames from here, one before its first step and 18 steps. The six spare
    // ones let a late callback still record its frame number.
    frames(25);
    EXPECT_EQ(calledAt, 18);
    EXPECT_EQ(seen, Vec2(110, 50)) << "the callback sees the node at the move's target";
}

TEST_F(ActionsTest, SequenceTotalsFramesAndRunsLeadingInstantsFirst) {
    std::vector<std::string> log;
    auto* seq = Sequence::create({CallFunction::create([&] { log.push_back("start"); }), Delay::create(0.1f),
                                  CallFunction::create([&] { log.push_back("mid"); }),
                                  MoveBy::create(0.1f, Vec2(6, 0)),
                                  CallFunction::create([&] { log.push_back("end"); })});
    // Callbacks add no frames: 6 for the delay and 6 for the move.
    EXPECT_EQ(seq->getFrames(), 12);
    const uint64_t started = now();
    node->runAction(seq);
    // The leading callback shares the first step with the delay and does not use up a frame.
    runThrough(started + 1);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    // The delay's sixth and last frame also runs the callback after it, before the move begins.
    runThrough(started + 6);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "mid"}));
    runThrough(started + 12);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "mid", "end"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 106);
}

TEST_F(ActionsTest, ParallelEndsWithItsLongestAction) {
    auto* par = Parallel::create({ScaleTo::create(0.5f, 2.0f), FadeOut::create(0.25f)});
    // The longer of 30 and 15 frames, not their sum.
    EXPECT_EQ(par->getFrames(), 30);
    const uint64_t started = now();
    node->runAction(par);
    runThrough(started + 15);
    EXPECT_EQ(node->getOpacity(), 0);
    // Half of the scale's 30 frames: 1 + (2 - 1) * 15 / 30 = 1.5, while the fade is already over.
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    runThrough(started + 30);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionsTest, ForeverRepeatsAMoveAndItsReverse) {
    auto* go = MoveBy::create(0.1f, Vec2(12, 0));
    // The cast is needed to read the delta. The reverse has the negated offset and the same
    // length, so one round comes back to its start.
    auto* back = static_cast<MoveBy*>(go->reverse());
    EXPECT_EQ(back->getDelta(), Vec2(-12, 0));
    EXPECT_EQ(back->getFrames(), go->getFrames());
    const uint64_t started = now();
    node->runAction(Forever::create(Sequence::create({go, back})));
    runThrough(started + 6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 112);
    runThrough(started + 12);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    // One round is 12 frames, so the 600 frames after the first round are 50 more. A rounding
    // error kept from each round would add up here.
    runThrough(started + 612);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100) << "no drift after 50 rounds";
    // The action never ends by itself; TearDown gets rid of it.
    EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(ActionsTest, ZeroLengthActionsActInOneStep) {
    const uint64_t started = now();
    node->runAction(ScaleTo::create(0, 3.0f));
    node->runAction(FadeTo::create(0, 40));
    node->runAction(Hide::create());
    // A length of 0 still needs one step, so all three take effect in the first frame after the
    // one they were started in.
    runThrough(started + 1);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
    EXPECT_EQ(node->getOpacity(), 40);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->runningActionCount(), 0u);
    const uint64_t again = now();
    node->runAction(Show::create());
    node->runAction(FadeIn::create(0.1f));
    runThrough(again + 6);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionsTest, BlinkTogglesAndRestoresVisibility) {
    const uint64_t started = now();
    node->runAction(Blink::create(1.0f, 3));
    int changes = 0;
    bool last = node->isVisible();
    // Visibility is sampled after each frame, over the 60 steps of the blink.
    while (frameCount() < started + 60) {
        frames(1);
        if (node->isVisible() != last) {
            ++changes;
            last = node->isVisible();
        }
    }
    EXPECT_GE(changes, 5) << "three blinks hide and show the node several times";
    EXPECT_TRUE(node->isVisible()) << "the node is visible again when the blink ends";
    // Starting hidden tells restoring the earlier state apart from simply showing the node at the
    // end.
    node->setVisible(false);
    node->runAction(Blink::create(1.0f, 3));
    // 19 of the 60 steps, so the blink is stopped part-way.
    frames(20);
    node->stopAllActions();
    EXPECT_FALSE(node->isVisible()) << "a stopped blink restores the visibility it found";
}

TEST_F(ActionsTest, ActionStartedByACallbackBeginsNextFrame) {
    node->setPosition(0, 0);
    const uint64_t started = now();
    // Both lengths are 3 frames. The callback adds the move while frame started + 3 is being run,
    // so its steps of one unit fall in frames 4, 5 and 6.
    node->runAction(Sequence::create({Delay::create(0.05f), CallFunction::create([&] {
                                          node->runAction(MoveBy::create(0.05f, Vec2(3, 0)));
                                      })}));
    runThrough(started + 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0) << "the new move starts on the next frame";
    runThrough(started + 6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 3);
}

TEST_F(ActionsTest, CallbackMayRemoveItsOwnNode) {
    Node* child = Node::create();
    node->addChild(child);
    bool after = false;
    // The callback removes the node whose sequence is running it, and that node also has a second
    // action in progress. Neither may go on afterwards.
    child->runAction(
        Sequence::create({Delay::create(0.05f), CallFunction::create([&] { child->removeFromParent(); }),
                          CallFunction::create([&] { after = true; })}));
    child->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    // The delay ends in the fourth frame, which leaves one more to show that nothing follows.
    frames(5);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_FALSE(after) << "the rest of a removed node's sequence does not run";
    // The test holds no reference to the child, so the pointer must not be used once its parent
    // has let go.
    child = nullptr;
}

TEST_F(ActionsTest, NodeDestroyedWithoutCleanupDropsItsActions) {
    Node* child = Node::create();
    node->addChild(child);
    child->runAction(Forever::create(MoveBy::create(0.1f, Vec2(1, 0))));
    // With false the actions stay attached, so they can only go when the node itself is destroyed
    // in the drain.
    node->removeChild(child, false);      // no cleanup
    AutoreleasePool::instance().drain();  // the last reference goes
    EXPECT_EQ(ActionManager::instance().actionCount(), 0u);
    // Steps the manager after the node is gone, where a leftover entry would reach a destroyed
    // node.
    frames(2);
}

TEST_F(ActionsTest, TagsFindAndStopActions) {
    Action* a = MoveBy::create(1, Vec2(1, 1));
    a->setTag(7);
    node->runAction(a);
    node->runAction(Delay::create(1));
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // Only the tagged move was stopped; the untagged delay still runs.
    EXPECT_EQ(node->runningActionCount(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionsTest, SteppersRunAfterActionsAndSkipPausedOwners) {
    Node* skeleton = Node::create();
    node->addChild(skeleton);
    std::vector<float> seenX;
    int nodeSteps = 0;
    skeleton->runAction(MoveBy::create(0.1f, Vec2(6, 0)));
    ActionManager::instance().addStepper(skeleton, [&](float) { seenX.push_back(skeleton->getPositionX()); });
    ActionManager::instance().addStepper(node, [&](float) { ++nodeSteps; });
    node->pause();  // the owner of the second stepper, the parent of the first
    runThrough(now() + 2);
    // A stepper runs from the next update on; the move takes its first step a frame later.
    EXPECT_EQ(seenX, (std::vector<float>{0, 1, 2})) << "the stepper runs after the frame's actions";
    EXPECT_EQ(nodeSteps, 0) << "a paused owner's stepper is skipped";
    node->resume();
    // The frames missed while paused are not made up: one frame gives one call.
    frames(1);
    EXPECT_EQ(nodeSteps, 1);
    skeleton->removeFromParent();
    EXPECT_FALSE(ActionManager::instance().hasStepper(skeleton)) << "cleanup removes the stepper";
    // The stepper refers to the local nodeSteps, so it is taken off before that goes out of scope.
    ActionManager::instance().removeStepper(node);
}
