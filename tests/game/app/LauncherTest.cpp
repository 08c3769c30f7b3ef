// The desktop program plays the Java host: the back key released on the main menu ends a run without a
// script with exit code 0, after the menu's own steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app/headless/HeadlessPlatform.h"
#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/director/Director.h"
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
