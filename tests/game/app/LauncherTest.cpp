// The desktop program plays the Java host: the back key released on the main menu ends a run without a
// script with exit code 0, after the menu's own steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/app/DesktopInput.h"
#include "engine/app/headless/HeadlessPlatform.h"
#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/director/Director.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/scheduler/Scheduler.h"
#include "game/app/FightGameApp.h"
#include "game/app/Launcher.h"

TEST(DesktopLauncher, BackKeyOnTheMainMenuEndsARunWithoutScript) {
    char pattern[] = "/tmp/launcher-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    RunnerOptions options;
    options.headless = true;
    options.dataDir = pattern;
    options.frames = 600;
    Launcher launcher(options, "fightgame");
    ASSERT_EQ(launcher.prepare(), 0);

    auto platform = std::make_unique<eng::HeadlessPlatform>();
    platform->keyPressed(eng::KeyCode::BACK);
    platform->keyReleased(eng::KeyCode::BACK);
    eng::HeadlessAudio& audio = eng::Audio::useHeadless();
    audio.clearCalls();
    const uint64_t framesBefore = eng::Director::instance().frameCount();
    int code = -1;
    {
        FightGameApp app;
        code = launcher.run(app, std::move(platform));
    }
    EXPECT_EQ(code, 0);
    EXPECT_LT(eng::Director::instance().frameCount() - framesBefore, 5u)
        << "the run should end right after the back key, not after its 600 frames";
    // The menu stopped its music and shut the audio down before the program ended.
    bool stopped = false, shutDown = false;
    for (const eng::AudioCall& call : audio.calls()) {
        if (call.op == eng::AudioOp::StopMusic) stopped = true;
        if (call.op == eng::AudioOp::Shutdown && stopped) shutDown = true;
    }
    EXPECT_TRUE(stopped && shutDown) << "expected the music stopped, then the audio shut down";
    std::filesystem::remove_all(pattern);
}

// A replay watched in a window: space stops the fight's time (the keys are still read), the right arrow
// shows one more frame, 4 runs four frames a drawn frame; the fight still ends as recorded.
TEST(DesktopLauncher, AWatchedReplayPausesStepsAndRunsFaster) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/launcher-replay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path work = pattern;
    {
        std::ofstream(work / "fight.txt")
            << "frames 3\ntap start\nframes 70\ntap hero0\ntap play\nframes 70\n"
               "tap fight\nframes 600\n";
        RunnerOptions options;
        options.headless = true;
        options.dataDir = (work / "data").string();
        options.scriptPath = (work / "fight.txt").string();
        Launcher launcher(options, "fightgame");
        ASSERT_EQ(launcher.prepare(), 0);
        FightGameApp app;
        ASSERT_EQ(launcher.run(app, std::make_unique<eng::HeadlessPlatform>()), 0);
    }
    fs::path recorded;
    for (const auto& entry : fs::directory_iterator(work / "data" / "replays")) recorded = entry.path();
    ASSERT_FALSE(recorded.empty()) << "the fight left no replay";

    RunnerOptions options;
    options.headless = false;  // the watching loop, on a platform without a window
    options.replayPath = recorded.string();
    Launcher launcher(options, "fightgame");
    ASSERT_EQ(launcher.prepare(), 0);
    eng::Audio::useHeadless();
    auto platform = std::make_unique<eng::HeadlessPlatform>();
    eng::HeadlessPlatform* keys = platform.get();
    struct Sample {
        uint64_t frame, drawn;
    };
    std::vector<Sample> samples;  // at each input phase
    platform->desktopInput().setPhaseHook([&] {
        auto* renderer = dynamic_cast<eng::HeadlessRenderer*>(&eng::Director::instance().renderer());
        samples.push_back(
            {eng::Scheduler::instance().currentFrame(), renderer ? renderer->framesDrawn() : 0});
        const size_t n = samples.size();
        auto tap = [&](eng::KeyCode key) {
            keys->keyPressed(key);
            keys->keyReleased(key);
        };
        if (n == 30 || n == 80) tap(eng::KeyCode::SPACE);
        if (n == 60 || n == 70) tap(eng::KeyCode::RIGHT);
        if (n == 100) tap(eng::KeyCode::DIGIT_4);
        if (n == 140) tap(eng::KeyCode::DIGIT_1);
        if (n == 1000) keys->sendQuit(0);
    });
    testing::internal::CaptureStdout();
    int code = -1;
    {
        FightGameApp app;
        code = launcher.run(app, std::move(platform));
    }
    const std::string summary = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_NE(summary.find(": same"), std::string::npos) << summary;
    ASSERT_GE(samples.size(), 200u);
    // Paused from the 32nd input phase: the frame stands still until the first right arrow (taken at the
    // 61st), one frame on, and one more after the second.
    const uint64_t paused = samples[31].frame;
    for (size_t i = 31; i <= 61; ++i) EXPECT_EQ(samples[i].frame, paused) << "input phase " << i + 1;
    for (size_t i = 63; i <= 71; ++i) EXPECT_EQ(samples[i].frame, paused + 1) << "input phase " << i + 1;
    for (size_t i = 73; i <= 81; ++i) EXPECT_EQ(samples[i].frame, paused + 2) << "input phase " << i + 1;
    // At 4 (from the 101st input phase to the 140th) every fourth frame is drawn; at 1 again every one.
    const Sample& fastFrom = samples[104];
    const Sample& fastTo = samples[136];
    EXPECT_EQ(fastTo.frame - fastFrom.frame, 32u);
    EXPECT_EQ(fastTo.drawn - fastFrom.drawn, 8u) << "expected 8 frames drawn for 32 stepped at 4";
    EXPECT_EQ(samples[180].drawn - samples[160].drawn, 20u);
    fs::remove_all(work);
}
