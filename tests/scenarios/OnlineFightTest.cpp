// Two real games fight online over loopback: both sides write the same state hash every 60 frames and end
// with the same final state, which each side's replay gives again offline; a game that changes its own
// fight behind the other's back is caught as a desync on both sides.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/OnlineFight.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Side {
    int exitCode = -1;
    std::string out;
};

Side runFightgame(const std::string& args) {
    Side side;
    if (FILE* p = popen((std::string(FIGHTGAME_EXE) + " " + args + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) side.out.append(buf, n);
        const int status = pclose(p);
        side.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return side;
}

struct Pair {
    Side host, join;
    fs::path hostDir, joinDir;
};

// One online fight of `frames` frames on `port`; the host may run an extra script line before its play.
Pair fight(const fs::path& work, int port, uint32_t seed, int frames, const std::string& hostExtra = "") {
    Pair pair;
    pair.hostDir = work / ("host" + std::to_string(seed));
    pair.joinDir = work / ("join" + std::to_string(seed));
    fs::create_directories(pair.hostDir);
    fs::create_directories(pair.joinDir);
    std::ofstream(pair.hostDir / "play.txt") << hostExtra << testsupport::onlinePlayerScript(seed, true);
    std::ofstream(pair.joinDir / "play.txt") << testsupport::onlinePlayerScript(seed + 1000, false);
    auto args = [&](const fs::path& dir, const std::string& how, int hero) {
        return "--headless --assets " FIGHTGAME_RESOURCES_DIR " --data " + (dir / "data").string() + " " +
               how + " --hero " + std::to_string(hero) + " --frames " + std::to_string(frames) +
               " --script " + (dir / "play.txt").string() + " --trace " + (dir / "trace.jsonl").string();
    };
    std::thread host(
        [&] { pair.host = runFightgame(args(pair.hostDir, "--host " + std::to_string(port), seed % 13)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pair.join = runFightgame(args(pair.joinDir, "--join 127.0.0.1:" + std::to_string(port), (seed + 5) % 13));
    host.join();
    return pair;
}

int freePortBase() {
    return 20000 + static_cast<int>(getpid() % 20000);
}

TEST(OnlineFight, ThreeFightsOnLoopbackAgreeFrameByFrameAndReplayOffline) {
    testsupport::TempDir work("online");
    const int base = freePortBase();
    std::vector<Pair> pairs(3);
    std::vector<std::thread> games;
    for (int i = 0; i < 3; ++i)
        games.emplace_back(
            [&, i] { pairs[i] = fight(work.path(), base + i, 11 + 7 * static_cast<uint32_t>(i), 600); });
    for (std::thread& t : games) t.join();
    for (const Pair& p : pairs) {
        const std::string hostLine = testsupport::onlineSummary(p.host.out);
        const std::string joinLine = testsupport::onlineSummary(p.join.out);
        std::printf("%s\n%s\n", hostLine.c_str(), joinLine.c_str());
        ASSERT_EQ(p.host.exitCode, 0) << p.host.out;
        ASSERT_EQ(p.join.exitCode, 0) << p.join.out;
        EXPECT_EQ(hostLine.rfind("online: finished, frames 600,", 0), 0u) << hostLine;
        EXPECT_EQ(testsupport::summaryHash(hostLine), testsupport::summaryHash(joinLine));
        const auto hostHashes = testsupport::traceHashes((p.hostDir / "trace.jsonl").string());
        const auto joinHashes = testsupport::traceHashes((p.joinDir / "trace.jsonl").string());
        EXPECT_GE(hostHashes.size(), 10u);
        EXPECT_EQ(hostHashes, joinHashes);
        for (const fs::path& dir : {p.hostDir, p.joinDir})
            for (const char* who : {"player", "player2"})
                EXPECT_GT(testsupport::movesOf((dir / "trace.jsonl").string(), who), 0)
                    << who << " never moved in " << dir << ": the scripted keys did not reach its fighter";
        // Each side kept its replay, and it plays back offline to the state both sides ended in.
        for (const fs::path& dir : {p.hostDir, p.joinDir}) {
            ASSERT_TRUE(fs::is_directory(dir / "data" / "replays")) << dir;
            for (const auto& entry : fs::directory_iterator(dir / "data" / "replays")) {
                const Side replayed = runFightgame(
                    "--headless --assets " FIGHTGAME_RESOURCES_DIR " --replay " + entry.path().string());
                EXPECT_EQ(replayed.exitCode, 0) << replayed.out;
                EXPECT_NE(replayed.out.find("recorded " + testsupport::summaryHash(hostLine) + ": same"),
                          std::string::npos)
                    << replayed.out;
            }
        }
    }
}

TEST(OnlineFight, AGameThatChangesItsOwnFightEndsInADesyncOnBothSides) {
    testsupport::TempDir work("online-desync");
    // The host's runner lowers its own player's health: the other game never hears of it.
    const Pair p = fight(work.path(), freePortBase() + 10, 5, 900, "frames 200\nset player.hp 3\n");
    EXPECT_NE(testsupport::onlineSummary(p.host.out).find("online: desync"), std::string::npos) << p.host.out;
    EXPECT_NE(testsupport::onlineSummary(p.join.out).find("online: desync"), std::string::npos) << p.join.out;
    EXPECT_EQ(p.host.exitCode, 1);
    EXPECT_EQ(p.join.exitCode, 1);
}

}  // namespace
