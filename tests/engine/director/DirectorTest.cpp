// Scene changes at frame boundaries, transitions, and the stopped frame loop.
#include <gtest/gtest.h>

#include <filesystem>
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
#include "engine/settings/Settings.h"

namespace eng {
namespace {

// Writes its lifecycle calls into a shared log ("A+" enter, "A*" transition finished, "A-" exit,
// "Ac" cleanup, "A~" destroyed).
class LoggedScene : public Scene {
public:
    // The label and the log are set after init, so nothing may be logged before create returns.
    // The scene is autoreleased: a test that uses it after the director might have dropped it must
    // retain it.
    static LoggedScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* scene = new LoggedScene();
        scene->init();
        scene->_label = name;
        scene->_log = log;
        scene->autorelease();
        return scene;
    }
    // The destructor writes to the log, so the log must outlive the scene. The fixture sees to
    // that by ending the director in TearDown, before its members go.
    ~LoggedScene() override { _log->push_back(_label + "~"); }
    void onEnter() override {
        // The base class runs first in each of these overrides, so an entry means that the step
        // has been completed.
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
            // Returning true claims the touch for this listener.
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
        // Leaves no scene from an earlier test, and the next line restarts the loop in case a test
        // ended with it stopped.
        director().end();
        director().startFrameLoop();
    }
    void TearDown() override {
        director().end();
        Clock::setReal();
    }
    static Director& director() { return Director::instance(); }
    // Steps until `done` holds (a callback set up between frames runs in the first or second frame,
    // depending on whether frames have run before).
    static void stepUntil(const bool& done) {
        // The flag is taken by reference, so a change made by the callback during stepFrame ends
        // the loop. Three frames is the limit, which turns a callback that never runs into a
        // failure and not a hang.
        for (int i = 0; i < 3 && !done; ++i) director().stepFrame();
        ASSERT_TRUE(done) << "the scheduled callback never ran";
    }
    static void tap() {
        // The touch begins and ends under the same id, so no finger stays down between taps.
        InputDispatcher::instance().touchBegan(0, Vec2(400, 240));
        InputDispatcher::instance().touchEnded(0, Vec2(400, 240));
    }
    std::vector<std::string> log;
};

TEST_F(DirectorTest, LaterReplacementInTheSameFrameWins) {
    director().runScene(LoggedScene::create("A", &log));
    // The first scene is entered at once, without a frame step, and with no transition its
    // finished call follows directly.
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
    // The scene starts with only the pool's reference, and the callback may not run until the
    // second frame. The retain keeps the pointer valid until the test has compared it.
    b->retain();
    bool asked = false;
    a->scheduleOnce(
        [b, &asked](float) {
            Director::instance().replaceScene(b);
            asked = true;
        },
        0, "leave");
    stepUntil(asked);
    EXPECT_EQ(director().runningScene(), a) << "the frame that asked still belongs to the old scene";
    director().stepFrame();
    EXPECT_EQ(director().runningScene(), b);
    b->release();
}

// One kind of transition under test: the name becomes part of the test name, and make builds it
// from a duration in seconds and the incoming scene.
struct TransitionCase {
    const char* name;
    std::function<Scene*(float, Scene*)> make;
};

class TransitionTest : public DirectorTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, IncomingSceneRunsFromTheFirstFrameAndTouchesWaitForTheEnd) {
    auto* a = LoggedScene::create("A", &log);
    a->countFramesAndTouches();
    director().runScene(a);
    // As a game does it: a timer of the running scene builds the next one and asks for the change.
    LoggedScene* b = nullptr;
    a->scheduleOnce(
        [this, &b](float) {
            b = LoggedScene::create("B", &log);
            // Keeps B alive for the counters read after the transition, independent of what the
            // transition and the director hold.
            b->retain();
            b->countFramesAndTouches();  // scheduled while B is built, before the change is asked for
            Director::instance().replaceScene(GetParam().make(0.5f, b));  // 30 frames
        },
        0, "leave");
    // The callback sets b, so a non-null pointer means that the change has been asked for, though
    // not yet carried out.
    for (int i = 0; i < 3 && !b; ++i) director().stepFrame();
    ASSERT_NE(b, nullptr) << "the change was never asked for";
    log.clear();
    // Taken as a baseline so that the check below measures only touches made during the
    // transition.
    const int touchesBefore = a->touches;

