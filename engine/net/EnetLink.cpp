// ENet link: channel 0 carries reliable packets (handshake, setup, goodbye), channel 1 the unreliable,
// unsequenced input packets; every datagram is checksummed by ENet, so a damaged one never reaches us.
#include "engine/net/EnetLink.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/log/Log.h"

namespace eng::net {
namespace {

constexpr const char* kEnetLinkTag = "net";
constexpr size_t kChannels = 2;
// Slots for joiners that have not finished a handshake yet; one that speaks first and right gets the game.
constexpr size_t kHostSlots = 4;

// The static initializer runs once per process, even with several threads calling, and its result
// is kept: after a failed start every later call answers false without trying again.
bool initEnet() {
    static const bool ok = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ok;
}

// Zero is drawn again because it means "no token yet": a Hello carries token 0, and decodePacket
// rejects a Hello or Welcome whose senderToken is 0.
uint64_t randomToken() {
    std::random_device rd;
    uint64_t v = 0;
    while (v == 0) v = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    return v;
}

// Settings for a peer once the connection stands (its handshake carries the other side's settings, so not
// before), on this side only, without a command to the other side:
// - ENet thins out unreliable packets while the round trip grows (its packet throttle), down to none on a
//   jittery link: that silence would end a fight. Every input counts here, so nothing is ever held back.
// - ENet's own time-out, which counts reliable packets left unacknowledged, once ended a fight on a jittery
//   link while inputs still flowed. The game's own rule (3 s without any packet, RollbackCore) decides
//   whether the other side is gone; ENet's comes only well after it.
void settleConnectedPeer(ENetPeer* peer) {
    peer->packetThrottleAcceleration = ENET_PEER_PACKET_THROTTLE_SCALE;
    peer->packetThrottleDeceleration = 0;
    peer->packetThrottle = peer->packetThrottleLimit = ENET_PEER_PACKET_THROTTLE_SCALE;
    enet_peer_timeout(peer, 0, 10000, 15000);
}

}  // namespace

// Destroying the ENet host drops its peer without a goodbye; call close() first if the other side
// should hear of it. host_ is null when creating the socket failed.
EnetLink::~EnetLink() {
    if (host_) enet_host_destroy(host_);
}

std::unique_ptr<EnetLink> EnetLink::host(uint16_t port, uint64_t buildHash, std::string& error,
                                         const std::string& bindAddress) {
    if (!initEnet()) {
        error = "network could not be started";
        return nullptr;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    if (!bindAddress.empty() && enet_address_set_host_ip(&address, bindAddress.c_str()) != 0) {
        error = "bad address " + bindAddress;
        return nullptr;
    }
    address.port = port;
    // From here on the unique_ptr owns the half-built link, so an early return also frees its ENet
    // host.
    std::unique_ptr<EnetLink> link(new EnetLink());
    link->host_ = enet_host_create(&address, kHostSlots, kChannels, 0, 0);
    if (!link->host_) {
        error = "cannot open UDP port " + std::to_string(port) + " (in use, or not allowed)";
        return nullptr;
    }
    // Both ends must use the same checksum function, or each discards the other's datagrams;
    // join() sets the same one.
    link->host_->checksum = enet_crc32;
    link->isHost_ = true;
    link->buildHash_ = buildHash;
    link->ownToken_ = randomToken();
    return link;
}

std::unique_ptr<EnetLink> EnetLink::join(const std::string& hostName, uint16_t port, uint64_t buildHash,
                                         std::string& error) {
    if (!initEnet()) {
        error = "network could not be started";
        return nullptr;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, hostName.c_str()) != 0) {
        error = "cannot find host " + hostName;
        return nullptr;
    }
    address.port = port;
    std::unique_ptr<EnetLink> link(new EnetLink());
    link->host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!link->host_) {
        error = "cannot open a UDP socket";
        return nullptr;
    }
    link->host_->checksum = enet_crc32;
    link->buildHash_ = buildHash;
    link->ownToken_ = randomToken();
    // This only starts the connection; the outcome arrives as an event in poll(). peer_ is set
    // already, but state_ stays Handshake until the Welcome is accepted.
    link->peer_ = enet_host_connect(link->host_, &address, kChannels, 0);
    if (!link->peer_) {
        error = "cannot connect to " + hostName;
        return nullptr;
    }
    // The 0 keeps ENet's default retry limit; the other two make it give up on a silent peer after
    // 3 to 5 seconds without acknowledgement. The host sets the same values once it accepts a
    // joiner.
    enet_peer_timeout(link->peer_, 0, 3000, 5000);
    return link;
}

uint16_t EnetLink::port() const {
    return host_ ? host_->address.port : 0;
}

uint32_t EnetLink::roundTripMs() const {
    return peer_ && state_ == State::Connected ? peer_->roundTripTime : 0;
}

void EnetLink::fail(const std::string& why) {
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    closedReason_ = why;
    logPrint(LogPriority::Info, kEnetLinkTag, "link closed: %s", why.c_str());
}

