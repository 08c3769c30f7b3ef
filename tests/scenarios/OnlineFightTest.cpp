// Two real games fight online over loopback: both sides write the same state hash every 60 frames and end
// with the same final state, which each side's replay gives again offline; a game that changes its own
// fight behind the other's back is caught as a desync on both sides. A game driven through its menus (the
// versus choice, the online page, the hero select) fights a game started with --host or --join the same
// way, and shows why a fight stopped; what the player types wrong shows as a line on the page.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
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

// ---- online play from the menus ----

// A UDP port nobody uses now, as the system hands one out (the tests of this file run side by side).
int unusedUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// The trace's events named `ev`, in order.
std::vector<nlohmann::json> traceEvents(const fs::path& trace, const std::string& ev) {
    std::vector<nlohmann::json> out;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("ev", "") == ev) out.push_back(std::move(j));
    }
    return out;
}

std::vector<std::string> screenNames(const fs::path& trace) {
    std::vector<std::string> out;
    for (const nlohmann::json& j : traceEvents(trace, "screen")) out.push_back(j.value("name", ""));
    return out;
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The player's way from the main menu to the online page, then `typing` (script lines) there.
std::string toOnlinePage(const std::string& typing) {
    return "frames 3\ntap versus\nframes 70\ntap online\nframes 5\n" + typing;
}

std::string pageArgs(const fs::path& dir) {
    return "--headless --assets " FIGHTGAME_RESOURCES_DIR " --data " + (dir / "data").string() +
           " --script " + (dir / "page.txt").string() + " --trace " + (dir / "trace.jsonl").string();
}

TEST(OnlinePage, AGameOnItsPagesFightsAGameOfTheCommandLineBothWays) {
    testsupport::TempDir work("online-page");
    struct Case {
        bool pageHosts;
        int port;
    };
    const Case cases[] = {{true, unusedUdpPort()}, {false, unusedUdpPort()}};
    Side pages[2], clis[2];
    // One game driven through its pages and one started on the command line, for each way at once.
    auto play = [&](const Case& c, Side& page, Side& cli) {
        const fs::path pageDir = work.path() / ("page" + std::to_string(c.port));
        const fs::path cliDir = work.path() / ("cli" + std::to_string(c.port));
        fs::create_directories(pageDir);
        fs::create_directories(cliDir);
        const std::string port = std::to_string(c.port);
        // The page's port box starts with the default port: four backspaces clear it.
        const std::string typing =
            c.pageHosts ? "key backspace\nkey backspace\nkey backspace\nkey backspace\ntext " + port +
                              "\ntap host\nframes 5\n"
                        : "tap addressField\ntext 127.0.0.1:" + port + "\nkey return\nframes 10\n";
        // Hero 5 picked on the select; then the wait, the versus screen and the fight, until the other game's
        // fight has had its 600 frames and it has gone; "menu" on the message leads to the main menu.
        std::ofstream(pageDir / "page.txt")
            << toOnlinePage(typing)
            << "tap hero5\ntap play\nframes 600\ndump\nframes 600\ntap menu\nframes 5\n";
        std::ofstream(cliDir / "play.txt") << testsupport::onlinePlayerScript(77, !c.pageHosts);
        const std::string cliArgs = "--headless --assets " FIGHTGAME_RESOURCES_DIR " --data " +
                                    (cliDir / "data").string() +
                                    (c.pageHosts ? " --join 127.0.0.1:" + port : " --host " + port) +
                                    " --hero 8 --frames 600 --script " + (cliDir / "play.txt").string() +
                                    " --trace " + (cliDir / "trace.jsonl").string();
        std::thread first([&] {
            if (c.pageHosts)
                page = runFightgame(pageArgs(pageDir));
            else
                cli = runFightgame(cliArgs);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (c.pageHosts)
            cli = runFightgame(cliArgs);
        else
            page = runFightgame(pageArgs(pageDir));
        first.join();
    };
    std::thread other([&] { play(cases[1], pages[1], clis[1]); });
    play(cases[0], pages[0], clis[0]);
    other.join();
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        const Side& page = pages[i];
        const Side& cli = clis[i];
        SCOPED_TRACE(c.pageHosts ? "the page hosts" : "the page joins");
        const fs::path pageDir = work.path() / ("page" + std::to_string(c.port));
        const fs::path cliDir = work.path() / ("cli" + std::to_string(c.port));
        EXPECT_EQ(cli.exitCode, 0) << cli.out;
        EXPECT_EQ(testsupport::onlineSummary(cli.out).rfind("online: finished, frames 600,", 0), 0u)
            << cli.out;
        EXPECT_EQ(page.exitCode, 0) << page.out;
        const fs::path pageTrace = pageDir / "trace.jsonl";
        const std::vector<std::string> screens = screenNames(pageTrace);
        for (const char* name : {"VersusChoice", "Online", "SelectScene", "Vs", "FightScene", "OnlineStop"})
            EXPECT_TRUE(contains(screens, name)) << name;
        EXPECT_EQ(screens.back(), "HelloWorld");
        // The select says whose side this game's pick is for: the host's player 1, the joiner's player 2.
        const std::vector<nlohmann::json> picks = traceEvents(pageTrace, "screen");
        EXPECT_NE(std::find_if(picks.begin(), picks.end(),
                               [&](const nlohmann::json& j) {
                                   return j.value("name", "") == "SelectScene" &&
                                          j.value("picking", 0) == (c.pageHosts ? 1 : 2);
                               }),
                  picks.end());
        // Both picks crossed: the page's fight is hero 5 against the other game's hero 8, on the sides the
        // host and the joiner take.
        const std::vector<nlohmann::json> dumps = traceEvents(pageTrace, "dump");
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_EQ(dumps[0].value("screen", ""), "FightScene");
        EXPECT_EQ(dumps[0]["versus"]["heroes"],
                  c.pageHosts ? nlohmann::json::array({5, 8}) : nlohmann::json::array({8, 5}));
        // The same fight on both sides: every hash of its frames agrees (the page's last one is of the
        // frame it stopped at).
        const auto pageHashes = testsupport::traceHashes(pageTrace.string());
        const auto cliHashes = testsupport::traceHashes((cliDir / "trace.jsonl").string());
        ASSERT_GE(pageHashes.size(), 10u);
        ASSERT_GE(cliHashes.size(), 10u);
        EXPECT_EQ(std::vector<std::string>(pageHashes.begin(), pageHashes.begin() + 9),
                  std::vector<std::string>(cliHashes.begin(), cliHashes.begin() + 9));
        const std::vector<nlohmann::json> online = traceEvents(pageTrace, "online");
        ASSERT_EQ(online.size(), 1u);
        EXPECT_EQ(online[0].value("status", ""), "opponent left");
        const std::vector<nlohmann::json> stops = traceEvents(pageTrace, "screen");
        EXPECT_NE(std::find_if(stops.begin(), stops.end(),
                               [](const nlohmann::json& j) {
                                   return j.value("name", "") == "OnlineStop" &&
                                          j.value("status", "") == "opponent left";
                               }),
                  stops.end());
    }
}

TEST(OnlinePage, ADesyncShowsOnTheFightOfBothGames) {
    testsupport::TempDir work("online-page-desync");
    const std::string port = std::to_string(unusedUdpPort());
    const fs::path pageDir = work.path() / "page", cliDir = work.path() / "cli";
    fs::create_directories(pageDir);
    fs::create_directories(cliDir);
    // The page's game lowers its own player's health once the fight runs: the other game never hears of it.
    std::ofstream(pageDir / "page.txt")
        << toOnlinePage("tap addressField\ntext 127.0.0.1:" + port + "\nkey return\nframes 10\n")
        << "tap hero0\ntap play\nframes 500\nset player2.hp 3\nframes 400\n"
        << "screenshot " << (pageDir / "desync.png").string() << "\nkey back\nframes 5\n";
    std::ofstream(cliDir / "play.txt") << "frames 100000\n";
    const std::string cliArgs = "--headless --assets " FIGHTGAME_RESOURCES_DIR " --data " +
                                (cliDir / "data").string() + " --host " + port + " --hero 2 --script " +
                                (cliDir / "play.txt").string() + " --trace " +
                                (cliDir / "trace.jsonl").string();
    Side cli;
    std::thread host([&] { cli = runFightgame(cliArgs); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Side page = runFightgame(pageArgs(pageDir));
    host.join();
    EXPECT_EQ(cli.exitCode, 1) << cli.out;
    EXPECT_NE(testsupport::onlineSummary(cli.out).find("online: desync"), std::string::npos) << cli.out;
    for (const fs::path& trace : {pageDir / "trace.jsonl", cliDir / "trace.jsonl"}) {
        bool shown = false;
        for (const nlohmann::json& j : traceEvents(trace, "screen"))
            shown = shown || (j.value("name", "") == "OnlineStop" && j.value("status", "") == "desync");
        EXPECT_TRUE(shown) << trace;
    }
    // The back key leaves the message for the main menu.
    EXPECT_EQ(screenNames(pageDir / "trace.jsonl").back(), "HelloWorld");
}

TEST(OnlinePage, BackDuringTheWaitClosesThePortForTheNextTry) {
    testsupport::TempDir work("online-page-back");
    const std::string port = std::to_string(unusedUdpPort());
    std::string wait;
    for (int i = 0; i < 5; ++i) wait += "key backspace\n";
    wait += "text " + port + "\ntap host\nframes 5\ntap hero2\ntap play\nframes 30\n";
    // Two waits on the same port, the first given up with "back", the second with the back key.
    std::ofstream(work.path() / "page.txt")
        << toOnlinePage(wait + "tap back\nframes 5\n" + wait + "key back\nframes 5\n");
    const Side run = runFightgame(pageArgs(work.path()));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(traceEvents(work.path() / "trace.jsonl", "onlinePage").empty())
        << "the port opened both times";
    const std::vector<nlohmann::json> ends = traceEvents(work.path() / "trace.jsonl", "online");
    ASSERT_EQ(ends.size(), 2u);
    for (const nlohmann::json& end : ends) EXPECT_EQ(end.value("status", ""), "stopped");
    EXPECT_EQ(screenNames(work.path() / "trace.jsonl").back(), "Online") << "the page stays for another try";
}

TEST(OnlinePage, WhatThePlayerTypesWrongShowsALineAndThePageTakesAnotherTry) {
    testsupport::TempDir work("online-page-input");
    const std::string closed = std::to_string(unusedUdpPort());  // nobody hosts there
    // A port this test holds, as another program would.
    const int holder = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    socklen_t size = sizeof bound;
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&bound), sizeof bound), 0);
    ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&bound), &size), 0);
    const std::string held = std::to_string(ntohs(bound.sin_port));
    // The box holds at most five characters: five backspaces clear it.
    std::string clearPort;
    for (int i = 0; i < 5; ++i) clearPort += "key backspace\n";
    struct Case {
        const char* what;
        std::string typing;
        std::string line;
    };
    const Case cases[] = {
        {"port 0", clearPort + "text 0\ntap host\n", "the port must be from 1 to 65535"},
        {"port 65536", clearPort + "text 65536\ntap host\n", "the port must be from 1 to 65535"},
        {"no port", clearPort + "tap host\n", "type a port from 1 to 65535"},
        {"letters", clearPort + "text 77a\nkey return\n", "the port is a number from 1 to 65535, not '77a'"},
        {"address without a port", "tap addressField\ntext 127.0.0.1\ntap join\n",
         "the address needs a port: HOST:PORT"},
        {"address without a host", "tap addressField\ntext :7777\ntap join\n",
         "the address needs a host before the port: HOST:PORT"},
        {"a name that does not resolve",
         "tap addressField\ntext nowhere.invalid:7777\ntap join\nframes 300\n",
         "the name nowhere.invalid does not resolve"},
        {"a port another program holds",
         clearPort + "text " + held + "\ntap host\nframes 5\ntap play\nframes 5\n",
         "cannot open UDP port " + held + " (in use, or not allowed)"},
        {"a refused connection",
         "tap addressField\ntext 127.0.0.1:" + closed + "\ntap join\nframes 10\ntap play\nframes 600\n",
         "127.0.0.1:" + closed + ": no answer from the host, or it refused the connection"},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = work.path() / ("case" + std::to_string(k++));
        fs::create_directories(dir);
        // After the mistake the player fixes the port and hosts: the hero select follows.
        std::ofstream(dir / "page.txt") << toOnlinePage(c.typing) << "frames 2\ntap portField\n"
                                        << clearPort << "text 7777\ntap host\nframes 5\n";
        const Side run = runFightgame(pageArgs(dir));
        EXPECT_EQ(run.exitCode, 0) << run.out;
        const std::vector<nlohmann::json> lines = traceEvents(dir / "trace.jsonl", "onlinePage");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].value("status", "").rfind(c.line, 0), 0u) << lines[0].dump();
        EXPECT_EQ(screenNames(dir / "trace.jsonl").back(), "SelectScene");
    }
    close(holder);
}

}  // namespace
