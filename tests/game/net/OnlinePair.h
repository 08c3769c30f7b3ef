// Two online games of the toy simulation over real ENet links: each side exchanges picks and seeds, then
// plays its scripted fight, paced by a sleep between ticks.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/EnetLink.h"
#include "game/net/SetupExchange.h"
#include "tests/game/net/ScriptedPlay.h"

namespace toy {

struct OnlineSide {
    Played played;
    std::string remotePicks;
    uint64_t seed = 0;
    bool setupDone = false;
};

// One side's whole game on a link that is already made (connected or still in its handshake).
inline OnlineSide playOnline(
    eng::net::PacketLink& link, netplay::Side side, const std::string& picks, uint64_t seed, uint32_t frames,
    int delay, int tickMicros, std::function<void()> everyTick = [] {}) {
    OnlineSide out;
    const auto pause = [tickMicros] { std::this_thread::sleep_for(std::chrono::microseconds(tickMicros)); };
    netplay::SetupExchange setup(link, side, picks, seed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (setup.tick() == netplay::SetupExchange::Status::Waiting &&
           std::chrono::steady_clock::now() < until)
        pause();
    out.setupDone = setup.tick() == netplay::SetupExchange::Status::Done;
    if (!out.setupDone) return out;
    out.remotePicks = setup.remotePicks();
    out.seed = setup.seed();
    netplay::SessionOptions options;
    options.inputDelay = delay;
    options.heldMask = kHeldMask;
    options.endFrame = frames;
    // A fight of N frames at this pace, with room for a slow machine; then it gives up rather than hang.
    const int maxTicks = static_cast<int>(frames) * 4 + 2000;
    out.played = play(
        link, side, out.seed, options,
        [&] {
            everyTick();
            pause();
        },
        maxTicks);
    return out;
}

}  // namespace toy
