// Runs the scenario scripts of this folder through the real program and checks their traces; also the
// runner's own contract (the trace of a short run, malformed scripts, bad options).
//
// Expectations live in the scripts as comments, checked in order against the trace lines:
//   #> {json}   the next trace line (after the previous match) that contains these fields;
//   #! {json}   no line containing these fields between the previous "#>" match and the next one
//               (or the end of the trace);
//   #exit N     the expected exit code (default 0).
// "Contains" means every field given is present with the same value; objects are compared the same
// way, field by field, so {"global":{"challengeLevel":1}} checks one field of a dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

using RunResult = testsupport::GameRun;
using testsupport::readFile;
using testsupport::traceContains;

// The generated resource folder once it holds the main menu, else the test's stand-in layout.
std::string menuAssets() {
    const fs::path real = fs::path(FIGHTGAME_RESOURCES_DIR) / "MainScene" / "MainScene_1.ExportJson";
    return fs::exists(real) ? FIGHTGAME_RESOURCES_DIR : MENU_FIXTURE_ASSETS;
}

struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("scenario") {}
};

RunResult runGame(const std::vector<std::string>& args, const fs::path& work, const fs::path& tracePath) {
    return testsupport::runGame(FIGHTGAME_EXE, args, work, tracePath);
}

RunResult runScript(const std::string& script, const fs::path& work,
                    const std::vector<std::string>& extra = {}) {
    const fs::path scriptPath = work / "script.txt";
    std::ofstream(scriptPath) << script;
    const fs::path tracePath = work / "trace.jsonl";
    std::vector<std::string> args = {"--headless",        "--data",  (work / "data").string(), "--script",
                                     scriptPath.string(), "--trace", tracePath.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runGame(args, work, tracePath);
}

struct Expectation {
    bool present;  // "#>" or "#!"
    json fields;
    int line;
};

std::string traceText(const std::vector<json>& trace) {
    std::string text;
    for (const json& line : trace) text += "  " + line.dump() + "\n";
    return text;
}

std::vector<std::string> scenarioFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SCENARIO_DIR))
        if (entry.path().extension() == ".txt" && entry.path().stem() != "CMakeLists")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, TraceMeetsTheScriptsExpectations) {
    const fs::path scriptPath = fs::path(SCENARIO_DIR) / (GetParam() + ".txt");
    std::vector<Expectation> expectations;
    int expectedExit = 0;
    std::istringstream lines(readFile(scriptPath));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.rfind("#>", 0) == 0 || line.rfind("#!", 0) == 0) {
            json fields = json::parse(line.substr(2), nullptr, false);
            ASSERT_FALSE(fields.is_discarded()) << scriptPath << ":" << number << ": not JSON: " << line;
            expectations.push_back({line[1] == '>', fields, number});
        } else if (line.rfind("#exit ", 0) == 0) {
            expectedExit = std::stoi(line.substr(6));
        }
    }

    TempDir work;
    ASSERT_FALSE(work.path().empty());
    const fs::path tracePath = work.path() / "trace.jsonl";
    // Every play-through also checks that each frame that skipped its draw showed the picture on screen.
    setenv("FIGHTGAME_REDRAW_CHECK", "1", 1);
    RunResult run = runGame({"--headless", "--data", (work.path() / "data").string(), "--assets",
                             menuAssets(), "--script", scriptPath.string(), "--trace", tracePath.string()},
                            work.path(), tracePath);
    unsetenv("FIGHTGAME_REDRAW_CHECK");
    ASSERT_EQ(run.exitCode, expectedExit) << "stderr:\n" << run.stderrText;
    EXPECT_TRUE(run.traceError.empty()) << run.traceError;
    EXPECT_EQ(run.stderrText.find("redraw check"), std::string::npos)
        << "a frame changed the picture without asking for a redraw:\n"
        << run.stderrText;

    size_t next = 0;  // first trace line not yet passed
    std::vector<const Expectation*> absent;
    auto checkAbsent = [&](size_t from, size_t to) {
        for (const Expectation* rule : absent)
            for (size_t i = from; i < to; ++i)
                EXPECT_FALSE(traceContains(run.trace[i], rule->fields))
                    << scriptPath.filename() << ":" << rule->line << ": unexpected " << run.trace[i].dump()
                    << "\ntrace:\n"
                    << traceText(run.trace);
        absent.clear();
    };
    for (const Expectation& rule : expectations) {
        if (!rule.present) {
            absent.push_back(&rule);
            continue;
        }
        size_t found = next;
        while (found < run.trace.size() && !traceContains(run.trace[found], rule.fields)) ++found;
        ASSERT_LT(found, run.trace.size())
            << scriptPath.filename() << ":" << rule.line << ": no line with " << rule.fields.dump()
            << " after trace line " << next << "\ntrace:\n"
            << traceText(run.trace);
        checkAbsent(next, found);
        next = found + 1;
    }
    checkAbsent(next, run.trace.size());

    // Every fight of the play-through was kept as a replay, and each plays back to the same final state.
    const fs::path replays = work.path() / "data" / "replays";
    if (!fs::is_directory(replays)) return;
    for (const auto& entry : fs::directory_iterator(replays)) {
        const fs::path replayTrace = work.path() / "replay-trace.jsonl";
        RunResult replayed = runGame({"--headless", "--assets", menuAssets(), "--replay",
                                      entry.path().string(), "--trace", replayTrace.string()},
                                     work.path(), replayTrace);
        EXPECT_EQ(replayed.exitCode, 0)
            << entry.path().filename() << " of " << GetParam() << " did not play back to the recorded end:\n"
            << replayed.stderrText;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(scenarioFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The run every issue relies on, with the default resource folder.
TEST(ScenarioRunner, ShortRunWritesTheMenuAndACompleteDump) {
    TempDir work;
    const fs::path tracePath = work.path() / "trace.jsonl";
    std::ofstream(work.path() / "s.txt") << "frames 3\ndump\n";
    RunResult run = runGame({"--headless", "--data", (work.path() / "d").string(), "--script",
                             (work.path() / "s.txt").string(), "--trace", tracePath.string()},
                            work.path(), tracePath);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_TRUE(run.traceError.empty()) << run.traceError;

    const json* firstScreen = nullptr;
    const json* dump = nullptr;
    bool bridge = false;
    for (const json& line : run.trace) {
        if (line["ev"] == "screen" && !firstScreen) firstScreen = &line;
        if (line["ev"] == "dump") dump = &line;
        if (traceContains(line, {{"ev", "bridge"}, {"text", "Enter MainMenu"}, {"code", 0}})) bridge = true;
    }
    ASSERT_NE(firstScreen, nullptr) << traceText(run.trace);
    EXPECT_EQ((*firstScreen)["name"], "HelloWorld");
    EXPECT_TRUE(bridge) << "no bridge event for the main menu:\n" << traceText(run.trace);
    ASSERT_NE(dump, nullptr) << traceText(run.trace);
    EXPECT_EQ((*dump)["frame"], 3) << "the dump follows three frames";
    EXPECT_EQ((*dump)["screen"], "HelloWorld");
    const char* fields[] = {
        "isFirstTime",       "isBgMusicEnable",    "isSoundEnable",   "playerHeroId",        "aiHeroId",
        "challengeTeam",     "challengeOpponents", "isChallengeMode", "challengeLevelTeams", "challengeLevel",
        "playerRemainingHp", "playerRemainingMp",  "aiRemainingHp",   "aiRemainingMp",       "heroLock2",
        "heroLock4",         "heroLock9",          "heroLock10",      "heroLock11",          "heroLock12"};
    ASSERT_TRUE((*dump)["global"].is_object());
    EXPECT_EQ((*dump)["global"].size(), std::size(fields)) << (*dump)["global"].dump();
    for (const char* field : fields) EXPECT_TRUE((*dump)["global"].contains(field)) << "dump lacks " << field;
}

TEST(ScenarioRunner, BadScriptsStopWithExitTwoNamingTheLine) {
    struct Case {
        const char* script;
        int line;
    };
    const Case cases[] = {
        {"frames 3\nbogus\n", 2},                       // unknown command
        {"frames three\n", 1},                          // not a number
        {"tap\n", 1},                                   // missing name
        {"key nosuchkey\n", 1},                         // unknown key
        {"set noSuchField 1\n", 1},                     // unknown field
        {"set challengeTeam 0 2\n", 1},                 // wrong count
        {"set isSoundEnable maybe\n", 1},               // wrong value
        {"# set-up\n\nframes 1\ntap nosuchnode\n", 4},  // a node that cannot be found
        {"release\n", 1},                               // no finger down
        {"set player.hp 10\n", 1},                      // no fight running
    };
    for (const Case& c : cases) {
        TempDir work;
        RunResult run = runScript(c.script, work.path());
        EXPECT_EQ(run.exitCode, 2) << c.script;
        const std::string where = "script.txt:" + std::to_string(c.line) + ":";
        EXPECT_NE(run.stderrText.find(where), std::string::npos)
            << "the message should name " << where << " for:\n"
            << c.script << "stderr: " << run.stderrText;
    }
}

// Player 2's lines need a versus game, and keys of player 2's own.
TEST(ScenarioRunner, Player2LinesOutsideAVersusGameStopWithExitTwo) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 2\np2 keydown left\n",
         "script.txt:2: p2 needs a versus game (two players on one machine); the running screen has one "
         "player"},
        {"frames 3\ntap versus\nframes 70\ntap twoPlayers\nframes 70\np2 keydown a\n",
         "script.txt:6: key a is not one of player 2's keys"},
        {"frames 3\ntap versus\nframes 70\ntap twoPlayers\nframes 70\np2 release\n",
         "script.txt:6: player 2's finger 0 is not down"},
        {"frames 3\ntap versus\nframes 70\ntap twoPlayers\nframes 70\np2 press left\np2 press up 1\n",
         "script.txt:7: player 2's pad is already held by finger 0"},
    };
    for (const Case& c : cases) {
        TempDir work;
        RunResult run = runScript(c.script, work.path());
        EXPECT_EQ(run.exitCode, 2) << c.script;
        EXPECT_NE(run.stderrText.find(c.message), std::string::npos)
            << "expected \"" << c.message << "\" for:\n"
            << c.script << "stderr: " << run.stderrText;
    }
}

