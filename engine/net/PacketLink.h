// A two-way link to one peer that carries packets (the online session talks only through this).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/net/Packet.h"

namespace eng::net {

class PacketLink {
public:
    virtual ~PacketLink() = default;
    // Sends one packet to the peer; reliable ones arrive once and in order, the others may be lost.
    virtual void send(const Packet& packet, bool reliable) = 0;
    // Services the link; appends what arrived from the peer since the last poll, already checked.
    virtual void poll(std::vector<Packet>& received) = 0;
    // True once the handshake came through and packets can be sent.
    virtual bool connected() const = 0;
    // True once the peer is gone (it closed the link, or the link failed).
    virtual bool closed() const = 0;
    // The round trip to the peer, as last measured (milliseconds).
    virtual uint32_t roundTripMs() const = 0;
};

}  // namespace eng::net
