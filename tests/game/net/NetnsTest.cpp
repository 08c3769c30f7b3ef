// Two online games in two network namespaces joined by a virtual wire that delays, jitters and loses
// packets (a hub switch with a tap in one namespace, a wire filter to a tap in the other): both sides
// agree on every 60th frame's hash and the result, equal to an offline replay. Needs root; without it the
// test says it was skipped. Everything it makes (namespaces, taps, the switch and filter processes, a
// folder) goes when it ends; nothing leaves its own namespaces.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <sstream>

#include "tests/game/net/ToySim.h"
#include "tests/support/OnlineFight.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>

namespace {

// Collects what the command prints on its standard output and blocks until that output closes. The
// exit status is dropped, and a pipe that cannot be opened gives an empty string, so callers judge
// success by the text. Error output is not collected unless the command redirects it.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        pclose(f);
    }
    return out;
}

bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Splits net_peer's report into a map at the first space of each line, so "hashes 01 02" gives the
// key "hashes" with the value "01 02". A line without a space is dropped, and a repeated key keeps
// its last value.
std::map<std::string, std::string> fields(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t sp = line.find(' ');
        if (sp != std::string::npos) out[line.substr(0, sp)] = line.substr(sp + 1);
    }
    return out;
}

// Removes a namespace of this test and the processes in it (the switch, the filter and its feeder: only
// those `ip netns pids` names for it).
void removeNamespace(const std::string& ns) {
    // The processes go before the name: deleting a named namespace with processes still in it
    // would leave it alive, with no name left to find them by. They get a plain kill, 0.2 s to
    // end, then kill -9. Errors are discarded, so a namespace that was never made is no problem.
    std::system(("for p in $(ip netns pids " + ns + " 2>/dev/null); do kill $p; done; sleep 0.2; " +
                 "for p in $(ip netns pids " + ns + " 2>/dev/null); do kill -9 $p; done; ip netns del " + ns +
                 " 2>/dev/null")
                    .c_str());
}

// Namespaces left by a run of this test that was killed before it could clean up (its process is gone).
void removeLeftovers() {
    std::istringstream names(run("ip netns list 2>/dev/null"));
    std::string line;
    while (std::getline(names, line)) {
        // The listing may put an id after the name, as in "fgnetA123 (id: 0)", so the line is cut
        // at the first space.
        const std::string name = line.substr(0, line.find(' '));
        if (name.rfind("fgnetA", 0) != 0 && name.rfind("fgnetB", 0) != 0) continue;
        // Both prefixes are six characters long, so "fgnetB1234" leaves "1234", the process id
        // that Wire put there. Names with anything but digits after the prefix are left alone,
        // since the rest goes into a path that is deleted.
        const std::string pid = name.substr(6);
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // A live process still has its /proc entry, so the namespaces of another run in progress
        // are kept.
        if (access(("/proc/" + pid).c_str(), F_OK) != 0) {
            removeNamespace(name);
            std::system(("rm -rf /tmp/fgnet-" + pid).c_str());
        }
    }
}

