// The ENet link on loopback: the handshake binds host and joiner; another build is refused by name; once
// bound, strangers, forged tokens and junk never reach the game.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <chrono>
#include <thread>

#include "engine/net/EnetLink.h"

namespace {

using eng::net::EnetLink;
using eng::net::Packet;
using eng::net::PacketType;

// Polls the links until `done` or two seconds pass; returns what each received.
template <class Done>
void pump(std::vector<EnetLink*> links, Done done, std::vector<std::vector<Packet>>* got = nullptr) {
    // A timeout ends the wait without an error, so callers must check the state they waited for
    // afterwards.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Sized before done() first runs, so a done() that looks at got finds one slot for each link,
    // empty until a packet arrives.
    if (got) got->resize(links.size());
    while (!done() && std::chrono::steady_clock::now() < until) {
        for (size_t i = 0; i < links.size(); ++i) {
            std::vector<Packet> in;
            // Both ends of a connection live on this thread, so each round polls every link in
            // turn; waiting on one alone would leave the other's half of the handshake undone.
            links[i]->poll(in);
            if (got) (*got)[i].insert((*got)[i].end(), in.begin(), in.end());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Sends raw UDP datagrams from a socket of its own, so the host sees them come from an address it
// has no connection with. It returns void because ASSERT_GE needs that, and a failed assertion
// leaves only this function, not the calling test.
void sendJunk(uint16_t port, const std::vector<std::vector<uint8_t>>& datagrams) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (const auto& d : datagrams)
        sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    close(fd);
}

// The frame number serves as a label: the tests tell by it which packet arrived.
Packet alive(uint32_t frame) {
    Packet p;
    p.type = PacketType::KeepAlive;
    p.frame = frame;
    return p;
}

TEST(EnetLink, HandshakeBindsHostAndJoinerAndPacketsFlowBothWays) {
    std::string error;
    // Port 0 lets the system pick a free port, which the joiner then reads from host->port(). The
    // second argument is the build hash both sides must share.
    auto host = EnetLink::host(0, 0xb1, error);
    ASSERT_TRUE(host) << error;
    ASSERT_NE(host->port(), 0);
    auto joiner = EnetLink::join("127.0.0.1", host->port(), 0xb1, error);
    ASSERT_TRUE(joiner) << error;
    pump({host.get(), joiner.get()}, [&] { return host->connected() && joiner->connected(); });
    ASSERT_TRUE(host->connected() && joiner->connected()) << host->closedReason() << joiner->closedReason();

    std::vector<std::vector<Packet>> got;
    // The packets cross, so the host's slot must hold frame 2 and the joiner's frame 1.
    host->send(alive(1), true);
    joiner->send(alive(2), false);
    pump(
        {host.get(), joiner.get()}, [&] { return got.size() == 2 && !got[0].empty() && !got[1].empty(); },
        &got);
    ASSERT_EQ(got[0].size(), 1u);
    ASSERT_EQ(got[1].size(), 1u);
    EXPECT_EQ(got[0][0].frame, 2u);
    EXPECT_EQ(got[1][0].frame, 1u);
}

TEST(EnetLink, AJoinerOfAnotherBuildIsToldSo) {
    std::string error;
    auto host = EnetLink::host(0, 0xb1, error);
    ASSERT_TRUE(host) << error;
    auto joiner = EnetLink::join("localhost", host->port(), 0xb2, error);
    ASSERT_TRUE(joiner) << error;
    // Waits for the joiner to close, since with hashes 0xb1 and 0xb2 a connection is not expected.
    pump({host.get(), joiner.get()}, [&] { return joiner->closed(); });
    EXPECT_EQ(joiner->closedReason(), "the host refused: it runs another build of the game");
    EXPECT_FALSE(host->connected());
    EXPECT_EQ(host->dropped().refusedPeers, 1u);
    // The host still takes the right joiner afterwards.
    auto right = EnetLink::join("127.0.0.1", host->port(), 0xb1, error);
    pump({host.get(), right.get()}, [&] { return host->connected() && right->connected(); });
    EXPECT_TRUE(host->connected() && right->connected());
}

TEST(EnetLink, StrangersForgedTokensAndJunkNeverReachTheGame) {
    std::string error;
    auto host = EnetLink::host(0, 0xb1, error);
    ASSERT_TRUE(host) << error;
    auto joiner = EnetLink::join("127.0.0.1", host->port(), 0xb1, error);
    pump({host.get(), joiner.get()}, [&] { return host->connected() && joiner->connected(); });
    ASSERT_TRUE(host->connected() && joiner->connected());

    // A third game that tries to join, and plain junk at the port.
    auto third = EnetLink::join("127.0.0.1", host->port(), 0xb1, error);
    // These wait at the host's port until the pump below polls it, and so compete with the
    // joiner's packets.
    sendJunk(host->port(),
             {{}, {0xF7, 1, 5}, std::vector<uint8_t>(1400, 0xAA), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    // From the bound joiner: a packet without its token, junk, a cut packet, and a second Hello.
    Packet forged = alive(66);
    // Frames 66 and 67 mark packets that must not arrive. If one leaked, the host's slot would
    // hold a second entry or a frame other than 7.
    forged.token = 12345;
    joiner->sendRawForTesting(eng::net::encodePacket(forged), true);
    joiner->sendRawForTesting({1, 2, 3}, false);
    // Encoded properly and then shortened by one byte, so only its length gives it away.
    auto cut = eng::net::encodePacket(alive(67));
    cut.pop_back();
    joiner->sendRawForTesting(cut, true);
    Packet hello;
    // This Hello has the right build hash and a nonzero sender token, so it is well formed; it
    // must be ignored because the joiner is already bound.
    hello.type = PacketType::Hello;
    hello.senderToken = 1;
    hello.buildHash = 0xb1;
    joiner->sendRawForTesting(eng::net::encodePacket(hello), true);
    joiner->send(alive(7), true);

    std::vector<std::vector<Packet>> got;
    // Waits for the third game's refusal as well as the real packet, because the checks below need
    // both to have happened.
    pump(
        {host.get(), joiner.get(), third.get()},
        [&] { return got.size() == 3 && !got[0].empty() && (third->closed()); }, &got);
    ASSERT_EQ(got[0].size(), 1u) << "the host took more than the joiner's one real packet";
    EXPECT_EQ(got[0][0].frame, 7u);
    EXPECT_FALSE(third->connected());
    EXPECT_TRUE(host->connected());
    // The joiner sent two packets with a wrong or unset token and two that do not decode, hence
    // the lower bounds of 2.
    EXPECT_GE(host->dropped().badToken, 2u);
    EXPECT_GE(host->dropped().malformed, 2u);
    EXPECT_GE(host->dropped().refusedPeers, 1u);
}

}  // namespace
