// Online play's figures, one JSON line each: how many frames a rollback-heavy session re-simulates per
// second of its own time (two sessions over an in-memory link that delays, jitters and loses packets, the
// toy simulation of the tests, so the figure is the session's own cost per re-simulated frame plus the
// toy's step), and the size of a 90 s fight's replay file.
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/replay/Replay.h"
#include "tests/game/net/MemoryLink.h"
#include "tests/game/net/ScriptedPlay.h"

namespace {

constexpr uint32_t kFrames = 90 * 60;

nlohmann::ordered_json rollbackFigure() {
    int64_t tick = 0;
    auto [a, b] = toy::MemoryLink::pair(tick, 3);
    a->wire = {4, 4, 0.15};
    b->wire = {4, 4, 0.15};
    netplay::SessionOptions options;
    options.inputDelay = 0;  // no delay hides nothing: every late input is a rollback
    options.heldMask = toy::kHeldMask;
    options.endFrame = kFrames;
    options.clockMs = [&tick] { return tick * 1000 / 60; };
    toy::Sim simA, simB;
    netplay::RollbackSession<toy::Sim> A(simA, *a, netplay::Side::P1, options);
    netplay::RollbackSession<toy::Sim> B(simB, *b, netplay::Side::P2, options);
    std::vector<toy::Sim::Event> events;
    double seconds = 0;
    for (; tick < 4 * kFrames; ++tick) {
        const uint32_t wa = toy::scriptedInput(3, 0, A.frame());
        const uint32_t wb = toy::scriptedInput(3, 1, B.frame());
        const auto t0 = std::chrono::steady_clock::now();
        A.tick(wa, events);
        B.tick(wb, events);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        events.clear();
        if (A.status() != netplay::SessionStatus::Running && B.status() != netplay::SessionStatus::Running)
            break;
    }
    const uint64_t resim = A.stats().framesResimulated + B.stats().framesResimulated;
    nlohmann::ordered_json j;
    j["figure"] = "rollback_resimulation";
    j["status"] = std::string(netplay::statusText(A.status())) + "/" + netplay::statusText(B.status());
    j["frames"] = kFrames;
    j["rollbacks"] = A.stats().rollbacks + B.stats().rollbacks;
    j["deepest"] = std::max(A.stats().deepestRollback, B.stats().deepestRollback);
    j["frames_resimulated"] = resim;
    j["session_seconds"] = seconds;
    j["resimulated_frames_per_second"] = seconds > 0 ? static_cast<double>(resim) / seconds : 0;
    j["ticks_per_second"] = seconds > 0 ? 2.0 * static_cast<double>(tick) / seconds : 0;
    return j;
}

nlohmann::ordered_json replayFigure() {
    replay::Replay r;
    r.header.mode = "versus";
    r.frames = toy::scriptedFrames(9, kFrames, 2, 2);
    const toy::Offline offline = toy::replayOffline(r.frames);
    r.hashes = offline.hashes;
    r.finalHash = offline.finalHash;
    std::string bytes, error;
    nlohmann::ordered_json j;
    j["figure"] = "replay_size_90s";
    if (!replay::encode(r, bytes, error)) {
        j["failed"] = error;
        return j;
    }
    j["frames"] = kFrames;
    j["bytes"] = bytes.size();
    j["raw_input_bytes"] = kFrames * 8;
    return j;
}

}  // namespace

int main() {
    std::printf("%s\n%s\n", rollbackFigure().dump().c_str(), replayFigure().dump().c_str());
    return 0;
}