void EnetLink::sendBytes(ENetPeer* to, const std::vector<uint8_t>& bytes, bool reliable) {
    if (!to || bytes.empty()) return;
    ENetPacket* packet = enet_packet_create(
        bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (!packet) return;
    // ENet owns the packet once enet_peer_send succeeds; on failure it is still ours and must be
    // destroyed here.
    if (enet_peer_send(to, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
}

// Works on a copy because the token is the link's business: whatever the caller put there is
// replaced by the peer's. Outside Connected the packet is dropped silently. The flush sends it now
// instead of at the next poll.
void EnetLink::send(const Packet& packet, bool reliable) {
    if (state_ != State::Connected) return;
    Packet p = packet;
    p.token = peerToken_;
    sendBytes(peer_, encodePacket(p), reliable);
    enet_host_flush(host_);
}

void EnetLink::sendRawForTesting(const std::vector<uint8_t>& bytes, bool reliable) {
    sendBytes(peer_, bytes, reliable);
    enet_host_flush(host_);
}

void EnetLink::handle(ENetPeer* from, const uint8_t* data, size_t size, std::vector<Packet>& received) {
    Packet p;
    if (!decodePacket(data, size, p)) {
        ++dropped_.malformed;
        // A joiner still in its handshake that speaks another language is told so and let go.
        if (isHost_ && from != peer_) {
            ++dropped_.refusedPeers;
            enet_peer_disconnect_later(from, 0);
        }
        return;
    }
    if (from != peer_) {
        // The host hears from joiners that have not finished a handshake: only a right Hello counts.
        if (!isHost_ || peer_ || p.type != PacketType::Hello || p.token != 0) {
            ++dropped_.otherSender;
            return;
        }
        if (p.buildHash != buildHash_) {
            Packet bye;
            bye.type = PacketType::Bye;
            bye.reason = ByeReason::Refused;
            bye.token = p.senderToken;
            sendBytes(from, encodePacket(bye), true);
            enet_peer_disconnect_later(from, 0);
            ++dropped_.refusedPeers;
            logPrint(LogPriority::Info, kEnetLinkTag, "refused a joiner running another build");
            return;
        }
        peer_ = from;
        peerToken_ = p.senderToken;
        settleConnectedPeer(peer_);
        Packet welcome;
        welcome.type = PacketType::Welcome;
        welcome.token = peerToken_;
        welcome.senderToken = ownToken_;
        welcome.echoToken = peerToken_;
        welcome.buildHash = buildHash_;
        sendBytes(peer_, encodePacket(welcome), true);
        state_ = State::Connected;
        // Everyone else waiting for a handshake goes now.
        for (size_t i = 0; i < host_->peerCount; ++i) {
            ENetPeer* other = &host_->peers[i];
            if (other != peer_ && other->state != ENET_PEER_STATE_DISCONNECTED) {
                enet_peer_disconnect_now(other, 0);
                ++dropped_.refusedPeers;
            }
        }
        return;
    }
    if (state_ == State::Handshake) {
        // The joiner waits for the host's Welcome (or its refusal).
        if (p.type == PacketType::Bye && p.reason == ByeReason::Refused && p.token == ownToken_) {
            fail("the host refused: it runs another build of the game");
            return;
        }
        if (p.type != PacketType::Welcome || p.token != ownToken_ || p.echoToken != ownToken_) {
            ++dropped_.badToken;
            return;
        }
        if (p.buildHash != buildHash_) {
            fail("the host runs another build of the game");
            return;
        }
        peerToken_ = p.senderToken;
        state_ = State::Connected;
        return;
    }
    if (p.token != ownToken_ || p.type == PacketType::Hello || p.type == PacketType::Welcome) {
        ++dropped_.badToken;
        return;
    }
    received.push_back(std::move(p));
}

void EnetLink::poll(std::vector<Packet>& received) {
    if (!host_) return;
    ENetEvent event;
    // Bounded: a flood cannot keep the frame in here; what is left waits for the next poll.
    for (int n = 0; n < 256 && enet_host_service(host_, &event, 0) > 0; ++n) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (isHost_ && peer_ && event.peer != peer_) {
                    enet_peer_disconnect_now(event.peer, 0);
                    ++dropped_.refusedPeers;
                } else if (!isHost_ && event.peer == peer_) {
                    settleConnectedPeer(peer_);
                    Packet hello;
                    hello.type = PacketType::Hello;
                    hello.senderToken = ownToken_;
                    hello.buildHash = buildHash_;
                    sendBytes(peer_, encodePacket(hello), true);
                }
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                if (state_ != State::Closed)
                    handle(event.peer, event.packet->data, event.packet->dataLength, received);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (event.peer == peer_) {
                    if (state_ == State::Handshake)
                        fail(isHost_ ? "the joiner left"
                                     : "no answer from the host, or it refused the connection");
                    else
                        fail("the peer closed the link");
                    peer_ = nullptr;
                }
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    enet_host_flush(host_);
}

// Blocks the caller for up to waitMs, serviced in steps of at most 10 ms, and ends early when the
// peer confirms the disconnect. Packets arriving meanwhile are thrown away. With waitMs 0 the loop
// does not run and the peer is reset at once.
void EnetLink::close(uint32_t waitMs) {
    if (!host_ || !peer_) {
        fail("closed");
        return;
    }
    enet_peer_disconnect_later(peer_, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    ENetEvent event;
    while (std::chrono::steady_clock::now() < until) {
        const int r = enet_host_service(host_, &event, 10);
        if (r < 0) break;
        if (r == 0) continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer_) break;
    }
    if (peer_ && peer_->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_reset(peer_);
    peer_ = nullptr;
    fail("closed");
}

}  // namespace eng::net
