// Before an online fight: each side sends its picks (and the host its seed) and waits for the other's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/net/PacketLink.h"
#include "game/net/RollbackCore.h"

namespace netplay {

class SetupExchange {
public:
    enum class Status { Waiting, Done, OpponentLeft };

    // `picks` are this side's choices (at most 64 bytes, opaque here); `seed` counts only from the host.
    SetupExchange(eng::net::PacketLink& link, Side side, std::string picks, uint64_t seed,
                  int64_t silenceMs = 3000, std::function<int64_t()> clockMs = {});

    // One tick: sends this side's setup once the link is up, keeps the link alive, takes the peer's. After
    // Done, further ticks keep the link alive (and notice a peer that left) until the fight begins.
    Status tick();

    const std::string& remotePicks() const { return remotePicks_; }
    // The fight's seed: the host's.
    uint64_t seed() const { return seed_; }

private:
    int64_t now() const;

    eng::net::PacketLink& link_;
    Side side_;
    std::string picks_;
    uint64_t seed_;
    int64_t silenceMs_;
    std::function<int64_t()> clockMs_;
    Status status_ = Status::Waiting;
    bool sent_ = false;
    bool received_ = false;
    int64_t lastHeard_ = 0;
    std::string remotePicks_;
};

}  // namespace netplay
