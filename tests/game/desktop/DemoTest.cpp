// fightgame --demo: the pilot plays whole fights headless and the run ends with its summary line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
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

std::string dataDir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / name;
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
        std::regex(R"(^demo: fights (\d+), player wins (\d+), computer wins (\d+), frames (\d+)\n$)")))
        << "unexpected summary: " << out.text;
    const int fights = std::stoi(m[1]), playerWins = std::stoi(m[2]), computerWins = std::stoi(m[3]);
    EXPECT_GE(fights, 2) << "the demo should go on from one fight to the next";
    EXPECT_EQ(playerWins + computerWins, fights) << "every finished fight has one winner";
    EXPECT_EQ(m[4], "12000");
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

}  // namespace
