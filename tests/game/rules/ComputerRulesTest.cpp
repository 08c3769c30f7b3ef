// The computer's step on plain values with a recording body: the opening pause and the walk in, a turn that
// keeps the body in place, the stop once it has won, the holds, the walking steps at the stage's edge and
// the ends of its moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/ComputerRules.h"

namespace {

// Writes down what the step asks of the node, and plays a node that follows the values.
class RecordingBody final : public computer::ComputerBody {
public:
    // Keeps a reference to the fighter, not a copy, so the World must outlive the body; the tests
    // declare it first.
    explicit RecordingBody(const FighterState& self) : nodeX(self.x), nodeScaleX(self.scaleX), _self(self) {}
    float poseWidth() const override { return 60; }
    float playerPoseWidth() const override { return 60; }
    bool playing() const override { return isPlaying; }
    int32_t drawSeed() const override { return 1234; }
    // A refused change leaves no entry, so a log without "enter" means the state was never changed
    // through here.
    void carryOut(const fighter::StateChange& change) override {
        if (change.accepted) log.push_back(std::string("enter ") + heroStateName(change.events[0].state));
    }
    // The node's values move only in this call. A rule that changed x or scaleX without reporting
    // it would leave nodeX and nodeScaleX behind, and the checks on them would fail.
    void placed() override {
        nodeX = _self.x;
        nodeScaleX = _self.scaleX;
    }
    void startWalk(bool right) override { log.push_back(right ? "walk right" : "walk left"); }
    void stopWalk(bool right) override { log.push_back(right ? "stop right" : "stop left"); }
    void runMove(const FighterMove& move) override { log.push_back("move " + std::to_string(move.end)); }
    void missingPlayer() override { log.push_back("no player"); }

    bool isPlaying = true;
    std::vector<std::string> log;
    float nodeX, nodeScaleX;  // where the node stands

private:
    const FighterState& _self;
};

// around.player points at this object's own player, so a copied World would still look at the
// original's. Both fighters start with health left and the opening pause is off; a test that needs
// something else sets it after construction.
struct World {
    FighterState self, player;
    ComputerState counters;
    computer::Surroundings around;
    Random48 random;