// Two namespaces and the wire between them, removed again when the object goes.
class Wire {
public:
    Wire(const std::string& delay, const std::string& loss) {
        // The process id keeps simultaneous runs apart and lets removeLeftovers tell whose
        // namespaces these are. Within one process the names repeat, so one Wire must be gone
        // before the next is made.
        const std::string id = std::to_string(getpid());
        a_ = "fgnetA" + id;
        b_ = "fgnetB" + id;
        dir_ = "/tmp/fgnet-" + id;
        // The folder must exist before the script starts, because the shell opens setup.log in it
        // and the switch puts its socket there.
        mkdir(dir_.c_str(), 0700);
        // With set -e the first failing command ends the script. The switch starts before the
        // filter, which connects to its socket: network namespaces separate the network, not the
        // file system. The endless sleep keeps the filter's standard input open. The taps appear
        // only once those processes have opened them, so the loop checks up to 50 times, 0.1 s
        // apart; if one is still absent after about 5 s, giving it an address fails and so does
        // the script.
        const std::string script =
            "set -e\n"
            "ip netns add " +
            a_ + "\nip netns add " + b_ +
            "\n"
            "ip -n " +
            a_ + " link set lo up\nip -n " + b_ +
            " link set lo up\n"
            "ip netns exec " +
            a_ + " vde_switch --daemon --hub --tap fgtapA --sock " + dir_ + "/switch </dev/null >" + dir_ +
            "/switch.log 2>&1\n"
            "ip netns exec " +
            b_ + " setsid -f sh -c 'sleep infinity | wirefilter -v " + dir_ + "/switch:tap://fgtapB -d " +
            delay + (loss.empty() ? "" : " -l " + loss) + "' </dev/null >" + dir_ +
            "/wire.log 2>&1\n"
            "for i in $(seq 50); do ip -n " +
            a_ + " link show fgtapA >/dev/null 2>&1 && ip -n " + b_ +
            " link show fgtapB >/dev/null 2>&1 && break; sleep 0.1; done\n"
            "ip -n " +
            a_ + " addr add 10.203.21.1/24 dev fgtapA\nip -n " + a_ +
            " link set fgtapA up\n"
            "ip -n " +
            b_ + " addr add 10.203.21.2/24 dev fgtapB\nip -n " + b_ + " link set fgtapB up\n";
        // The script holds single quotes of its own, around the filter's pipeline, so it is
        // escaped before being wrapped in another pair.
        made_ = std::system(("bash -c '" + escape(script) + "' >" + dir_ + "/setup.log 2>&1").c_str()) == 0;
    }
    ~Wire() {
        // This also cleans up after a script that stopped halfway or an ASSERT that left the test
        // early. The folder goes last, once the processes using its socket and logs have ended.
        for (const std::string& ns : {a_, b_}) removeNamespace(ns);
        std::system(("rm -rf " + dir_).c_str());
    }
    bool made() const { return made_; }
    // Joins the setup, switch and filter logs. It has to be read while the object lives, as the
    // destructor deletes them.
    std::string setupLog() const { return run("cat " + dir_ + "/*.log"); }
    const std::string& a() const { return a_; }
    const std::string& b() const { return b_; }

private:
    static std::string escape(const std::string& s) {
        std::string out;
        // A quote cannot be escaped inside single quotes, so each one closes the string, adds an
        // escaped quote and opens it again: a'b becomes a'\''b.
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out;
    }
    std::string a_, b_, dir_;
    bool made_ = false;
};

// The delay and loss are passed to wirefilter as written; an empty loss leaves its option out.
struct Condition {
    const char* name;
    const char* delay;
    const char* loss;
    uint64_t seed;
};

TEST(OnlineAcrossNamespaces, BothSidesAgreeOverADelayedLossyWire) {
    if (geteuid() != 0) GTEST_SKIP() << "making network namespaces needs root";
    // With root available, a missing tool fails the test instead of skipping it.
    for (const char* tool : {"ip", "vde_switch", "wirefilter"})
        ASSERT_TRUE(have(tool)) << tool << " is missing: scripts/setup.sh installs it (iproute2, vde2)";
    removeLeftovers();
    const uint32_t frames = 480;  // 8 s at 60 frames a second
    const Condition conditions[] = {
        {"40 ms +- 5 ms, 5% loss", "40+5", "5", 505},
        {"100 ms +- 20 ms", "100+20", "", 606},
    };
    for (const Condition& c : conditions) {
        SCOPED_TRACE(c.name);
        Wire wire(c.delay, c.loss);
        ASSERT_TRUE(wire.made()) << "could not make the namespaces and the wire:\n" << wire.setupLog();
        const std::string args = std::to_string(c.seed) + " " + std::to_string(frames);
        // The host is started through popen and left running, because run would wait for it to end
        // before the joiner could start. Its output is read after the joiner has finished.
        FILE* hostOut = popen(("ip netns exec " + wire.a() + " " NET_PEER " host 7777 " + args).c_str(), "r");
        ASSERT_TRUE(hostOut);
        const std::string joinText =
            run("ip netns exec " + wire.b() + " " NET_PEER " join 10.203.21.1 7777 " + args);
        std::string hostText;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, hostOut)) > 0) hostText.append(buf, n);
        pclose(hostOut);
        // These maps are not const because the lookups below use operator[], which gives an empty
        // string for a key that was not printed. A side that failed early therefore fails the
        // status check, which shows its full output.
        auto host = fields(hostText), join = fields(joinText);
        std::printf("%s\n  %s\n  %s\n", c.name, host["stats"].c_str(), join["stats"].c_str());
        ASSERT_EQ(host["status"], "finished") << hostText << wire.setupLog();
        ASSERT_EQ(join["status"], "finished") << joinText << wire.setupLog();
        EXPECT_EQ(join["seed"], std::to_string(c.seed));
        EXPECT_EQ(host["hashes"], join["hashes"]);
        EXPECT_EQ(host["final"], join["final"]);
        EXPECT_EQ(host["result"], join["result"]);
        EXPECT_EQ(host["inputs"], join["inputs"]);
        const toy::Offline offline = toy::replayOffline(toy::scriptedFrames(c.seed, frames, 2, 2));
        std::string hashes;
        // Builds the text in net_peer's format, 16 hex digits per hash with single spaces between.
        // There is no leading space, since fields has cut the one after the key.
        for (uint64_t h : offline.hashes) {
            char hex[24];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
            hashes += (hashes.empty() ? "" : " ") + std::string(hex);
        }
        char finalHex[24];
        std::snprintf(finalHex, sizeof finalHex, "%016llx",
                      static_cast<unsigned long long>(offline.finalHash));
        EXPECT_EQ(host["hashes"], hashes) << "the online fight is not its offline replay";
        EXPECT_EQ(host["final"], finalHex);
        EXPECT_EQ(host["result"], std::to_string(offline.result));
    }
}

