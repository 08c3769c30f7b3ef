// Node geometry, space conversions, child order, lifecycle, pause, cleanup and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingRenderer.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Frames as the loop runs them; the test body acts as the input phase of the coming frame.
void frames(int n) {
    for (int i = 0; i < n; ++i) {
        // The pool is drained last, so a node that only the pool holds dies at the end of the
        // first frame; a test that uses one for longer must retain it or its parent.
        Scheduler::instance().update(1.0f / 60);
        ActionManager::instance().update(1.0f / 60);
        AutoreleasePool::instance().drain();
    }
}

// The frame that what the test body starts belongs to.
uint64_t now() {
    return Scheduler::instance().currentFrame();
}

// Runs frames up to and including frame `last`.
void runThrough(uint64_t last) {
    while (Scheduler::instance().frameCount() < last) frames(1);
}

// Checks that every node made by a test is gone at its end.
class NodeTest : public ::testing::Test {
protected:
    int baseline = 0;
    void SetUp() override {
        // Nodes left in the pool by an earlier test would otherwise raise the baseline, vanish
        // later and hide a leak.
        AutoreleasePool::instance().drain();
        baseline = Node::liveNodeCount();
    }
    void TearDown() override {
        AutoreleasePool::instance().drain();
        EXPECT_EQ(Node::liveNodeCount(), baseline) << "nodes leaked";
        EXPECT_EQ(Scheduler::instance().scheduleCount(), 0u) << "schedules leaked";
    }
};

// Records the order of draws and the cascaded state each node got.
class DrawLogNode : public Node {
public:
    // The log is borrowed and must outlive the last draw; the pool owns the first reference.
    static DrawLogNode* create(std::vector<std::string>* log, const std::string& name) {
        auto* n = new DrawLogNode();
        n->init();
        n->_log = log;
        n->setName(name);
        n->autorelease();
        return n;
    }
    void draw(Renderer&, const AffineTransform&, const DrawState& state) override {
        _log->push_back(getName());
        lastState = state;
    }
    DrawState lastState;

private:
    std::vector<std::string>* _log = nullptr;
};

void expectRect(const Rect& r, float x0, float y0, float x1, float y1, const char* what) {
    EXPECT_NEAR(r.getMinX(), x0, 1e-4) << what;
    EXPECT_NEAR(r.getMinY(), y0, 1e-4) << what;
    EXPECT_NEAR(r.getMaxX(), x1, 1e-4) << what;
    EXPECT_NEAR(r.getMaxY(), y1, 1e-4) << what;
}

}  // namespace

TEST_F(NodeTest, BoundingBoxes) {
    Node* n = Node::create();
    n->setPosition(100, 0);
    n->setContentSize(Size(80, 120));
    n->setScaleX(-1);
    // With the anchor at the origin, local x 0..80 times -1 gives 0..-80, which position 100 moves
    // to 100..20; the box has to put the smaller edge first.
    expectRect(n->getBoundingBox(), 20, 0, 100, 120, "a mirrored node spans x 20..100");

    n->setScaleX(1);
    n->setAnchorPoint(Vec2(0.5f, 0));
    expectRect(n->getBoundingBox(), 60, 0, 140, 120, "bottom-centre anchor");
    n->setScaleX(-1);
    expectRect(n->getBoundingBox(), 60, 0, 140, 120, "mirroring around a centred anchor keeps the box");

    n->setScaleX(1);
    n->setAnchorPoint(Vec2(0, 0));
    n->setRotation(90);
    // A clockwise quarter turn sends the width of 80 down to y -80 and the height of 120 right to
    // x 100 + 120 = 220.
    expectRect(n->getBoundingBox(), 100, -80, 220, 0, "a quarter turn clockwise");
}

