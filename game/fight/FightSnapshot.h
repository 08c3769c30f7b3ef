// A whole fight at the end of one of its frames: what its rules read and everything that runs for them
// (the fighters' moves and timers, the controllers' values and the fight's own timers in its state, the
// skeletons' playback), so that it can be brought back and played on.
#pragma once

#include <cstdint>

#include "engine/skeleton/SkeletonNode.h"
#include "game/rules/FightState.h"

// What of a fighter is not in the state: its node's pause, its skeleton's playback and its moves' place
// among the frame's actions (its values and the computer's counters are in the state).
struct FighterSnapshot {
    bool paused = false, posePaused = false;
    eng::SkeletonNode::Playback pose;
    // The place of the fighter's moves in the frame's order of actions, -1 with none under way.
    int actionOrder = -1;
};

struct FightSnapshot {
    FighterSnapshot fighters[2];
    FightState state;
    int32_t endFrameCount = 0, comboCount = 0, shownComboCount = 0, comboCount2 = 0;
    float maxComboNum = 0;
    bool contact[4] = {};  // player 1 left, right; player 2 left, right
    float stageX = 0;
    bool finalHashTraced = false;
    size_t hashes = 0;
    // The engine's frame numbers at the save.
    uint64_t schedulerFrame = 0, actionFrame = 0;

    // Bytes it holds, its poses included.
    size_t bytes() const {
        size_t n = sizeof(*this);
        for (const FighterSnapshot& f : fighters) n += f.pose.blendFrom.size() * sizeof(eng::BoneState);
        return n;
    }
};
