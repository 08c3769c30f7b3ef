// A whole fight at the end of one of its frames: what its rules read and everything that runs for them
// (the fighters' moves, timers and skeletons' playback in its state, the other schedules), so that it can be
// brought back and played on.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scheduler/Scheduler.h"
#include "game/rules/FightState.h"

// What of a fighter is not in the state: its node's and its skeleton's pause, and its moves' place among the
// frame's actions (its values, the computer's counters and the skeleton's playback are in the state).
struct FighterSnapshot {
    bool paused = false, posePaused = false;
    // The place of the fighter's moves in the frame's order of actions, -1 with none under way.
    int actionOrder = -1;
};

struct ControllerSnapshot {
    bool actionLock = false, firstTap = false, secondTap = false, isStickActive = false, isPadTouched = false;
    int32_t lastTapSide = 0;
    bool paused = false;
};

struct FightSnapshot {
    FighterSnapshot fighters[2];
    ControllerSnapshot controllers[2];
    std::vector<eng::Scheduler::Saved> schedules;
    // The runners of the fighters' timers left out of `schedules`, in their order behind it: 0 the
    // computer's walk, 1 and 2 the controllers'; -1 for none.
    int8_t timerRunners[3] = {-1, -1, -1};
    FightState state;
    int32_t endFrameCount = 0, comboCount = 0, shownComboCount = 0, comboCount2 = 0;
    float maxComboNum = 0;
    bool contact[4] = {};  // player 1 left, right; player 2 left, right
    float stageX = 0;
    bool finalHashTraced = false;
    size_t hashes = 0;
    // The engine's frame numbers at the save.
    uint64_t schedulerFrame = 0, actionFrame = 0;

    // Bytes it holds, its schedules included.
    size_t bytes() const { return sizeof(*this) + schedules.size() * sizeof(eng::Scheduler::Saved); }
};
