// Everything that decides a fight, as plain data: both fighters, the computer's counters, the controller's
// state, the fight's own counters, the contact flags, the HUD the rules read back, the fight's clock and its
// random generator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/rules/FighterMoves.h"
#include "game/rules/FighterSchedules.h"
#include "game/rules/HEROSTATE.h"
#include "game/rules/PosePlayback.h"
#include "game/rules/Random48.h"

// A clock time in milliseconds as a 32-bit seed: the product wraps modulo 2^32 (unsigned, so the wrap is
// defined) and is read back as a signed value, as a 32-bit int holds it.
inline int32_t millisecondSeed(int64_t seconds, int64_t microseconds) {
    const uint32_t ms = static_cast<uint32_t>(seconds) * 1000u + static_cast<uint32_t>(microseconds) / 1000u;
    return static_cast<int32_t>(ms);
}

// The engine clock as the fight reads it: a start and a count of 1/60 s frames, derived exactly as the
// engine's fixed clock derives it (start + frames * 1000000 / 60 microseconds).
struct FightClock {
    int64_t startSeconds = 0;
    int64_t frames = 0;

    int64_t seconds() const { return startSeconds + micros() / 1000000; }
    int64_t microseconds() const { return micros() % 1000000; }
    int32_t millisecondSeed() const { return ::millisecondSeed(seconds(), microseconds()); }

private:
    int64_t micros() const { return frames * 1000000 / 60; }
};

struct FighterState {
    int32_t id = -1;
    float x = 0, y = 0;
    bool facingRight = true;
    HEROSTATE state = READY;
    int32_t stateFrameCount = 0;
    float hp = 0, maxHp = 0, mp = 0, maxMp = 0, atk = 0;
    bool isAtkDone = false;
    bool charge1 = false, charge2 = false;
    // The skeleton's playback: the animation (its state), the frames it has played and the pose width the
    // rules read.
    int64_t poseFrames = 0;
    float poseWidth = 0;
    // The moves under way (the fighter keeps them here while it fights). Not in the hash: the replays'
    // hashes were taken without them, and what they do shows in the position from their next step on.
    FighterMoves moves;
    // The timers that steer it: the computer's walk, or its controller's held zone and slide step. Not in
    // the hash either: they show in the position from their next call on.
    FighterSchedules schedules;
    // The mirror the fighter is drawn and measured with: -1 facing left. Not in the hash: the replays'
    // hashes were taken without it, and it turns with facingRight.
    float scaleX = 1;
    // The skeleton's whole playback, which the pose frames and width above follow from, as a PosePlayback's
    // bytes (posePlayback() reads them): in a fight the fighter's skeleton plays it right here, through its
    // own type of the same layout (HerosAnim::keepPoseIn), so it is never copied in or out. Bytes, so that
    // the two types may share them. Not in the hash: those two stand for it there.
    alignas(PosePlayback) std::array<std::byte, sizeof(PosePlayback)> pose = poseBytes(PosePlayback{});

    PosePlayback posePlayback() const {
        PosePlayback playback;
        std::memcpy(&playback, pose.data(), sizeof playback);
        return playback;
    }
    static std::array<std::byte, sizeof(PosePlayback)> poseBytes(const PosePlayback& playback) {
        std::array<std::byte, sizeof(PosePlayback)> bytes;
        std::memcpy(bytes.data(), &playback, sizeof playback);
        return bytes;
    }
};

// The computer's own counters.
struct ComputerState {
    int32_t moveFrameCount = 0;
    int32_t holdFrameCount = 0;
    bool isActing = false;
    bool isWaiting = true;
    int32_t waitFrameCount = 0;
};

// A touch controller's values, as its rules (game/rules/PadRules.h) read and write them, and whether the
// controller is paused (the fight notes it).
struct ControllerState {
    bool actionLock = false;  // a jump or a slide runs
    bool firstTap = false, secondTap = false;
    int32_t lastTapSide = 0;  // 0 none, 1 left, 2 right
    bool isStickActive = false;
    bool paused = false;
    // The pad holds a touch. Not in the hash: the replays' hashes were taken without it, and it only
    // shows (the pad at full opacity).
    bool isPadTouched = false;
};

// What the screen shows that the rules read back: a fighter's next charge fills the first picture not yet
// shown (the player's two, then the computer's), and the combo count's label.
struct HudState {
    bool chargeShown[4] = {};
    bool comboShown = false;
};

// The fight's own timers and the fighters' per-frame steps, counted in frames as the engine counts its
// schedules. Each frame runs them in this order (the order the fight makes them in): player 2's or a
// replay's events; the player's step, then the opponent's (each skipped while its fighter is frozen); the
// fight's step; the contact check; the combo label every 30 frames; the intro's freeze, once; then the
// fighters' timer runners in the order they last started, each skipped while its node is frozen.
struct FightTimers {
    static constexpr int32_t kRunners = 3;  // 0 the computer's walk, 1 and 2 the controllers' timers
    bool inputs = false;
    bool playerStep = false, opponentStep = false;
    bool fightStep = false;
    bool overlap = false;
    int32_t comboCountdown = 0;   // frames until the combo label's next look; 0 stopped
    int32_t freezeCountdown = 0;  // frames until the intro freezes the fighters; 0 done or dropped
    // Frames the intro's pictures have played (counted where the frame steps actions), -1 with no intro
    // under way.
    int32_t introFrames = -1;
    // The runners that have timers running, in their order, and the first frame each counts in.
    int32_t runnerCount = 0;
    int8_t runners[kRunners] = {};
    int64_t runnerFirstFrame[kRunners] = {};
    // Where the frame steps actions, the fight steps the parts of it that have something under way in the
    // order they began (0 the player's moves, 1 the opponent's, 2 the intro's count), each from its first
    // frame (counted as the actions count theirs) and not while its node is paused, then the player's
    // skeleton and the opponent's, each not while paused. A part leaves once a step of it leaves nothing
    // under way, and goes behind the others when it begins again.
    static constexpr int32_t kActionParts = 3;
    static constexpr int8_t kPlayerMoves = 0, kOpponentMoves = 1, kIntro = 2;
    int32_t actionCount = 0;
    int8_t actions[kActionParts] = {};
    int64_t actionFirstFrame[kActionParts] = {};