    for (int frame = 1; frame <= 30; ++frame) {
        director().stepFrame();
        // B's timer was scheduled before B was running. It must not tick in the frame that asked
        // for the change, and must tick exactly once in each frame after it.
        ASSERT_EQ(b->frames, frame) << "the incoming scene's timer must run on every transition frame";
        tap();
        ASSERT_EQ(a->touches - touchesBefore + b->touches, 0)
            << "touch reached a scene on transition frame " << frame;
    }
    // 0.5 s is 30 frames, and the 30th still belongs to the transition. The switch to B happens in
    // step 31, in which B's timer also runs.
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
                         ::testing::Values(TransitionCase{"Fade",
                                                          [](float s, Scene* in) -> Scene* {
                                                              return FadeTransition::create(s, in);
                                                          }},
                                           TransitionCase{"PageTurn",
                                                          [](float s, Scene* in) -> Scene* {
                                                              return PageTurnTransition::create(s, in);
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, ReplacingARunningTransitionEndsBothOfItsScenes) {
    director().runScene(LoggedScene::create("A", &log));
    director().replaceScene(FadeTransition::create(1.0f, LoggedScene::create("B", &log)));
    // One frame is enough to start the one-second transition, so both A and B are on stage when C
    // is asked for.
    director().stepFrame();
    director().replaceScene(LoggedScene::create("C", &log));
    director().stepFrame();
    // A leaves before B, and both are gone before C enters. B has no finished entry because its
    // transition never reached the end.
    EXPECT_EQ(joined(log), "A+ A* B+ A- Ac A~ B- Bc B~ C+ C* ");
    // A transition blocks input while it runs. If that were lifted only on a normal finish, the
    // next scene would never receive a touch.
    EXPECT_TRUE(InputDispatcher::instance().isEnabled())
        << "input must come back when a transition is cut short";
}

TEST_F(DirectorTest, StoppedFrameLoopLetsNoGameTimePass) {
    Clock::setFixed(1000);
    auto* scene = LoggedScene::create("A", &log);
    scene->countFramesAndTouches();
    auto* mover = Node::create();
    scene->addChild(mover);
    director().runScene(scene);
    mover->runAction(MoveBy::create(0.3f, Vec2(180, 0)));  // 18 frames, 10 points a frame

    // The move may start in the first or second frame, so the test steps until it shows and counts
    // from there.
    for (int i = 0; i < 3 && mover->getPositionX() == 0; ++i) director().stepFrame();
    ASSERT_FLOAT_EQ(mover->getPositionX(), 10) << "the move's first frame";
    // Eight more frames bring the move to its 9th, at 90 points, halfway through.
    for (int i = 0; i < 8; ++i) director().stepFrame();
    const uint64_t framesBefore = director().frameCount();
    const int timerBefore = scene->frames;
    const int64_t clockBefore = Clock::fixedFrames();
    director().stopFrameLoop();
    // A step returns false while the loop is stopped, but each call still advances the fixed clock
    // by one frame.
    for (int i = 0; i < 120; ++i) EXPECT_FALSE(director().stepFrame());
    EXPECT_EQ(director().frameCount(), framesBefore);
    EXPECT_EQ(scene->frames, timerBefore) << "timers must not run while the frame loop is stopped";
    EXPECT_FLOAT_EQ(mover->getPositionX(), 90) << "actions must not move while the frame loop is stopped";
    EXPECT_EQ(Clock::fixedFrames() - clockBefore, 120)
        << "the fixed clock still follows real time while away";

    director().startFrameLoop();
    // Eight frames after the restart the mover is at 90 + 80 = 170. The 120 stopped frames are not
    // caught up, or the move would already be over.
    for (int i = 0; i < 8; ++i) director().stepFrame();
    EXPECT_FLOAT_EQ(mover->getPositionX(), 170);
    director().stepFrame();
    EXPECT_FLOAT_EQ(mover->getPositionX(), 180) << "the move must end on its 18th stepped frame";
    // Eight frames and then one more have run since the restart, and the timer ticked once in
    // each.
    EXPECT_EQ(scene->frames, timerBefore + 9);
}

TEST_F(DirectorTest, SettingsWrittenDuringAFrameAreSavedAtItsEnd) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("runtime-settings-" + std::to_string(::getpid()));
    Settings& settings = Settings::instance();
    settings.setFolder(dir.string());
    auto* scene = LoggedScene::create("A", &log);
    scene->scheduleOnce(
        [&settings](float) {
            // Both writes mark the settings as dirty within the frame; the callback checks this
            // before the end of the frame can save them.
            settings.setInt("level", 3);
            settings.setBool("seen", true);
            EXPECT_TRUE(settings.isDirty());
        },
        0, "write");
    director().runScene(scene);
    // The file is the sign that the callback has run, because a frame that saves its settings ends
    // with the dirty flag cleared.
    for (int i = 0; i < 3 && !settings.isDirty() && !std::filesystem::exists(settings.filePath()); ++i) {
        director().stepFrame();
    }
    EXPECT_FALSE(settings.isDirty()) << "the frame must end with its settings saved";
    EXPECT_TRUE(std::filesystem::exists(settings.filePath()));
    // Settings is a singleton, so it is pointed away from the temporary folder before that folder
    // is deleted.
    settings.setFolder("");
    std::filesystem::remove_all(dir);
}

TEST(PageTurnMesh, CoversThePageAtTheStartAndLeavesItAtTheEnd) {
    std::vector<Vertex2D> vertices;
    std::vector<int> indices;
    PageTurnTransition::buildPageMesh(0, Size(800, 480), vertices, indices);
    // The limits start reversed and far out, so the first vertex replaces both.
    float minX = 1e9f, maxX = -1e9f;
    for (const Vertex2D& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_FLOAT_EQ(minX, 0);
    EXPECT_FLOAT_EQ(maxX, 800);
    PageTurnTransition::buildPageMesh(1, Size(800, 480), vertices, indices);
    // The same vectors are passed again, so this also shows that a call replaces the old vertices:
    // one left at x = 800 would fail.
    for (const Vertex2D& v : vertices) ASSERT_LE(v.position.x, 0) << "the turned page must be off screen";
}

TEST(PageTurnMesh, TheTurnedPartShowsThePaperBackNeverThePageMirrored) {
    std::vector<Vertex2D> vertices;
    std::vector<int> front, back;
    // With a back list given, the turned columns go there and front keeps only those that show the
    // picture.
    PageTurnTransition::buildPageMesh(0.5f, Size(800, 480), vertices, front, &back);
    ASSERT_FALSE(back.empty()) << "half way the page's back shows";
    ASSERT_FALSE(front.empty());
    // Texture coordinates rise to the right on the front; on the back they would run the other way
    // (mirrored), so the back must be drawn apart from the picture.
    for (size_t t = 0; t + 2 < front.size(); t += 6) {
        // A column takes six indices, two triangles; the first and third index give its left and
        // right side on an unmirrored page. The small tolerance allows for columns seen almost
        // edge on.
        const Vertex2D& a = vertices[size_t(front[t])];
        const Vertex2D& c = vertices[size_t(front[t + 2])];
        EXPECT_GE(c.position.x, a.position.x - 1e-3f) << "a front column must not be mirrored";
    }
    std::vector<int> all;
    PageTurnTransition::buildPageMesh(0.5f, Size(800, 480), vertices, all);
    // The same progress and size give the same columns, so splitting them must neither drop nor
    // repeat any.
    EXPECT_EQ(all.size(), front.size() + back.size()) << "without a back list every column is in one list";
}

}  // namespace
}  // namespace eng