TEST_F(NodeTest, SpaceConversions) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 10);
    parent->addChild(child);
    // The child's origin lands at (100 + 2 * 10, 50 + 2 * 10) = (120, 70), and the point (1, 2)
    // adds its doubled offset (2, 4).
    const Vec2 world = child->convertToWorldSpace(Vec2(1, 2));
    EXPECT_NEAR(world.x, 122, 1e-4);
    EXPECT_NEAR(world.y, 74, 1e-4);
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 2, 1e-4);

    child->setRotation(90);  // clockwise: the child's x axis points down the screen
    const Vec2 down = child->convertToWorldSpace(Vec2(5, 0));
    EXPECT_NEAR(down.x, 120, 1e-4);
    EXPECT_NEAR(down.y, 60, 1e-4);
    const Vec2 local = child->convertToNodeSpace(down);
    EXPECT_NEAR(local.x, 5, 1e-4);
    EXPECT_NEAR(local.y, 0, 1e-4);

    // The width of 10 now runs down over 2 * 10 = 20 units and the height of 4 runs right over 2 *
    // 4 = 8.
    child->setContentSize(Size(10, 4));  // on screen: x 120..128, y 50..70
    EXPECT_TRUE(child->hitTest(Vec2(120, 70))) << "the corner at the child's origin is on it";
    EXPECT_TRUE(child->hitTest(Vec2(125, 55)));
    EXPECT_FALSE(child->hitTest(Vec2(125, 71)));
    EXPECT_FALSE(child->hitTest(Vec2(118, 55)));
}

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
    Node* root = Node::create();
    auto add = [&](const std::string& name, int z) {
        Node* n = Node::create();
        root->addChild(n, z, name);
        return n;
    };
    add("a1", 1);
    Node* b0 = add("b0", 0);
    add("c1", 1);
    add("dm", -1);
    add("e0", 0);
    auto names = [&] {
        std::string s;
        for (Node* n : root->getChildren()) s += n->getName() + " ";
        return s;
    };
    // Arrival was a1, b0, c1, dm, e0; the sort by z must keep arrival order among equals.
    EXPECT_EQ(names(), "dm b0 e0 a1 c1 ");
    root->reorderChild(b0, 1);
    EXPECT_EQ(names(), "dm e0 a1 c1 b0 ") << "a reordered child goes behind its new z siblings";
    // Changing z through the child counts as a new arrival as well: b0 comes after e0 although it
    // was added first.
    b0->setLocalZOrder(0);
    EXPECT_EQ(names(), "dm e0 b0 a1 c1 ");
}

TEST_F(NodeTest, FindChildren) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* deep = Node::create();
    Node* b = Node::create();
    root->addChild(a, 0, "a");
    a->addChild(deep, 0, "target");
    root->addChild(b, 0, 7);
    b->setName("target");
    // Both deep and b carry the name. The recursive search finishes a's subtree first, while
    // getChildByName() looks at direct children only and so must return b.
    EXPECT_EQ(root->findChildByNameRecursive("target"), deep) << "depth first: a's subtree comes before b";
    EXPECT_EQ(root->getChildByName("target"), b);
    EXPECT_EQ(root->getChildByTag(7), b);
    EXPECT_EQ(root->getChildByTag(-5), nullptr);
    EXPECT_EQ(b->getTag(), 7);
    EXPECT_EQ(Node::create()->getTag(), -1);
}

TEST_F(NodeTest, PauseStopsOwnSchedulesAndActionsOnly) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // Each frame drains the pool, so without this reference the parent would be deleted after the
    // first one, and the child with it.
    parent->retain();
    const uint64_t started = now();
    int parentTicks = 0, childTicks = 0;
    parent->schedule([&](float) { ++parentTicks; }, "tick");
    child->schedule([&](float) { ++childTicks; }, "tick");
    parent->runAction(MoveBy::create(1, Vec2(60, 0)));
    parent->pause();
    parent->schedule([&](float) { ++parentTicks; }, "later");  // scheduled while paused: paused too
    runThrough(started + 10);
    EXPECT_EQ(parentTicks, 0);
    EXPECT_EQ(childTicks, 10) << "a paused node's children keep their schedules";
    EXPECT_FLOAT_EQ(parent->getPositionX(), 0);
    parent->resume();
    runThrough(started + 15);
    // At 60 units a second the move makes one unit a frame, and two schedules run five times each;
    // the ten paused frames count for neither.
    EXPECT_EQ(parentTicks, 10);
    EXPECT_FLOAT_EQ(parent->getPositionX(), 5);
    // Takes the endless schedules off the node and its child before the locals their lambdas refer
    // to go out of scope.
    parent->cleanup();
    parent->release();
}

