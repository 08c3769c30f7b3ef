// One side of a scripted online game of the toy simulation: it ticks a session to its end with the scripted
// inputs, and keeps what both sides and an offline replay must agree on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/net/RollbackSession.h"
#include "tests/game/net/ToySim.h"

namespace toy {

struct Played {
    netplay::SessionStatus status = netplay::SessionStatus::Running;
    std::vector<replay::Frame> frames;
    std::vector<uint64_t> hashes;
    uint64_t finalHash = 0;
    int result = 0;
    std::vector<Sim::Event> events;
    netplay::SessionStats stats;
    int ticks = 0;
};

// Ticks until the session ends or maxTicks pass; `between` runs after every tick (it paces real time or
// moves a test clock).
inline Played play(eng::net::PacketLink& link, netplay::Side side, uint64_t seed,
                   netplay::SessionOptions options, const std::function<void()>& between, int maxTicks,
                   Sim* simOverride = nullptr) {
    Sim own;
    Sim& sim = simOverride ? *simOverride : own;
    netplay::RollbackSession<Sim> session(sim, link, side, options);
    Played out;
    const int me = side == netplay::Side::P1 ? 0 : 1;
    while (out.ticks < maxTicks) {
        const uint32_t word =
            scriptedInput(seed, me, session.frame() + static_cast<uint32_t>(options.inputDelay));
        ++out.ticks;
        if (session.tick(word, out.events) != netplay::SessionStatus::Running) break;
        between();
    }
    out.status = session.status();
    out.frames = session.confirmedFrames();
    out.hashes = session.confirmedHashes();
    out.finalHash = session.hash();
    out.result = sim.result();
    out.stats = session.stats();
    return out;
}

inline std::string statsLine(const char* name, const Played& p) {
    return std::string(name) + ": " + netplay::statusText(p.status) + ", " + std::to_string(p.frames.size()) +
           " frames in " + std::to_string(p.ticks) + " ticks, rollbacks " +
           std::to_string(p.stats.rollbacks) + ", deepest " + std::to_string(p.stats.deepestRollback) +
           ", re-simulated " + std::to_string(p.stats.framesResimulated) + ", frames waited " +
           std::to_string(p.stats.framesWaited) + ", sync waits " + std::to_string(p.stats.syncWaits);
}

}  // namespace toy
