// fightgame --demo: the pilot plays whole fights headless and the run ends with its summary line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

struct Output {
    int exitCode = -1;
    std::string text;
};

Output runGame(const std::string& args) {
    Output out;
    const std::string command = std::string(FIGHTGAME_EXE) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out.text += buffer;
    const int status = pclose(pipe);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return out;
}

// Per process: several test runs on one machine must not share (or delete) each other's files.
std::filesystem::path tempPath(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
}

std::string dataDir(const char* name) {
    const auto dir = tempPath(name);
    std::filesystem::remove_all(dir);
    return dir.string();
}

TEST(Demo, HeadlessDemoPlaysFightAfterFightAndPrintsItsSummary) {
    // 12000 frames are 200 s of game time: several fights with the results in between.
    const Output out = runGame("--demo --headless --frames 12000 --data " + dataDir("demo-test-data"));
    ASSERT_EQ(out.exitCode, 0) << out.text;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        out.text, m,
        std::regex(
            R"(^demo: fights (\d+), player wins (\d+), computer wins (\d+), unfinished (\d+), frames (\d+), hash [0-9a-f]{16}\n$)")))
        << "unexpected summary: " << out.text;
    const int fights = std::stoi(m[1]), playerWins = std::stoi(m[2]), computerWins = std::stoi(m[3]);
    const int unfinished = std::stoi(m[4]);
    EXPECT_GE(fights, 2) << "the demo should go on from one fight to the next";
    EXPECT_EQ(playerWins + computerWins + unfinished, fights)
        << "every fight has one winner or is counted unfinished";
    EXPECT_EQ(m[5], "12000");
}

TEST(Demo, SameSeedSameRunAndNoScript) {
    const std::string args = "--demo --headless --frames 3000 --clock 1767225600 --trace - --data ";
    const Output a = runGame(args + dataDir("demo-test-a"));
    const Output b = runGame(args + dataDir("demo-test-b"));
    EXPECT_TRUE(std::regex_search(
        a.text, std::regex(R"re("who":"player","id":\d+,"state":"(LIGHT_ATTACK|HEAVY_ATTACK|KICK)")re")))
        << "the pilot should attack through the controller's buttons";
    EXPECT_TRUE(a.text == b.text) << "a headless demo on the same clock replays exactly (same trace)";
    EXPECT_EQ(runGame("--demo --headless --script /dev/null").exitCode, 2) << "--demo plays by itself";
}

TEST(Demo, AFightWithoutResultIsLeftAfterTheLimitAndTheDemoGoesOn) {
    // On this clock (the pilot's seed) with fresh progress, 215000 frames (about two seconds) run some
    // ninety fights. A fight in which both keep missing is left at the limit; when one occurs, the demo must
    // leave it to the main menu and go on.
    const auto trace = tempPath("demo-limit-trace.jsonl");
    const Output out = runGame("--demo --headless --frames 215000 --clock 1767225600 --trace " +
                               trace.string() + " --data " + dataDir("demo-test-limit"));
    ASSERT_EQ(out.exitCode, 0) << out.text;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out.text, m, std::regex(R"(unfinished (\d+),)"))) << out.text;
    const int unfinished = std::stoi(m[1]);
    // No fight stays on screen longer than the limit plus its intro, and after a left one the next follows.
    std::ifstream in(trace);
    const std::regex screen(R"re(^\{"frame":(\d+),"ev":"screen","name":"(\w+)")re");
    std::string line, last;
    long fightStart = -1, longest = 0;
    bool nextFightAfterMenu = false, leftToMenu = false;
    while (std::getline(in, line)) {
        if (!std::regex_search(line, m, screen)) continue;
        const long frame = std::stol(m[1]);
        const std::string name = m[2];
        if (last == "FightScene" && fightStart >= 0) longest = std::max(longest, frame - fightStart);
        if (last == "FightScene" && name == "HelloWorld") leftToMenu = true;
        if (leftToMenu && name == "FightScene") nextFightAfterMenu = true;
        if (name == "FightScene") fightStart = frame;
        last = name;
    }
    constexpr long kLimit = 5400, kIntroAllowance = 300;
    EXPECT_LE(longest, kLimit + kIntroAllowance) << "a fight stayed " << longest << " frames on screen";
    if (unfinished > 0) {
        EXPECT_TRUE(leftToMenu) << "the " << unfinished
                                << " unfinished fights should be left to the main menu";
        EXPECT_TRUE(nextFightAfterMenu) << "after leaving a fight the demo should start the next one";
    } else {
        EXPECT_FALSE(leftToMenu) << "no fight was counted unfinished, yet one was left to the main menu";
    }
    std::filesystem::remove(trace);
}

}  // namespace
