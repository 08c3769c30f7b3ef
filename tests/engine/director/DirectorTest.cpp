// Scene changes at frame boundaries, transitions, and the stopped frame loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/clock/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/FadeTransition.h"
#include "engine/director/PageTurnTransition.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Writes its lifecycle calls into a shared log ("A+" enter, "A*" transition finished, "A-" exit,
// "Ac" cleanup, "A~" destroyed).
class LoggedScene : public Scene {
public:
    static LoggedScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* scene = new LoggedScene();
        scene->init();
        scene->_label = name;
        scene->_log = log;
        scene->autorelease();
        return scene;
    }
    ~LoggedScene() override { _log->push_back(_label + "~"); }
    void onEnter() override {
        Scene::onEnter();
        _log->push_back(_label + "+");
    }
    void onTransitionFinished() override {
        Scene::onTransitionFinished();
        _log->push_back(_label + "*");
    }
    void onExit() override {
        Scene::onExit();
        _log->push_back(_label + "-");
    }
    void cleanup() override {
        Scene::cleanup();
        _log->push_back(_label + "c");
    }

    // Counts frames from a timer scheduled before the scene is running, and touches that began on it.
    void countFramesAndTouches() {
        schedule([this](float) { ++frames; }, "count");
        auto* listener = TouchListener::create();
        listener->onBegan = [this](Touch*) {
            ++touches;
            return true;
        };
        InputDispatcher::instance().addTouchListener(listener, this);
    }
    int frames = 0;
    int touches = 0;

private:
    std::string _label;
    std::vector<std::string>* _log = nullptr;
};

std::string joined(const std::vector<std::string>& log) {
    std::string text;
    for (const std::string& entry : log) text += entry + " ";
    return text;
}

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        director().end();
        director().startFrameLoop();
    }
    void TearDown() override {
        director().end();
        Clock::setReal();
    }
    static Director& director() { return Director::instance(); }
    static void tap() {
        InputDispatcher::instance().touchBegan(0, Vec2(400, 240));
        InputDispatcher::instance().touchEnded(0, Vec2(400, 240));
    }
    std::vector<std::string> log;
};

TEST_F(DirectorTest, LaterReplacementInTheSameFrameWins) {
    director().runScene(LoggedScene::create("A", &log));
    EXPECT_EQ(joined(log), "A+ A* ");
    log.clear();

    auto* b = LoggedScene::create("B", &log);
    auto* c = LoggedScene::create("C", &log);
    director().replaceScene(b);
    director().replaceScene(c);
    EXPECT_NE(director().runningScene(), c) << "a replacement must wait for the frame boundary";

    director().stepFrame();
    EXPECT_EQ(director().runningScene(), c);
    // B was never entered; the old scene leaves before the new one enters, and both old ones are freed.
    EXPECT_EQ(joined(log), "A- Ac C+ C* A~ B~ ");
}

TEST_F(DirectorTest, ReplacementRequestedDuringAFrameTakesEffectAtTheNextOne) {
    auto* a = LoggedScene::create("A", &log);
    director().runScene(a);
    auto* b = LoggedScene::create("B", &log);
    b->retain();
    a->scheduleOnce([b](float) { Director::instance().replaceScene(b); }, 0, "leave");
    director().stepFrame();
    EXPECT_EQ(director().runningScene(), a) << "the frame that asked still belongs to the old scene";
    director().stepFrame();
    EXPECT_EQ(director().runningScene(), b);
    b->release();
}

struct TransitionCase {
    const char* name;
    std::function<Scene*(float, Scene*)> make;
};

class TransitionTest : public DirectorTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, IncomingSceneRunsFromTheFirstFrameAndTouchesWaitForTheEnd) {
    auto* a = LoggedScene::create("A", &log);
    a->countFramesAndTouches();
    director().runScene(a);
    log.clear();
    auto* b = LoggedScene::create("B", &log);
    b->countFramesAndTouches();  // scheduled while B is built, before the change is asked for
    b->retain();
    director().replaceScene(GetParam().make(0.5f, b));  // 30 frames