// The game itself over the same wires: two headless fightgames in the namespaces, each with its scripted
// player, agree on every 60th frame's hash and the end, and each one's replay plays back to that end.
TEST(OnlineAcrossNamespaces, TwoGamesFightTheSameFightOverADelayedLossyWire) {
    if (geteuid() != 0) GTEST_SKIP() << "making network namespaces needs root";
    for (const char* tool : {"ip", "vde_switch", "wirefilter"})
        ASSERT_TRUE(have(tool)) << tool << " is missing: scripts/setup.sh installs it (iproute2, vde2)";
    removeLeftovers();
    const Condition conditions[] = {
        {"40 ms +- 5 ms, 5% loss", "40+5", "5", 21},
        {"100 ms +- 20 ms", "100+20", "", 22},
    };
    for (const Condition& c : conditions) {
        SCOPED_TRACE(c.name);
        Wire wire(c.delay, c.loss);
        ASSERT_TRUE(wire.made()) << "could not make the namespaces and the wire:\n" << wire.setupLog();
        testsupport::TempDir work("fgnet-fight");
        // Each game gets its own folder for settings, script, trace and replays, so the two share
        // nothing but the wire.
        const std::filesystem::path host = work.path() / "host", join = work.path() / "join";
        for (const auto& dir : {host, join}) std::filesystem::create_directories(dir);
        std::ofstream(host / "play.txt")
            << testsupport::onlinePlayerScript(static_cast<uint32_t>(c.seed), true);
        // The joiner's script uses the next seed, 22 against the host's 21 in the first condition,
        // so the two players are scripted from different seeds.
        std::ofstream(join / "play.txt")
            << testsupport::onlinePlayerScript(static_cast<uint32_t>(c.seed) + 1, false);
        auto args = [](const std::filesystem::path& dir) {
            return " --headless --assets " FIGHTGAME_RESOURCES_DIR " --frames 600 --data " +
                   (dir / "data").string() + " --script " + (dir / "play.txt").string() + " --trace " +
                   (dir / "trace.jsonl").string() + " 2>/dev/null";
        };
        FILE* hostOut = popen(
            ("ip netns exec " + wire.a() + " " FIGHTGAME_EXE " --host 7777 --hero 2" + args(host)).c_str(),
            "r");
        ASSERT_TRUE(hostOut);
        const std::string joinText = run("ip netns exec " + wire.b() +
                                         " " FIGHTGAME_EXE " --join 10.203.21.1:7777 --hero 9" + args(join));
        std::string hostText;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, hostOut)) > 0) hostText.append(buf, n);
        pclose(hostOut);
        const std::string hostLine = testsupport::onlineSummary(hostText);
        const std::string joinLine = testsupport::onlineSummary(joinText);
        std::printf("%s\n  host:   %s\n  joiner: %s\n", c.name, hostLine.c_str(), joinLine.c_str());
        // Searching backwards from position 0 can match only at the start, so this checks the
        // beginning of the line.
        ASSERT_EQ(hostLine.rfind("online: finished", 0), 0u) << hostText << wire.setupLog();
        ASSERT_EQ(joinLine.rfind("online: finished", 0), 0u) << joinText << wire.setupLog();
        EXPECT_EQ(testsupport::summaryHash(hostLine), testsupport::summaryHash(joinLine));
        EXPECT_EQ(testsupport::traceHashes((host / "trace.jsonl").string()),
                  testsupport::traceHashes((join / "trace.jsonl").string()));
        // The replays run one at a time with no link. The host's hash serves for both folders
        // because the two summaries were compared above.
        for (const auto& dir : {host, join})
            for (const auto& entry : std::filesystem::directory_iterator(dir / "data" / "replays")) {
                const std::string replayed =
                    run(FIGHTGAME_EXE " --headless --assets " FIGHTGAME_RESOURCES_DIR " --replay " +
                        entry.path().string() + " 2>/dev/null");
                EXPECT_NE(replayed.find("recorded " + testsupport::summaryHash(hostLine) + ": same"),
                          std::string::npos)
                    << replayed;
            }
    }
}

}  // namespace
