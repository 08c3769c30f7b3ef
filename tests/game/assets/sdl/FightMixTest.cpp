// A recorded fight heard as a speaker would get it: the sound cues of the demo's first fight (a headless
// run's trace: effects and the stage's ambience) replayed at their frames through the engine's SDL audio,
// with the hero-select music under them, into SDL's disk audio driver; the written samples are then counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "game/assets/AssetCatalog.h"
#include "tests/support/Files.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDir.h"

namespace {

struct Cue {
    int64_t frame;
    std::string ev, op, path;
};

TEST(FightMix, ARecordedFightOverMusicNeverClips) {
    testsupport::TempDir work("fight-mix");
    ASSERT_FALSE(work.path().empty());
    // The versus screen, the gong and about 13 s of fighting: some 60 cues, often on top of each other.
    const int64_t frames = 900;
    const auto run = testsupport::runGame(
        FIGHTGAME_EXE,
        {"--headless", "--demo", "--frames", std::to_string(frames), "--data",
         (work.path() / "data").string(), "--trace", (work.path() / "trace.jsonl").string()},
        work.path(), work.path() / "trace.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::vector<Cue> cues;
    for (const auto& line : run.trace) {
        const std::string ev = line["ev"];
        if (ev == "effect" || ev == "ambience")
            cues.push_back({line["frame"], ev, line.value("op", ""), line.value("path", "")});
    }
    ASSERT_GT(std::count_if(cues.begin(), cues.end(), [](const Cue& c) { return c.ev == "effect"; }), 30)
        << "the demo's fight played too few effects to test the mix";
    ASSERT_TRUE(std::any_of(cues.begin(), cues.end(), [](const Cue& c) { return c.ev == "ambience"; }))
        << "the demo's fight has no ambience";

    const std::string device = (work.path() / "device.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", device.c_str(), 1);
    eng::Audio::setPathResolver(
        [](const std::string& p) { return std::string(FIGHTGAME_RESOURCES_DIR) + "/" + p; });
    eng::Audio& audio = eng::Audio::useSdl();
    audio.playMusic(game::kMusicSelect, true);
    const auto start = std::chrono::steady_clock::now();
    for (const Cue& cue : cues) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(cue.frame * 1000000 / 60));
        if (cue.ev == "effect") {
            EXPECT_NE(audio.playEffect(cue.path), 0u) << cue.path << " did not play";
        } else if (cue.op == "play") {
            audio.playAmbience(cue.path);
        } else if (cue.op == "stop") {
            audio.stopAmbience();
        } else if (cue.op == "pause") {
            audio.pauseAmbience();
        } else if (cue.op == "resume") {
            audio.resumeAmbience();
        }
    }
    std::this_thread::sleep_until(start + std::chrono::microseconds(frames * 1000000 / 60));
    audio.shutdown();
    eng::Audio::setPathResolver(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");

    const std::string bytes = testsupport::readFile(device);
    // For listening: FIGHT_MIX_RECORDING=FILE keeps the raw samples (44100 Hz, 16-bit stereo).
    if (const char* keep = std::getenv("FIGHT_MIX_RECORDING")) testsupport::writeFile(keep, bytes);
    ASSERT_GE(bytes.size(), size_t(44100 * 4 * 10)) << "less than 10 s reached the device";
    size_t clipped = 0, count = bytes.size() / 2;
    int peak = 0;
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        int16_t v = 0;
        std::memcpy(&v, bytes.data() + 2 * i, 2);
        peak = std::max(peak, std::abs(int(v)));
        sum += double(v) * v;
        if (v >= 32767 || v <= -32767) ++clipped;
    }
    const double rmsDb = 20 * std::log10(std::sqrt(sum / double(count)) / 32768);
    EXPECT_EQ(clipped, 0u) << clipped << " clipped samples in " << count << "; peak " << peak;
    EXPECT_LE(peak, 29205) << "the mix should stay at or below -1 dBFS";
    EXPECT_GT(rmsDb, -30.0) << "the fight is nearly silent: " << rmsDb << " dBFS RMS";
}

}  // namespace
