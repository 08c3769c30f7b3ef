// A whole fight at the end of one of its frames: what its rules read and everything that runs for them
// (the fighters' moves, timers and skeletons' playback, the controllers' values and the fight's own timers
// in its state), so that it can be brought back and played on.
#pragma once

#include <cstdint>

#include "game/rules/FightState.h"

// What of a fighter is not in the state: whether its node and its skeleton's node are paused. That is the
// engine's word on those nodes (it stops their schedules and the fight's steps of them alike), not a value
// the rules keep yet. Its values, moves, the computer's counters and the skeleton's playback are in the
// state.
struct FighterSnapshot {
    bool paused = false, posePaused = false;
};

struct FightSnapshot {
    FighterSnapshot fighters[2];
    FightState state;
    float stageX = 0;
    bool finalHashTraced = false;
    size_t hashes = 0;
    // The engine's frame numbers at the save.
    uint64_t schedulerFrame = 0, actionFrame = 0;

    // Bytes it holds.
    size_t bytes() const { return sizeof(*this); }
};
