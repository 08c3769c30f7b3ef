// A fighter's moves as data land, frame by frame and bit for bit, where the engine's relative moves, their
// sequences and end callbacks put a node: alone, several at once, under walking steps, against a setter that
// keeps the body on the stage, with legs of no time and with a way down that is the way up negated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "game/rules/FighterMoves.h"

namespace {

constexpr float kLow = 0, kHigh = 700;

// The node's setter keeps x inside kLow..kHigh, as the computer's keeps its body on the stage.
class StageNode : public eng::Node {
public:
    static StageNode* make() {
        auto* n = new StageNode();
        n->init();
        n->autorelease();
        return n;
    }
    using eng::Node::setPosition;
    void setPosition(const eng::Vec2& p) override {
        eng::Node::setPosition(eng::Vec2(std::clamp(p.x, kLow, kHigh), p.y));
    }
};

class StageBody final : public MoveBody {
public:
    MovePoint position() const override { return point; }
    void place(MovePoint p) override { point = MovePoint{std::clamp(p.x, kLow, kHigh), p.y}; }
    MovePoint point;
};

struct Spec {
    int at;  // the frame whose input starts it
    bool chained;
    float seconds, dx, dy;
    bool twoLegs = false;
    bool secondIsReverse = false;  // the way back: the first leg negated
    float seconds2 = 0, dx2 = 0, dy2 = 0;
    bool withEnd = false;
};

struct Case {
    const char* name;
    MovePoint from;
    float walk;  // points added to x in every frame's timers, before the moves step
    std::vector<Spec> moves;
};

bool same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

eng::FiniteTimeAction* engineMove(const Spec& s, std::vector<int>& ends, int index, const int& frame) {
    auto* first = eng::MoveBy::create(s.seconds, eng::Vec2(s.dx, s.dy));
    if (!s.chained) return first;
    std::vector<eng::FiniteTimeAction*> parts{first};
    if (s.twoLegs)
        parts.push_back(s.secondIsReverse ? first->reverse()
                                          : eng::MoveBy::create(s.seconds2, eng::Vec2(s.dx2, s.dy2)));
    if (s.withEnd)
        parts.push_back(eng::CallFunction::create([&ends, index, &frame] { ends[index] = frame; }));
    return eng::Sequence::create(parts);
}

FighterMove dataMove(const Spec& s, MovePoint at) {
    if (!s.chained) return FighterMove::single(s.seconds, s.dx, s.dy, at);
    const FighterMove::End end = s.withEnd ? FighterMove::JumpEnd : FighterMove::NoEnd;
    if (!s.twoLegs) return FighterMove::chain(s.seconds, s.dx, s.dy, end);
    if (s.secondIsReverse) return FighterMove::chain(s.seconds, s.dx, s.dy, s.seconds, -s.dx, -s.dy, end);
    return FighterMove::chain(s.seconds, s.dx, s.dy, s.seconds2, s.dx2, s.dy2, end);
}

}  // namespace

TEST(FighterMoves, LandWhereTheEnginesMovesPutANode) {
    const Case cases[] = {
        {"a knock-back alone", {123.4f, 80}, 0, {{0, false, 0.3f, 40, 0}}},
        {"a knock-back while walking", {123.4f, 80}, 3, {{2, false, 0.3f, -37.5f, 0}}},
        {"a jump with a knock-back on top",
         {301.7f, 80},
         0,
         {{0, true, 0.3f, 0, 240, true, true, 0, 0, 0, true}, {7, false, 0.3f, -60, 0}}},
        {"two knock-backs and a hop",
         {455.25f, 80},
         -3,
         {{0, false, 0.3f, 20, 0}, {5, false, 0.3f, 20, 0}, {9, true, 0.4f, 0, 150, true, true}}},
        {"a lunge and a jump away cut by the stage's edge",
         {650, 80},
         0,
         {{0, true, 0.4f, 120, 0, false, false, 0, 0, 0, true},
          {30, true, 0.3f, 80, 240, true, false, 0.3f, 80, -240, true}}},
        {"legs of no time",
         {100.1f, 80},
         1.5f,
         {{0, true, 0, 10, 0, true, false, 0.3f, 5, 5, true},
          {3, false, 0, 7, 0},
          {4, true, 0.2f, 3, 0, true, false, 0, -1, 0, true}}},
        {"odd lengths and fractions",
         {0.1f, 77.7f},
         0.3f,
         {{1, false, 0.35f, 33.3f, -7.7f},
          {1, true, 1.0f / 60, 0.7f, 0.1f, true, true, 0, 0, 0, true},
          {6, false, 0.9f, -0.33f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ActionManager& manager = eng::ActionManager::instance();
        StageNode* node = StageNode::make();
        node->retain();
        node->eng::Node::setPosition(eng::Vec2(c.from.x, c.from.y));
        StageBody body;
        body.point = c.from;

        const int count = static_cast<int>(c.moves.size());
        std::vector<int> engineEnds(count, -1), dataEnds(count, -1);
        std::vector<FighterMove> running;
        std::vector<int> runningIndex;
        std::vector<uint64_t> firstFrames;
        int frame = 0;
        for (frame = 0; frame < 120; ++frame) {
            // Input: moves begin, stepping from the frame after the one they begin in.
            for (int i = 0; i < count; ++i) {
                if (c.moves[i].at != frame) continue;
                node->runAction(engineMove(c.moves[i], engineEnds, i, frame));
                running.push_back(dataMove(c.moves[i], body.point));
                runningIndex.push_back(i);
                firstFrames.push_back(manager.currentFrame() + 1);  // as the manager counts
            }
            // Timers: a walking step.
            if (c.walk != 0) {
                node->setPosition(node->getPosition() + eng::Vec2(c.walk, 0));
                body.place(MovePoint{body.point.x + c.walk, body.point.y});
            }
            // Actions.
            manager.update(1.0f / 60);
            for (size_t k = 0; k < running.size();) {
                if (firstFrames[k] > manager.frameCount() || !stepMove(running[k], body)) {
                    ++k;
                    continue;
                }
                if (running[k].end != FighterMove::NoEnd) dataEnds[runningIndex[k]] = frame;
                running.erase(running.begin() + static_cast<long>(k));
                runningIndex.erase(runningIndex.begin() + static_cast<long>(k));
                firstFrames.erase(firstFrames.begin() + static_cast<long>(k));
            }
            eng::AutoreleasePool::instance().drain();
            ASSERT_TRUE(same(node->getPositionX(), body.point.x) && same(node->getPositionY(), body.point.y))
                << "frame " << frame << ": the node is at " << node->getPositionX() << ", "
                << node->getPositionY() << ", the data at " << body.point.x << ", " << body.point.y;
        }
        EXPECT_EQ(dataEnds, engineEnds) << "the ends came in other frames";
        EXPECT_TRUE(running.empty());
        node->cleanup();
        node->release();
        eng::AutoreleasePool::instance().drain();
    }
}