    for (int frame = 1; frame <= 30; ++frame) {
        director().stepFrame();
        ASSERT_EQ(b->frames, frame) << "the incoming scene's timer must run on every transition frame";
        tap();
        ASSERT_EQ(a->touches + b->touches, 0) << "touch reached a scene on transition frame " << frame;
    }
    EXPECT_NE(director().runningScene(), b) << "the transition still shows its last frame";
    director().stepFrame();
    EXPECT_EQ(director().runningScene(), b);
    EXPECT_EQ(b->frames, 31);
    tap();
    EXPECT_EQ(b->touches, 1) << "touches must come back once the transition has ended";
    // B entered when the transition started and finished it at the end; A left at the end.
    EXPECT_EQ(joined(log), "B+ A- Ac A~ B* ");
    b->release();
}

INSTANTIATE_TEST_SUITE_P(Transitions, TransitionTest,
                         ::testing::Values(TransitionCase{"Fade", [](float s, Scene* in) -> Scene* {
                                               return FadeTransition::create(s, in);
                                           }},
                                           TransitionCase{"PageTurn", [](float s, Scene* in) -> Scene* {
                                               return PageTurnTransition::create(s, in);
                                           }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, ReplacingARunningTransitionEndsBothOfItsScenes) {
    director().runScene(LoggedScene::create("A", &log));
    director().replaceScene(FadeTransition::create(1.0f, LoggedScene::create("B", &log)));
    director().stepFrame();
    director().replaceScene(LoggedScene::create("C", &log));
    director().stepFrame();
    EXPECT_EQ(joined(log), "A+ A* B+ A- Ac A~ B- Bc B~ C+ C* ");
    EXPECT_TRUE(InputDispatcher::instance().isEnabled()) << "input must come back when a transition is cut short";
}

TEST_F(DirectorTest, StoppedFrameLoopLetsNoGameTimePass) {
    Clock::setFixed(1000);
    auto* scene = LoggedScene::create("A", &log);
    scene->countFramesAndTouches();
    auto* mover = Node::create();
    scene->addChild(mover);
    director().runScene(scene);
    mover->runAction(MoveBy::create(0.3f, Vec2(180, 0)));  // 18 frames, 10 points a frame

    for (int i = 0; i < 9; ++i) director().stepFrame();
    const uint64_t framesBefore = director().frameCount();
    director().stopFrameLoop();
    for (int i = 0; i < 120; ++i) EXPECT_FALSE(director().stepFrame());
    EXPECT_EQ(director().frameCount(), framesBefore);
    EXPECT_EQ(scene->frames, 9) << "timers must not run while the frame loop is stopped";
    EXPECT_FLOAT_EQ(mover->getPositionX(), 90) << "actions must not move while the frame loop is stopped";
    EXPECT_EQ(Clock::fixedFrames(), 129) << "the fixed clock still follows real time while the game is away";

    director().startFrameLoop();
    for (int i = 0; i < 8; ++i) director().stepFrame();
    EXPECT_FLOAT_EQ(mover->getPositionX(), 170);
    director().stepFrame();
    EXPECT_FLOAT_EQ(mover->getPositionX(), 180) << "the move must end on its 18th stepped frame";
    EXPECT_EQ(scene->frames, 18);
}

TEST(PageTurnMesh, CoversThePageAtTheStartAndLeavesItAtTheEnd) {
    std::vector<Vertex2D> vertices;
    std::vector<int> indices;
    PageTurnTransition::buildPageMesh(0, Size(800, 480), vertices, indices);
    float minX = 1e9f, maxX = -1e9f;
    for (const Vertex2D& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_FLOAT_EQ(minX, 0);
    EXPECT_FLOAT_EQ(maxX, 800);
    PageTurnTransition::buildPageMesh(1, Size(800, 480), vertices, indices);
    for (const Vertex2D& v : vertices) ASSERT_LE(v.position.x, 0) << "the turned page must be off screen";
}

}  // namespace
}  // namespace eng
