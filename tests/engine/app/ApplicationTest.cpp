// The application's launch order, lifecycle and injected events on the headless platform.
#include <gtest/gtest.h>

#include <memory>

#include "AppFixture.h"
#include "engine/app/headless/HeadlessPlatform.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/settings/Settings.h"
#include "tests/support/TempDir.h"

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

// The real-time loop's tick (the desktop window and the browser call it with their own clocks): the due
// steps each run input, scheduler and actions, the frame is drawn once after the last.
TEST_F(HeadlessApp, TickRunsTheDueStepsAndDrawsOnceAfterTheLast) {
    Director& director = Director::instance();
    auto& renderer = dynamic_cast<HeadlessRenderer&>(director.renderer());
    director.setDrawOnlyChanges(false);  // this still scene is drawn whenever a tick draws
    constexpr double step = 1.0 / 60, start = 500;
    struct Tick {
        double at;  // in steps after the first tick
        int steps, draws;
    };
    const Tick ticks[] = {{0, 1, 1}, {1, 1, 1}, {1.5, 0, 0}, {4.2, 3, 1}, {18, 4, 1}, {60, 1, 1}};
    for (const Tick& t : ticks) {
        const uint64_t frames = director.frameCount(), drawn = renderer.framesDrawn();
        EXPECT_EQ(app->tick(start + t.at * step), t.steps) << "tick at step " << t.at;
        EXPECT_EQ(director.frameCount() - frames, uint64_t(t.steps)) << "tick at step " << t.at;
        EXPECT_EQ(renderer.framesDrawn() - drawn, uint64_t(t.draws)) << "tick at step " << t.at;
    }

    // The step hook numbers the slots and can end a tick early.
    int slots = 0;
    app->setStepHook([&slots] { return ++slots <= 2; });
    EXPECT_EQ(app->tick(start + 64 * step), 2) << "the hook allowed two of four steps";
    app->setStepHook(nullptr);

    // In the background the slots deliver events only; back in the foreground the time away is not
    // made up.
    platform->sendBackground();
    EXPECT_EQ(app->tick(start + 65 * step), 0);
    EXPECT_EQ(app->tick(start + 66 * step), 0);
    platform->sendForeground();
    EXPECT_EQ(app->tick(start + 67 * step), 1) << "the foreground event arrives in this slot's step";
    EXPECT_EQ(app->tick(start + 67.5 * step), 0) << "the pacer starts again from the first tick back";
    EXPECT_EQ(app->tick(start + 68.2 * step), 1);
    director.setDrawOnlyChanges(true);
}

TEST_F(HeadlessApp, QuitEndsRunWithItsExitCode) {
    platform->sendQuit(3);
    EXPECT_EQ(app->run(), 3);
    EXPECT_EQ(Director::instance().runningScene(), nullptr) << "run() must end the scenes on the way out";
}

// The display going away (the X connection lost) runs the shut-down steps that need no display: values
// written in the frame that never ended are saved, the game's own steps run, and the process ends with 1.
TEST_F(HeadlessApp, ALostDisplaySavesAndShutsDownBeforeTheProcessEnds) {
    testsupport::TempDir data("display-lost");
    Settings& settings = Settings::instance();
    settings.setFolder(data.path().string());
    EXPECT_EXIT(
        {
            settings.setInt("ChallengeLevel", 3);  // not committed: the frame never ends
            app->displayLost();
        },
        ::testing::ExitedWithCode(1), "the connection to the display was lost");
    Settings reread;
    settings.setFolder("");  // lets go of the folder, as the ended process did
    reread.setFolder(data.path().string());
    EXPECT_EQ(reread.getInt("ChallengeLevel", 1), 3) << "the pending value was not saved";
}

}  // namespace
}  // namespace eng::testing
