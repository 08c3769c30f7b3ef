// A link to one peer over UDP with ENet: the host waits on a port, the joiner connects; both run a handshake
// (protocol version, build, random session tokens) before any game packet, and afterwards accept packets only
// from that peer carrying their own token.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/PacketLink.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace eng::net {

class EnetLink : public PacketLink {
public:
    enum class State { Handshake, Connected, Closed };
    // Packets dropped since the link was made, by cause (for the log and the tests).
    struct Dropped {
        uint64_t malformed = 0;
        uint64_t badToken = 0;
        uint64_t otherSender = 0;
        uint64_t refusedPeers = 0;
    };

    ~EnetLink() override;
    EnetLink(const EnetLink&) = delete;
    EnetLink& operator=(const EnetLink&) = delete;

    // Waits for a joiner on `port` (0: any free port, see port()). Null with the reason when the port cannot
    // be opened.
    static std::unique_ptr<EnetLink> host(uint16_t port, uint64_t buildHash, std::string& error,
                                          const std::string& bindAddress = "");
    // Connects to a host by name or address. Null with the reason when the name does not resolve.
    static std::unique_ptr<EnetLink> join(const std::string& hostName, uint16_t port, uint64_t buildHash,
                                          std::string& error);

    void send(const Packet& packet, bool reliable) override;
    void poll(std::vector<Packet>& received) override;
    bool connected() const override { return state_ == State::Connected; }
    bool closed() const override { return state_ == State::Closed; }
    uint32_t roundTripMs() const override;

    State state() const { return state_; }
    // Why the link closed or failed its handshake (one line), empty while it works.
    const std::string& closedReason() const { return closedReason_; }
    uint16_t port() const;
    const Dropped& dropped() const { return dropped_; }

    // Says goodbye and gives the last reliable packets up to `waitMs` to arrive before closing.
    void close(uint32_t waitMs = 1000);

    // Sends these bytes to the peer as they are (tests: what a faulty or hostile peer would send).
    void sendRawForTesting(const std::vector<uint8_t>& bytes, bool reliable);

private:
    EnetLink() = default;
    void handle(ENetPeer* from, const uint8_t* data, size_t size, std::vector<Packet>& received);
    void fail(const std::string& why);
    void sendBytes(ENetPeer* to, const std::vector<uint8_t>& bytes, bool reliable);

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;  // the peer, once its handshake came through (the joiner: the host)
    bool isHost_ = false;
    State state_ = State::Handshake;
    std::string closedReason_;
    uint64_t buildHash_ = 0;
    uint64_t ownToken_ = 0;   // what the peer must put in every packet
    uint64_t peerToken_ = 0;  // what we put in every packet
    Dropped dropped_;
};

}  // namespace eng::net
