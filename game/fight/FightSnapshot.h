// A whole fight at the end of one of its frames: what its rules read and everything that runs for them
// (the fighters' moves, timers and skeletons' playback in its state, the other schedules), so that it can be
// brought back and played on.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scheduler/Scheduler.h"
#include "game/rules/FightState.h"

struct FighterSnapshot {
    eng::Vec2 position;
    float scaleX = 1;
    bool facingRight = true;
    HEROSTATE state = READY;
    int32_t stateFrameCount = 0;
    float hp = 0, maxHp = 0, mp = 0, maxMp = 0, atk = 0;
    bool isAtkDone = false, charge1 = false, charge2 = false;
    bool paused = false, posePaused = false;
    // The place of the fighter's moves in the frame's order of actions, -1 with none under way.
    int actionOrder = -1;
    // The computer's counters (unused for a player).
    int32_t moveFrameCount = 0, holdFrameCount = 0, waitFrameCount = 0;
    bool isActing = false, isWaiting = true;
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
