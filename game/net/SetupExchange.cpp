// Setup exchange: the setup goes once, reliably; keep-alives carry the silence check until both have it.
#include "game/net/SetupExchange.h"

#include <chrono>
#include <utility>
#include <vector>

namespace netplay {

// Trades one Setup packet with the peer, driven by repeated calls to tick() until it stops
// returning Waiting. Player 1's seed wins: its packet carries seed_, while player 2 sends 0 and
// adopts the value it receives. Done needs both sent_ and received_; a goodbye, a closed link or
// silence gives OpponentLeft instead, and either outcome is final.
SetupExchange::SetupExchange(eng::net::PacketLink& link, Side side, std::string picks, uint64_t seed,
                             int64_t silenceMs, std::function<int64_t()> clockMs)
    : link_(link),
      side_(side),
      picks_(std::move(picks)),
      seed_(seed),
      silenceMs_(silenceMs),
      clockMs_(std::move(clockMs)) {
    if (picks_.size() > eng::net::kMaxPicksBytes) picks_.resize(eng::net::kMaxPicksBytes);
}

int64_t SetupExchange::now() const {
    if (clockMs_) return clockMs_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SetupExchange::Status SetupExchange::tick() {
    // Once done it goes on keeping the link alive (the fight's intro runs on each side at its own pace, and
    // the side whose fight began first must not hear silence meanwhile) until the fight takes the link.
    if (status_ == Status::OpponentLeft) return status_;
    std::vector<eng::net::Packet> in;
    link_.poll(in);
    if (link_.connected() && !sent_) {
        eng::net::Packet p;
        p.type = eng::net::PacketType::Setup;
        p.picks = picks_;
        p.seed = side_ == Side::P1 ? seed_ : 0;
        link_.send(p, true);
        sent_ = true;
        lastHeard_ = now();
    }
    for (const auto& p : in) {
        lastHeard_ = now();
        if (p.type == eng::net::PacketType::Setup && !received_) {
            received_ = true;
            remotePicks_ = p.picks;
            if (side_ == Side::P2) seed_ = p.seed;
        } else if (p.type == eng::net::PacketType::Bye) {
            status_ = Status::OpponentLeft;
            return status_;
        }
    }
    if (link_.closed() || (sent_ && now() - lastHeard_ > silenceMs_)) {
        status_ = Status::OpponentLeft;
        return status_;
    }
    if (sent_) {
        eng::net::Packet alive;
        alive.type = eng::net::PacketType::KeepAlive;
        link_.send(alive, false);
    }
    if (sent_ && received_) status_ = Status::Done;
    return status_;
}

}  // namespace netplay
