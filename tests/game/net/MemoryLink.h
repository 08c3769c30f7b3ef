// Two ends of an in-memory link for the session's tests, on a tick clock: every packet goes through the
// packet writer and reader, the unreliable ones lost, duplicated, delayed and reordered as set, from a seed.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "engine/net/PacketLink.h"

namespace toy {

struct Wire {
    int delayTicks = 0;
    int jitterTicks = 0;  // each packet is late by 0..jitter more ticks, so some overtake others
    double loss = 0;      // unreliable packets only; reliable ones arrive, in order
    double duplicate = 0;
    bool cut = false;  // nothing gets through
};

class MemoryLink : public eng::net::PacketLink {
public:
    // A pair of linked ends on a shared tick counter.
    static std::pair<std::unique_ptr<MemoryLink>, std::unique_ptr<MemoryLink>> pair(const int64_t& tick,
                                                                                    uint64_t seed) {
        auto a = std::unique_ptr<MemoryLink>(new MemoryLink(tick, seed));
        auto b = std::unique_ptr<MemoryLink>(new MemoryLink(tick, seed + 1));
        a->peer_ = b.get();
        b->peer_ = a.get();
        return {std::move(a), std::move(b)};
    }

    Wire wire;  // what this end's sends go through
    bool isClosed = false;

    void send(const eng::net::Packet& packet, bool reliable) override {
        if (wire.cut || isClosed) return;
        const std::vector<uint8_t> bytes = eng::net::encodePacket(packet);
        std::uniform_real_distribution<double> u(0, 1);
        if (!reliable && u(rng_) < wire.loss) return;
        const int copies = !reliable && u(rng_) < wire.duplicate ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            int64_t at = tick_ + wire.delayTicks;
            if (!reliable && wire.jitterTicks > 0)
                at += std::uniform_int_distribution<int>(0, wire.jitterTicks)(rng_);
            if (reliable) at = std::max(at, lastReliable_), lastReliable_ = at;
            peer_->inbox_.push_back({at, bytes});
        }
    }
    void poll(std::vector<eng::net::Packet>& received) override {
        for (auto it = inbox_.begin(); it != inbox_.end();) {
            if (it->at <= tick_) {
                eng::net::Packet p;
                if (eng::net::decodePacket(it->bytes.data(), it->bytes.size(), p)) received.push_back(p);
                it = inbox_.erase(it);
            } else {
                ++it;
            }
        }
    }
    bool connected() const override { return !isClosed; }
    bool closed() const override { return isClosed; }
    uint32_t roundTripMs() const override { return static_cast<uint32_t>(2 * wire.delayTicks * 1000 / 60); }

private:
    struct InFlight {
        int64_t at;
        std::vector<uint8_t> bytes;
    };
    MemoryLink(const int64_t& tick, uint64_t seed) : tick_(tick), rng_(seed) {}

    const int64_t& tick_;
    std::mt19937_64 rng_;
    MemoryLink* peer_ = nullptr;
    std::deque<InFlight> inbox_;
    int64_t lastReliable_ = 0;
};

}  // namespace toy