    World(float selfX, bool selfFacingRight, float playerX) {
        self.id = 3;
        self.x = selfX;
        self.facingRight = selfFacingRight;
        // A fighter facing left is mirrored about its origin, so its body extends to the left of
        // x.
        self.scaleX = selfFacingRight ? 1.0f : -1.0f;
        self.hp = 50;
        player.x = playerX;
        player.hp = 50;
        around.player = &player;
        around.bodyWidth = 80;
        around.bodyHeight = 120;
        counters.isWaiting = false;
    }
};

TEST(ComputerRules, TheOpeningPauseThenAFarPlayerIsWalkedToward) {
    World w(600, false, 100);
    w.counters.isWaiting = true;
    RecordingBody body(w.self);
    // The twentieth step ends the pause but still decides nothing; the first decision comes with
    // the step after it. The wait count stays at 20 and is not cleared.
    for (int i = 0; i < 20; ++i) computer::step(w.self, w.counters, w.around, w.random, body);
    EXPECT_TRUE(body.log.empty()) << "the pause decides nothing";
    EXPECT_FALSE(w.counters.isWaiting);
    EXPECT_EQ(w.counters.waitFrameCount, 20);

    computer::step(w.self, w.counters, w.around, w.random, body);
    EXPECT_EQ(body.log, (std::vector<std::string>{"enter WALK", "walk left"}));
    EXPECT_EQ(w.self.state, WALK);
    // A new Random48 has the state w.random began with, so a difference proves that numbers were
    // drawn.
    EXPECT_NE(w.random.state(), Random48().state()) << "the attack and the special were drawn";
}

TEST(ComputerRules, TurningKeepsTheBodyWhereItWasAndTheNodeFollows) {
    World w(300, false, 500);  // centres 270 and 530: the player is to the right
    RecordingBody body(w.self);
    float distance = 0;
    EXPECT_TRUE(computer::measure(w.self, w.around, body, distance));
    // Facing left at 300 with a pose 60 wide, the body covers 240 to 300 and its centre is 270.
    // The player covers 500 to 560, centre 530, and 530 - 270 is 260.
    EXPECT_EQ(distance, 260);
    EXPECT_TRUE(w.self.facingRight);
    EXPECT_EQ(w.self.scaleX, 1);
    // After the turn the body extends to the right of x, so x becomes 300 - 60 = 240 and it still
    // covers 240 to 300.
    EXPECT_EQ(w.self.x, 240) << "the origin moves to the other edge by the pose width";
    EXPECT_EQ(body.nodeX, 240);
    EXPECT_EQ(body.nodeScaleX, 1);

    // Near the left edge the shift is held on the stage.
    World edge(30, false, 500);
    RecordingBody edgeBody(edge.self);
    computer::measure(edge.self, edge.around, edgeBody, distance);
    // 30 - 60 would be -30, off the stage, so x is held at 0.
    EXPECT_EQ(edge.self.x, 0);
}

TEST(ComputerRules, OnceThePlayerIsDownItOnlyStopsWalking) {
    World w(400, false, 200);
    w.player.hp = 0;
    // A count left over from a walk, to show that the stop clears it.
    w.counters.moveFrameCount = 12;
    RecordingBody body(w.self);
    body.isPlaying = false;
    computer::step(w.self, w.counters, w.around, w.random, body);
    // Both directions are stopped, right first, whichever one was being walked. There is no
    // "enter" entry, so nothing new was decided.
    EXPECT_EQ(body.log, (std::vector<std::string>{"stop right", "stop left"}));
    EXPECT_EQ(w.counters.moveFrameCount, 0);
    EXPECT_EQ(w.self.state, READY);
}

TEST(ComputerRules, HoldsEndOnceTheAnimationIsOver) {
    struct Case {
        HEROSTATE state;
        float hp;
        int steps;  // steps until it ends, 0 for never (a knock-down with no health left)
        HEROSTATE next;
    } cases[] = {
        {DEFEND, 50, 60, READY},    {CROUCH, 50, 10, CROUCH_STRIKE},
        {KNOCKDOWN, 50, 65, READY}, {KNOCKDOWN, 0, 0, KNOCKDOWN},
        {HIT, 50, 1, READY},
    };
    for (const Case& c : cases) {
        World w(400, false, 200);
        w.self.state = c.state;
        w.self.hp = c.hp;
        w.player.hp = 50;
        RecordingBody body(w.self);
        body.isPlaying = true;
        // 100 steps is more than the longest hold of 65, so a count that ran during the animation
        // would end the hold here.
        for (int i = 0; i < 100; ++i) computer::step(w.self, w.counters, w.around, w.random, body);
        EXPECT_EQ(w.self.state, c.state) << heroStateName(c.state) << ": nothing counts while it plays";
        body.isPlaying = false;
        int steps = 0;
        // The limit of 200 ends the loop for the knock-down with no health, which would otherwise
        // never leave its state.
        while (w.self.state == c.state && steps < 200) {
            computer::step(w.self, w.counters, w.around, w.random, body);
            ++steps;
        }
        EXPECT_EQ(w.self.state, c.next) << heroStateName(c.state);
        if (c.steps > 0) {
            EXPECT_EQ(steps, c.steps) << heroStateName(c.state);
            // The count must be back at 0, or the next hold would end early by what was left over.
            EXPECT_EQ(w.counters.holdFrameCount, 0) << heroStateName(c.state);
        }
    }
}

TEST(ComputerRules, AWalkStopsShortOfTheEdgeAndEndsAfterFortySteps) {
    World w(700, true, 100);
    w.self.state = WALK;
    RecordingBody body(w.self);
    // Six steps of 3 reach 718, with the right edge at 798; a seventh would put it at 801. The
    // other 34 steps stay in place but still count, so the walk ends on the fortieth.
    for (int i = 0; i < 40; ++i) computer::walkStep(w.self, w.counters, w.around, true, body);
    EXPECT_EQ(w.self.x, 718) << "3 points a step while the body's right edge was short of 800";
    EXPECT_EQ(body.nodeX, 718);
    EXPECT_EQ(body.log, (std::vector<std::string>{"stop right"}));
    EXPECT_EQ(w.counters.moveFrameCount, 0);

    // In any other state it slides 6 points a step.
    World slide(300, false, 100);
    RecordingBody slideBody(slide.self);
    // A new fighter is not in WALK, so it takes the longer step: 300 - 6 = 294. The false argument
    // means left.
    computer::walkStep(slide.self, slide.counters, slide.around, false, slideBody);
    EXPECT_EQ(slide.self.x, 294);
}

TEST(ComputerRules, TheEndsOfItsMoves) {
    World w(400, false, 200);
    RecordingBody body(w.self);
    w.self.state = JUMP;
    w.counters.isActing = true;
    EXPECT_TRUE(computer::moveEnded(w.self, w.counters, FighterMove::JumpAwayEnd, body));
    EXPECT_EQ(w.self.state, READY) << "it lands standing";
    EXPECT_FALSE(w.counters.isActing);

    // isActing is cleared here as well, although the state is kept; left set, it would say a
    // finished move was still under way.
    w.self.state = FROZEN;
    w.counters.isActing = true;
    EXPECT_TRUE(computer::moveEnded(w.self, w.counters, FighterMove::JumpAwayEnd, body));
    EXPECT_EQ(w.self.state, FROZEN) << "a special's effect holds it";
    EXPECT_FALSE(w.counters.isActing);

    // The return value tells whether the end belongs to the computer's moves, so false leaves this
    // one to other code.
    EXPECT_FALSE(computer::moveEnded(w.self, w.counters, FighterMove::JumpEnd, body)) << "the player's end";
}

}  // namespace
