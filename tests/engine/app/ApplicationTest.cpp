// The application's launch order, lifecycle and injected events on the headless platform.
#include <gtest/gtest.h>

#include <memory>

#include "AppFixture.h"
#include "engine/app/headless/HeadlessPlatform.h"

namespace eng::testing {
namespace {

class HeadlessApp : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<HeadlessPlatform>();
        platform = owned.get();
        app = std::make_unique<RecordingApp>(&recorded);
        app->setPlatform(std::move(owned));
        ASSERT_TRUE(app->launch());
    }
    void TearDown() override { app.reset(); }
    Recorded recorded;
    std::unique_ptr<RecordingApp> app;
    HeadlessPlatform* platform = nullptr;
};

TEST_F(HeadlessApp, LaunchAsksForContextAttributesBeforeTheLaunchCallback) {
    EXPECT_EQ(joined(recorded.calls), "context | launched");
    const ContextAttributes& attributes = View::contextAttributes();
    EXPECT_EQ(attributes.depth, 24);
    EXPECT_EQ(attributes.stencil, 8);
    EXPECT_TRUE(Director::instance().view()->isHeadless());
}

TEST_F(HeadlessApp, InjectedEventsArriveInTheNextFrameInOrder) {
    platform->touchBegan(0, Vec2(100, 50));
    platform->touchBegan(3, Vec2(700, 400));
    platform->touchMoved(0, Vec2(120, 60));
    platform->keyPressed(KeyCode::BACK);
    platform->keyReleased(KeyCode::BACK);
    EXPECT_TRUE(recorded.input.empty()) << "events must wait for the frame's input phase";
    app->stepFrame();
    EXPECT_EQ(joined(recorded.input),
              "began 0 100,50 | began 3 700,400 | moved 0 120,60 | key 6 down | key 6 up");
}

TEST_F(HeadlessApp, BackgroundStopsFramesUntilForeground) {
    app->runFrames(3);
    const uint64_t before = Director::instance().frameCount();
    platform->sendBackground();
    platform->touchBegan(0, Vec2(1, 1));  // nobody can touch a game in the background
    EXPECT_EQ(app->runFrames(10), 10);
    EXPECT_EQ(Director::instance().frameCount(), before) << "no frame may step in the background";
    platform->sendForeground();
    app->runFrames(2);
    EXPECT_EQ(Director::instance().frameCount(), before + 2);
    EXPECT_EQ(joined(recorded.calls), "context | launched | background | foreground");
    EXPECT_TRUE(recorded.input.empty()) << "input sent while in the background must be dropped";
}

TEST_F(HeadlessApp, QuitEndsRunWithItsExitCode) {
    platform->sendQuit(3);
    EXPECT_EQ(app->run(), 3);
    EXPECT_EQ(Director::instance().runningScene(), nullptr) << "run() must end the scenes on the way out";
}

}  // namespace
}  // namespace eng::testing
