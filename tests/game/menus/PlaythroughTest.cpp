// Play-throughs beyond what a scenario script can check: the progress of a passed level surviving a
// restart of the game, and the training screen's help pictures on the first and the second visit.
// Both run the real fightgame headless, as the scenario tests do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using testsupport::GameRun;
using testsupport::readFile;
using testsupport::traceContains;

struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("menus-play") {}
};

// fightgame --headless --data DATA --assets (generated) --script SCRIPT --trace (in work).
GameRun runGame(const fs::path& script, const fs::path& data, const fs::path& work) {
    const fs::path tracePath = work / "trace.jsonl";
    return testsupport::runGame(FIGHTGAME_EXE,
                                {"--headless", "--data", data.string(), "--assets", FIGHTGAME_RESOURCES_DIR,
                                 "--script", script.string(), "--trace", tracePath.string()},
                                work, tracePath);
}

// The first trace line from `from` on that contains `wanted`, or the trace size.
size_t find(const GameRun& run, const json& wanted, size_t from = 0) {
    while (from < run.trace.size() && !traceContains(run.trace[from], wanted)) ++from;
    return from;
}

bool generatedAssetsExist() {
    return fs::exists(fs::path(FIGHTGAME_RESOURCES_DIR) / "SelectScene/selectScene.tmx");
}

TEST(Playthrough, APassedLevelStaysPassedAfterARestart) {
    if (!generatedAssetsExist()) GTEST_SKIP() << "the generated resources are missing";
    TempDir work;
    const fs::path data = work.path() / "data";
    // First run: level 1 played through and passed (the scenario script of that name).
    const GameRun first =
        runGame(fs::path(SCENARIO_DIR) / "playthrough_challenge_level1.txt", data, work.path());
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    ASSERT_LT(find(first, {{"ev", "save"}, {"values", {{"ChallengeLevel", 2}, {"heroLock2", false}}}}),
              first.trace.size())
        << "the first run should save the pass";

    // Second run on the same settings folder: the select screens offer heroes 1 and 3.
    const fs::path script = work.path() / "restart.txt";
    std::ofstream(script) << "frames 3\ndump\ntap start\nframes 70\ntap hero1\ndump\ntap hero3\ndump\n"
                             "tap back\nframes 2\ntap challenge\nframes 70\ntap hero3\ntap hero1\ndump\n";
    const GameRun second = runGame(script, data, work.path());
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    const json progress = {
        {"challengeLevel", 2}, {"heroLock2", false}, {"heroLock4", false}, {"heroLock9", true}};
    size_t at = find(second, {{"ev", "dump"}, {"screen", "HelloWorld"}, {"global", progress}});
    ASSERT_LT(at, second.trace.size()) << "the restarted game should load level 2 and the two unlocks";
    at = find(second, {{"ev", "dump"}, {"screen", "SelectScene"}, {"global", {{"playerHeroId", 1}}}}, at);
    EXPECT_LT(at, second.trace.size()) << "hero 1 should be selectable after the restart";
    at = find(second, {{"ev", "dump"}, {"global", {{"playerHeroId", 3}}}}, at);
    EXPECT_LT(at, second.trace.size()) << "hero 3 should be selectable after the restart";
    at = find(
        second,
        {{"ev", "dump"}, {"screen", "ChallengeSelectScene"}, {"global", {{"challengeTeam", {3, 1, -1}}}}},
        at);
    EXPECT_LT(at, second.trace.size()) << "heroes 3 and 1 should join the challenge team";
}

TEST(Playthrough, HelpPicturesBlinkOnTheFirstTrainingVisitOnly) {
    if (!generatedAssetsExist()) GTEST_SKIP() << "the generated resources are missing";
    TempDir work;
    // Both visits are shot at the same moments after Play, with the same hero standing still, so the
    // screens can differ only by the help pictures: they blink once a second on the first visit.
    const int shots = 4;
    auto visit = [&](const std::string& name) {
        std::string text = "tap play\nframes 70\n";
        for (int i = 0; i < shots; ++i)
            text += "screenshot " + (work.path() / (name + std::to_string(i) + ".png")).string() +
                    "\nframes 15\n";
        return text;
    };
    const fs::path script = work.path() / "training.txt";
    std::ofstream(script) << "frames 3\ntap start\nframes 70\ntap hero0\n"
                          << visit("first")
                          << "tap fight\nframes 92\nkey back\nframes 3\ntap start\nframes 70\n"
                          << visit("second");
    const GameRun run = runGame(script, work.path() / "data", work.path());
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(std::count_if(run.trace.begin(), run.trace.end(),
                            [](const json& line) {
                                return traceContains(line, {{"ev", "screen"}, {"name", "TrainingScene"}});
                            }),
              2)
        << "two visits to training";

    int same = 0, differ = 0;
    for (int i = 0; i < shots; ++i) {
        const std::string first = readFile(work.path() / ("first" + std::to_string(i) + ".png"));
        const std::string second = readFile(work.path() / ("second" + std::to_string(i) + ".png"));
        ASSERT_FALSE(first.empty() || second.empty()) << "screenshot " << i << " is missing";
        (first == second ? same : differ)++;
    }
    // Shown during half of the blink on the first visit, never on the second.
    EXPECT_GT(differ, 0) << "the first visit should show the help pictures at some moment";
    EXPECT_GT(same, 0) << "the second visit should look like the first one's hidden blink phase";
}

}  // namespace
