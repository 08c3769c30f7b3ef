// Two sessions over real UDP on loopback: three scripted fights in which both sides agree on every 60th
// frame's hash and the result, equal to an offline replay of the same inputs (also after a round trip
// through a replay file); and a host that plays its fight out under hostile traffic.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <atomic>
#include <random>

#include "game/replay/Replay.h"
#include "tests/game/net/OnlinePair.h"
#include "tests/support/TempDir.h"

namespace {

using netplay::SessionStatus;
using netplay::Side;

constexpr uint64_t kBuild = 0x5eed;

struct Result {
    toy::OnlineSide host, joiner;
    eng::net::EnetLink::Dropped hostDropped;
};

Result playPair(uint64_t seed, uint32_t frames,
                std::function<eng::net::PacketLink&(eng::net::EnetLink&)> wrapJoiner = {},
                std::function<void(uint16_t)> whilePlaying = {}) {
    std::string error;
    auto host = eng::net::EnetLink::host(0, kBuild, error);
    EXPECT_TRUE(host) << error;
    if (!host) return {};
    auto joiner = eng::net::EnetLink::join("127.0.0.1", host->port(), kBuild, error);
    EXPECT_TRUE(joiner) << error;
    if (!joiner) return {};
    Result r;
    std::atomic<bool> playing{false}, hostDone{false};
    std::thread h([&] {
        r.host = toy::playOnline(*host, Side::P1, "hero 3", seed, frames, 2, 2000, [&] { playing = true; });
        hostDone = true;
    });
    std::thread j([&] {
        eng::net::PacketLink& link = wrapJoiner ? wrapJoiner(*joiner) : *joiner;
        r.joiner = toy::playOnline(link, Side::P2, "hero 7", 0, frames, 2, 2000);
    });
    // Strangers come once the fight is on: before it, one that speaks our protocol first would be the host's
    // opponent, as a joiner that knows the port always can.
    const uint16_t port = host->port();
    if (whilePlaying) {
        while (!playing && !hostDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        whilePlaying(port);
    }
    h.join();
    j.join();
    r.hostDropped = host->dropped();
    host->close(300);
    joiner->close(300);
    return r;
}

void expectAgreement(const Result& r, uint64_t seed, uint32_t frames) {
    ASSERT_TRUE(r.host.setupDone && r.joiner.setupDone) << "the picks and seeds were not exchanged";
    EXPECT_EQ(r.host.remotePicks, "hero 7");
    EXPECT_EQ(r.joiner.remotePicks, "hero 3");
    EXPECT_EQ(r.joiner.seed, seed) << "the joiner plays another seed than the host's";
    std::printf("  %s\n  %s\n", toy::statsLine("host", r.host.played).c_str(),
                toy::statsLine("joiner", r.joiner.played).c_str());
    ASSERT_EQ(r.host.played.status, SessionStatus::Finished) << netplay::statusText(r.host.played.status);
    ASSERT_EQ(r.joiner.played.status, SessionStatus::Finished) << netplay::statusText(r.joiner.played.status);
    const auto expected = toy::scriptedFrames(seed, frames, 2, 2);
    EXPECT_TRUE(r.host.played.frames == expected);
    EXPECT_TRUE(r.joiner.played.frames == expected);
    const toy::Offline offline = toy::replayOffline(expected);
    ASSERT_EQ(offline.hashes.size(), frames / 60);
    EXPECT_EQ(r.host.played.hashes, offline.hashes);
    EXPECT_EQ(r.joiner.played.hashes, offline.hashes);
    EXPECT_EQ(r.host.played.finalHash, offline.finalHash);
    EXPECT_EQ(r.joiner.played.finalHash, offline.finalHash);
    EXPECT_EQ(r.host.played.result, offline.result);
    EXPECT_EQ(r.joiner.played.result, offline.result);
    EXPECT_TRUE(r.host.played.events == offline.events);
    EXPECT_TRUE(r.joiner.played.events == offline.events);
}

TEST(Online, ThreeFightsOverLoopbackAgreeWithTheirReplays) {
    testsupport::TempDir dir("online-replays");
    for (uint64_t seed : {101u, 202u, 303u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const uint32_t frames = 720;
        const Result r = playPair(seed, frames);
        expectAgreement(r, seed, frames);
        // Both sides' replays, written and read back, play the same fight.
        for (const toy::OnlineSide* side : {&r.host, &r.joiner}) {
            replay::Replay rec;
            rec.header.mode = "online";
            rec.header.seed[0] = side->seed;
            rec.frames = side->played.frames;
            rec.hashes = side->played.hashes;
            rec.finalHash = side->played.finalHash;
            const std::string path = (dir.path() / "fight.fgr").string();
            std::string error;
            ASSERT_TRUE(replay::writeFile(path, rec, error)) << error;
            replay::Replay back;
            ASSERT_TRUE(replay::readFile(path, {}, back, error)) << error;
            const toy::Offline again = toy::replayOffline(back.frames);
            EXPECT_EQ(again.hashes, back.hashes);
            EXPECT_EQ(again.finalHash, back.finalHash);
        }
    }
}

// The joiner's side of the link, made hostile: beside every real packet it sends junk, cut copies,
// duplicates, packets held back and sent out of order, and packets from long ago.
class HostileLink : public eng::net::PacketLink {
public:
    explicit HostileLink(eng::net::EnetLink& inner) : inner_(inner) {}
    void send(const eng::net::Packet& packet, bool reliable) override {
        ++sent_;
        if (reliable || packet.type != eng::net::PacketType::Input) {
            inner_.send(packet, reliable);
            return;
        }
        std::vector<uint8_t> junk(rng_() % 80);
        for (auto& b : junk) b = static_cast<uint8_t>(rng_());
        if (!junk.empty()) junk[0] = 0xF7;
        inner_.sendRawForTesting(junk, false);
        auto cut = eng::net::encodePacket(packet);
        cut.resize(rng_() % cut.size());
        inner_.sendRawForTesting(cut, false);
        history_.push_back(packet);
        if (sent_ % 7 == 0) {
            _held.push_back(packet);  // goes out later, after newer ones
        } else {
            inner_.send(packet, false);
            if (sent_ % 3 == 0) inner_.send(packet, false);
        }
        if (_held.size() > 3) {
            inner_.send(_held.front(), false);
            _held.erase(_held.begin());
        }
        if (history_.size() > 100) inner_.send(history_[history_.size() - 100], false);
    }
    void poll(std::vector<eng::net::Packet>& received) override { inner_.poll(received); }
    bool connected() const override { return inner_.connected(); }
    bool closed() const override { return inner_.closed(); }
    uint32_t roundTripMs() const override { return inner_.roundTripMs(); }

private:
    eng::net::EnetLink& inner_;
    std::mt19937 rng_{5};
    uint64_t sent_ = 0;
    std::vector<eng::net::Packet> _held, history_;
};

TEST(Online, AHostUnderHostileTrafficPlaysItsFightOut) {
    std::unique_ptr<HostileLink> hostile;
    std::atomic<bool> stop{false};
    std::thread stranger;
    const uint64_t seed = 404;
    const uint32_t frames = 900;
    const Result r = playPair(
        seed, frames,
        [&](eng::net::EnetLink& joiner) -> eng::net::PacketLink& {
            hostile = std::make_unique<HostileLink>(joiner);
            return *hostile;
        },
        [&](uint16_t port) {
            // A third sender: a game that tries to join, and datagrams of junk and of our own format.
            stranger = std::thread([&, port] {
                std::string error;
                auto third = eng::net::EnetLink::join("127.0.0.1", port, kBuild, error);
                const int fd = socket(AF_INET, SOCK_DGRAM, 0);
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port = htons(port);
                to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                std::mt19937 rng(9);
                eng::net::Packet fake;
                fake.type = eng::net::PacketType::Input;
                fake.inputs = {0xffff, 0xffff};
                const auto fakeBytes = eng::net::encodePacket(fake);
                for (int i = 0; i < 3000 && !stop; ++i) {
                    std::vector<uint8_t> d(rng() % 200);
                    for (auto& b : d) b = static_cast<uint8_t>(rng());
                    sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
                    sendto(fd, fakeBytes.data(), fakeBytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                           sizeof to);
                    if (third) {
                        std::vector<eng::net::Packet> ignored;
                        third->poll(ignored);
                        third->sendRawForTesting(fakeBytes, false);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                close(fd);
            });
        });
    stop = true;
    stranger.join();
    expectAgreement(r, seed, frames);
    // The attacks did reach the host, and it counted them as it dropped them.
    EXPECT_GT(r.hostDropped.malformed, 100u);
    EXPECT_GE(r.hostDropped.refusedPeers, 1u) << "the third game was never turned away";
}

}  // namespace
