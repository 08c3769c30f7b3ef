// The keyed timers that steer a fighter (the computer's walk, a held pad zone, the slide's step) as plain
// data, and their step of one frame, counted as the engine's scheduler counts its own.
#pragma once

#include <cstdint>

// One timer that runs until it is stopped: every `intervalFrames` frames, from `firstFrame` on.
struct FighterSchedule {
    int64_t firstFrame = 0;  // the first scheduler frame that counts for it
    int32_t key = 0;         // the owner's own key
    int32_t intervalFrames = 1;
    int32_t countdown = 1;  // frames until the next call
    bool stopped = false;   // stopped during a step; dropped at its end
};

// A fighter's timers in the order they were started, which is the order they run in within a frame.
struct FighterSchedules {
    static constexpr int32_t kCapacity = 8;
    FighterSchedule entries[kCapacity];
    int32_t count = 0;
    bool stepping = false;    // a step is under way: stops only mark, starts wait for the next frame
    bool hasStopped = false;  // a stop was marked during the step

    bool has(int32_t key) const { return find(key) >= 0; }
    // True with no timer running.
    bool empty() const { return stepping ? countRunning() == 0 : count == 0; }
    // Starts `key`. A key that is running keeps its place and its count and takes the new interval, as a
    // timer scheduled again does. False when there is no room.
    bool start(int32_t key, int32_t intervalFrames, int64_t firstFrame);
    void stop(int32_t key);
    void clear();
    // Moves every timer's first frame on by `frames` (the scheduler's frames passed since a save).
    void shiftFrames(int64_t frames);

    // Runs `frame`: each timer that counts in it and is due calls `call(key)`, in order. A timer stopped by
    // an earlier call does not run; one started during the step waits for the next frame; `call` returning
    // false (its owner was paused) leaves the rest for the next frame's step.
    template <class Call>
    void step(int64_t frame, Call&& call);

private:
    int32_t find(int32_t key) const;
    int32_t countRunning() const;
    void compact();
};

template <class Call>
void FighterSchedules::step(int64_t frame, Call&& call) {
    stepping = true;
    const int32_t n = count;
    for (int32_t i = 0; i < n; ++i) {
        FighterSchedule& s = entries[i];
        if (s.stopped || s.firstFrame > frame) continue;
        if (--s.countdown > 0) continue;
        s.countdown = s.intervalFrames;
        if (!call(s.key)) break;
    }
    stepping = false;
    if (hasStopped) compact();
}
