// A small deterministic simulation for the online session's tests: two movers whose held bits steer and
// whose presses score, with a state hash that every bit of every input reaches.
#pragma once

#include <cstdint>
#include <vector>

#include "game/replay/Replay.h"

namespace toy {

constexpr uint32_t kHeldMask = 0xff;  // bits 0-7 held, 8-15 presses

struct Sim {
    struct State {
        uint64_t mix = 0xcbf29ce484222325ull;
        int32_t pos[2] = {0, 0};
        int32_t score[2] = {0, 0};
        uint32_t frames = 0;
    };
    struct Event {
        uint32_t frame = 0;
        int side = 0;
        uint32_t presses = 0;
        bool operator==(const Event&) const = default;
    };

    State s;
    // Test hooks: from this frame on, this side's simulation goes its own way (a desync); and a log of every
    // step as (frame, p1, p2), predictions included.
    int64_t divergeAt = -1;
    std::vector<replay::Frame>* steps = nullptr;
    std::vector<uint32_t>* stepFrames = nullptr;

    State save() const { return s; }
    void restore(const State& state) { s = state; }
    void advance(uint32_t p1, uint32_t p2, std::vector<Event>& events) {
        if (steps) steps->push_back({p1, p2});
        if (stepFrames) stepFrames->push_back(s.frames);
        const uint32_t in[2] = {p1, p2};
        for (int side = 0; side < 2; ++side) {
            s.pos[side] += static_cast<int32_t>(in[side] & 1) - static_cast<int32_t>((in[side] >> 1) & 1);
            const uint32_t presses = in[side] & ~kHeldMask;
            if (presses) {
                s.score[side] += __builtin_popcount(presses);
                events.push_back({s.frames, side, presses});
            }
        }
        s.mix = (s.mix ^ p1) * 0x100000001b3ull;
        s.mix = (s.mix ^ p2) * 0x100000001b3ull;
        if (divergeAt >= 0 && s.frames >= divergeAt) s.mix ^= 1;
        ++s.frames;
    }
    uint64_t hash() const {
        uint64_t h = s.mix;
        for (int32_t v : {s.pos[0], s.pos[1], s.score[0], s.score[1], static_cast<int32_t>(s.frames)})
            h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
        return h;
    }
    // 1: player 1 scored more, 2: player 2, 0: a draw.
    int result() const { return s.score[0] > s.score[1] ? 1 : s.score[1] > s.score[0] ? 2 : 0; }
};

inline uint64_t mix64(uint64_t v) {
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdull;
    v ^= v >> 33;
    v *= 0xc4ceb9fe1a85ec53ull;
    return v ^ (v >> 33);
}

// A player's scripted input word for a frame: held directions that change every few dozen frames, and a
// press now and then.
inline uint32_t scriptedInput(uint64_t seed, int side, uint32_t frame) {
    const uint64_t base = mix64(seed * 2 + static_cast<uint64_t>(side));
    const uint32_t held = static_cast<uint32_t>(mix64(base ^ (frame / 29))) & 0x0f;
    const uint64_t h = mix64(base + frame);
    const uint32_t press = h % 11 == 0 ? 0x100u << (h % 8) : 0;
    return held | press;
}

// The frames both players' scripts give (each side's first inputDelay frames are empty).
inline std::vector<replay::Frame> scriptedFrames(uint64_t seed, uint32_t frames, int delay1, int delay2) {
    std::vector<replay::Frame> out;
    for (uint32_t f = 0; f < frames; ++f)
        out.push_back({f < static_cast<uint32_t>(delay1) ? 0 : scriptedInput(seed, 0, f),
                       f < static_cast<uint32_t>(delay2) ? 0 : scriptedInput(seed, 1, f)});
    return out;
}

// What a replay of these frames gives: every 60th-frame hash, the final hash, the events and the result.
struct Offline {
    std::vector<uint64_t> hashes;
    uint64_t finalHash = 0;
    std::vector<Sim::Event> events;
    int result = 0;
};

inline Offline replayOffline(const std::vector<replay::Frame>& frames) {
    Sim sim;
    Offline out;
    for (size_t f = 0; f < frames.size(); ++f) {
        sim.advance(frames[f].p1, frames[f].p2, out.events);
        if ((f + 1) % replay::kHashInterval == 0) out.hashes.push_back(sim.hash());
    }
    out.finalHash = sim.hash();
    out.result = sim.result();
    return out;
}

}  // namespace toy