// A NUL byte cuts a word short unseen, and a folder reads as no commands at all: both are errors naming
// the line or the file.
TEST(ScenarioRunner, NulBytesAndAFolderAsTheScriptExitTwo) {
    using namespace std::string_literals;
    for (const auto& [script, where] : {std::pair{"frames 3\0 junk\n"s, "script.txt:1:"s},
                                        std::pair{"frames 1\n# a note\0\nframes 1\n"s, "script.txt:2:"s}}) {
        TempDir work;
        RunResult run = runScript(script, work.path());
        EXPECT_EQ(run.exitCode, 2) << "a NUL byte on " << where;
        EXPECT_NE(run.stderrText.find(where), std::string::npos) << run.stderrText;
        EXPECT_NE(run.stderrText.find("NUL"), std::string::npos) << run.stderrText;
    }
    TempDir work;
    const fs::path folder = work.path() / "scripts";
    fs::create_directories(folder);
    RunResult run =
        runGame({"--headless", "--data", (work.path() / "d").string(), "--script", folder.string()},
                work.path(), work.path() / "none");
    EXPECT_EQ(run.exitCode, 2) << "a folder as the script";
    EXPECT_NE(run.stderrText.find(folder.string()), std::string::npos) << run.stderrText;
}

// The latest clock a run takes is the last second of the year 9999; it plays a fight like any other (the
// sanitizer pass checks its arithmetic), and one second more is a bad option.
TEST(ScenarioRunner, TheClockHasARange) {
    TempDir work;
    RunResult run = runGame({"--headless", "--demo", "--data", (work.path() / "d").string(), "--frames",
                             "900", "--clock", "253402300799"},
                            work.path(), work.path() / "none");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
}