TEST_F(NodeTest, LifecycleAndCleanupOnRemoval) {
    // Each override counts and then calls the base version, which does the actual work: it keeps
    // isRunning() right and carries the event on to the children.
    struct Probe : Node {
        int enters = 0, exits = 0, cleanups = 0;
        void onEnter() override { ++enters, Node::onEnter(); }
        void onExit() override { ++exits, Node::onExit(); }
        void cleanup() override { ++cleanups, Node::cleanup(); }
    };
    Scene* scene = Scene::create();
    scene->retain();
    EXPECT_EQ(scene->getContentSize(), Size(800, 480));
    scene->onEnter();
    auto* probe = new Probe();
    probe->init();
    probe->autorelease();
    Node* inner = Node::create();
    probe->addChild(inner);
    scene->addChild(probe);
    EXPECT_TRUE(probe->isRunning());
    EXPECT_TRUE(inner->isRunning()) << "adding to a running parent enters the whole subtree";
    EXPECT_EQ(probe->enters, 1);

    int ticks = 0;
    inner->schedule([&](float) { ++ticks; }, "tick");
    inner->runAction(MoveBy::create(1, Vec2(1, 1)));
    InputDispatcher::instance().addTouchListener(TouchListener::create(), inner);

    // Keeps probe and inner alive past the removal and the frames below, so that the silent tick
    // is due to cleanup and not to deletion.
    probe->retain();
    scene->removeChild(probe, false);
    EXPECT_EQ(probe->exits, 1);
    EXPECT_FALSE(inner->isRunning());
    EXPECT_EQ(probe->cleanups, 0);
    EXPECT_TRUE(inner->isScheduled("tick")) << "removal without cleanup keeps the schedules";
    scene->addChild(probe);
    scene->removeChild(probe);  // with cleanup
    EXPECT_EQ(probe->cleanups, 1);
    EXPECT_FALSE(inner->isScheduled("tick"));
    EXPECT_EQ(inner->runningActionCount(), 0u);
    // The listener was tied to inner, and cleaning up probe's subtree must take it out of the
    // dispatcher too.
    EXPECT_EQ(InputDispatcher::instance().listenerCount(), 0u);
    frames(3);
    EXPECT_EQ(ticks, 0);
    probe->release();
    scene->onExit();
    scene->cleanup();
    scene->release();
}

TEST_F(NodeTest, ScheduledCallbackMayDestroyItsOwnNode) {
    Node* parent = Node::create();
    parent->retain();
    Node* child = Node::create();
    parent->addChild(child);
    int calls = 0, siblingCalls = 0;
    child->schedule(
        [&](float) {
            ++calls;
            child->removeFromParent();  // the last reference: the node is deleted right here
        },
        "suicide");
    // Scheduled second, so it is due later in the same frame in which the first callback deletes
    // the node.
    child->schedule([&](float) { ++siblingCalls; }, "sibling");
    // Drops the pool's references, which leaves the parent as the child's only owner; otherwise
    // the deletion would wait for the drain at the end of the frame.
    AutoreleasePool::instance().drain();
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(siblingCalls, 0) << "the removed node's other callback of the same frame must not run";
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->release();
}

TEST_F(NodeTest, VisitDrawsInZOrderWithCascadedState) {
    std::vector<std::string> log;
    RecordingRenderer renderer;
    DrawLogNode* root = DrawLogNode::create(&log, "root");
    DrawLogNode* front = DrawLogNode::create(&log, "front");
    DrawLogNode* behind = DrawLogNode::create(&log, "behind");
    DrawLogNode* grandchild = DrawLogNode::create(&log, "grandchild");
    DrawLogNode* hidden = DrawLogNode::create(&log, "hidden");
    root->addChild(front, 1);
    root->addChild(behind, -1);
    front->addChild(grandchild);
    front->addChild(hidden);
    // This node is visible itself; it must stay undrawn because the visit does not descend below a
    // hidden one.
    hidden->addChild(DrawLogNode::create(&log, "underHidden"));
    hidden->setVisible(false);
    root->setOpacity(128);
    front->setOpacity(128);
    front->setColor(Color3B(255, 0, 128));
    grandchild->setColor(Color3B(128, 255, 255));
    // Children with a negative z are drawn before their parent and the others after it.
    root->visit(renderer, AffineTransform::identity(), DrawState());
    EXPECT_EQ(log, (std::vector<std::string>{"behind", "root", "front", "grandchild"}));
    // 128 * 128 / 255 is 64.25, hence 64. The colours combine per channel in the same way: 255 *
    // 128 / 255 = 128, then 0, then 128 * 255 / 255 = 128.
    EXPECT_EQ(grandchild->lastState.opacity, 64) << "opacity multiplies down the tree";
    EXPECT_EQ(grandchild->lastState.color, Color3B(128, 0, 128)) << "colour multiplies down the tree";
}

TEST_F(NodeTest, LiveNodeCountFollowsOwnership) {
    {
        Node* root = Node::create();
        root->retain();
        for (int i = 0; i < 5; ++i) root->addChild(Node::create());
        // After the drain the five children are held by root alone and root by the test, which
        // gives 5 + 1 nodes.
        AutoreleasePool::instance().drain();
        EXPECT_EQ(Node::liveNodeCount(), baseline + 6) << "children live as long as their parent";
        root->removeAllChildren();
        EXPECT_EQ(Node::liveNodeCount(), baseline + 1);
        root->release();
    }
    EXPECT_EQ(Node::liveNodeCount(), baseline);
}