    // A runner goes behind the others, counting from `firstFrame` (nothing when it is there already), or
    // leaves.
    void joinRunner(int8_t id, int64_t firstFrame) {
        join(runnerCount, runners, runnerFirstFrame, kRunners, id, firstFrame);
    }
    void leaveRunner(int8_t id) { leave(runnerCount, runners, runnerFirstFrame, id); }
    // Calls `run(id)` for each runner of `frame`, in the order they stood as it began: one that left during
    // it is not run, one that came (again) waits for its first frame.
    template <class Run>
    void runRunners(int64_t frame, Run&& run) {
        visit(runnerCount, runners, runnerFirstFrame, frame, [&run](int8_t id) {
            run(id);
            return false;  // a runner leaves through leaveRunner
        });
    }
    // A part of the action phase goes behind the others, stepping from `firstFrame` on (nothing when it is
    // there already).
    void beginAction(int8_t part, int64_t firstFrame) {
        join(actionCount, actions, actionFirstFrame, kActionParts, part, firstFrame);
    }
    // Calls `step(part)` for each part of `frame` in the order they stood as it began; a part whose step
    // returns true has nothing left under way and leaves.
    template <class Step>
    void stepActions(int64_t frame, Step&& step) {
        visit(actionCount, actions, actionFirstFrame, frame, step);
    }

private:
    template <int32_t N>
    static void join(int32_t& count, int8_t (&ids)[N], int64_t (&first)[N], int32_t capacity, int8_t id,
                     int64_t firstFrame) {
        for (int32_t i = 0; i < count; ++i)
            if (ids[i] == id) return;
        if (count == capacity) return;
        ids[count] = id;
        first[count] = firstFrame;
        ++count;
    }
    template <int32_t N>
    static void leave(int32_t& count, int8_t (&ids)[N], int64_t (&first)[N], int8_t id) {
        int32_t at = 0;
        while (at < count && ids[at] != id) ++at;
        if (at == count) return;
        for (int32_t i = at + 1; i < count; ++i) {
            ids[i - 1] = ids[i];
            first[i - 1] = first[i];
        }
        --count;
    }
    template <int32_t N, class Visit>
    static void visit(int32_t& count, int8_t (&ids)[N], int64_t (&first)[N], int64_t frame, Visit&& v) {
        int8_t order[N];
        const int32_t n = count;
        for (int32_t i = 0; i < n; ++i) order[i] = ids[i];
        for (int32_t i = 0; i < n; ++i) {
            int32_t at = 0;
            while (at < count && ids[at] != order[i]) ++at;
            if (at == count || first[at] > frame) continue;
            if (v(order[i])) leave(count, ids, first, order[i]);
        }
    }
};

// Which of the fight's nodes stand still, as the engine's pause of each node has it: a fighter (its step,
// moves and timers), its skeleton, and the fight itself (the intro's count). Kept with the rest of the
// state where the fight takes it in (the step of game/rules/FightStep.h keeps it itself).
struct FightPauses {
    bool fighter[2] = {};
    bool pose[2] = {};
    bool fight = false;
};

struct FightState {
    FighterState player, ai;
    ComputerState computer;
    ControllerState controller;
    int32_t endFrameCount = 0;
    int32_t comboCount = 0;
    int32_t shownComboCount = 0;
    float maxComboNum = 0;
    bool isResultShown = false;
    float stageX = 0;
    bool isPlayerLeftCollision = false, isPlayerRightCollision = false;
    // Frames of this fight, and the clock its draws are seeded from.
    int64_t frame = 0;
    FightClock clock;
    Random48 random;
    // Not in the hash: the replays' hashes were taken without it, and the charges show in the fighters'.
    HudState hud;
    // Player 2's controller in versus. Not in the hash either: the replays' hashes were taken without it,
    // and what it does shows in its fighter.
    ControllerState controller2;
    // Not in the hash either: what they do shows in the fields above from their next call on.
    FightTimers timers;
    // Player 2's combo and contact flags in versus. Not in the hash either: the replays' hashes were taken
    // without them, and what they do shows in the fighters.
    int32_t comboCount2 = 0;
    bool isPlayer2LeftCollision = false, isPlayer2RightCollision = false;
    // Not in the hash either: the replays' hashes were taken without it, and it shows in what moves.
    FightPauses paused;
};

// A 64-bit hash of every field's value but the moves, the timers (the fighters' and the fight's), the
// skeletons' playback, the HUD, the pad's touch and player 2's controller, combo and contact flags (never of
// raw bytes, so padding does not count; -0.0 and 0.0 differ, as their bits do).
uint64_t hashFightState(const FightState& state);
// Combines hashes in order (the demo's hash of all its fights).
uint64_t combineHashes(uint64_t seed, uint64_t hash);
// "0123456789abcdef".
void formatHash(uint64_t hash, char out[17]);