TEST(ScenarioRunner, BadOptionsExitTwo) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"},
                                          {"--frames", "-1"},
                                          {"--clock"},
                                          {"--clock", "9223372036854775807"},
                                          {"--clock", "253402300800"}}) {
        TempDir work;
        RunResult run = runGame(args, work.path(), work.path() / "none");
        EXPECT_EQ(run.exitCode, 2) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_NE(run.stderrText.find("usage"), std::string::npos) << run.stderrText;
    }
}

TEST(ScenarioRunner, HeadlessRunWithoutScriptStopsAfterItsFrames) {
    TempDir work;
    const fs::path tracePath = work.path() / "trace.jsonl";
    RunResult run = runGame({"--headless", "--data", (work.path() / "d").string(), "--frames", "5", "--trace",
                             tracePath.string()},
                            work.path(), tracePath);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_FALSE(run.trace.empty());
}

}  // namespace

TEST(ScenarioRunner, ADamagedOrMissingReplayIsRefusedNamingTheFile) {
    TempDir work;
    const fs::path bad = work.path() / "bad.fgr";
    std::ofstream(bad) << "fightgame replay 2\nbuild 0\n";
    const fs::path missing = work.path() / "missing.fgr";
    for (const fs::path& file : {bad, missing}) {
        RunResult run = runGame({"--headless", "--assets", menuAssets(), "--replay", file.string()},
                                work.path(), work.path() / "none");
        EXPECT_EQ(run.exitCode, 2) << file;
        EXPECT_NE(run.stderrText.find(file.filename().string()), std::string::npos) << run.stderrText;
    }
    RunResult both =
        runGame({"--headless", "--demo", "--replay", bad.string()}, work.path(), work.path() / "none");
    EXPECT_EQ(both.exitCode, 2);
}
