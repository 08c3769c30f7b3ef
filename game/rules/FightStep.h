// One whole frame of a fight from its state alone: the input phase, the scheduler phase and the action
// phase in the order the running fight runs them, with what the screen must do as plain events.
#pragma once

#include <cstdint>
#include <vector>

#include "game/rules/FightRules.h"
#include "game/rules/FightState.h"
#include "game/rules/HEROSTATE.h"
#include "game/rules/Input.h"
#include "game/rules/PosePlayback.h"

namespace fightstep {

// What the rules need of one fighter's skeleton, filled from the skeletons' data by whoever loads the
// fight (game/fighters/FightDataBuilder.h): `data` is theirs and only handed back.
struct Skeleton {
    const void* data = nullptr;
    // Plays the animation `name` with the file's blend and loop, in action frame `frame`, blending from the
    // pose the playback shows until now; false when the skeleton has no such animation (nothing changes).
    bool (*play)(const void* data, PosePlayback& playback, const char* name, int64_t frame) = nullptr;
    // The width of the skeleton's box in the playback's pose, in the fighter's own coordinates.
    float (*width)(const void* data, const PosePlayback& playback) = nullptr;
};

// What a fight's frames read besides the state, taken once when the fight is loaded.
struct FightData {
    Skeleton skeleton[2];  // 0 the player, 1 the opponent
    float bodyWidth[2] = {}, bodyHeight[2] = {};
    bool versus = false;
    // Player 1 plays by touch: a finger that comes down on the pad holds it (a replay's words do not).
    bool playerTouches = true;
    // The controllers' points per step (walking, sliding) and the computer's.
    int32_t walkStep = 3, slideStep = 6;
    float computerWalkStep = 3, computerSlideStep = 6;
    // The engine's loops count fight frame f as frame frame0 + f: the scheduler's and the actions'.
    int64_t schedulerFrame0 = 0, actionFrame0 = 0;
    // Frames of the fight's own timers: the combo label's look, the intro's freeze, the intro pictures'
    // move and the wait before the second picture.
    int32_t comboFrames = 30, freezeFrames = 12, pictureMoveFrames = 24, fightPictureWaitFrames = 60;
    // The challenge as the fight finds it (read at the end).
    fightrules::ChallengeProgress progress;
};

// One thing the screen, the sound or the trace must do, in the order the frame did it.
struct StepEvent {
    enum Kind : uint8_t {
        State,          // fighter `who` entered `state` (the trace's state line)
        Cue,            // the sound cue of `state` for `who`
        Animation,      // `who`'s skeleton plays `name`
        SpecialEffect,  // `who`'s special sends its effect across the stage
        GuardSound,
        Blow,  // a blow of `blow` on `who` at (`x`, `y`)
        ShowBars,
        ShowHud,
        ShowCombo,  // the combo label shows `count` with its bounce
        KnockOut,
        Freeze,  // the controllers and the fighters stand still
        Resume,  // they move again
        PauseOpened,
        PauseClosed,
        IntroReadyPassed,  // the first picture goes, the second shows
        IntroFightPassed,  // the intro is over
        ReadProgress,
        Result,  // the result layer with `result`, `score` and `combo`; `progress` as it leaves the fight
        Hash,    // the state's hash for the trace (`hash`; `final` for the fight's last)
        MoveDropped,  // `who` has kCapacity moves under way: one more was dropped
        TimerDropped,
    };
    Kind kind = State;
    int32_t who = 0;
    HEROSTATE state = READY;
    const char* name = "";
    float x = 0, y = 0;
    fightrules::BlowKind blow = fightrules::BlowKind::Light;
    int32_t count = 0;
    fightrules::Result result = fightrules::Result::NormalWin;
    int32_t score = 0, combo = 0;
    uint64_t hash = 0;
    bool final = false;
};

struct StepEvents {
    std::vector<StepEvent> events;
    fightrules::ChallengeProgress progress;  // as the result leaves it
    bool progressWritten = false;
};

// One frame: player 1's word and player 2's (versus) through the controllers, the pause flags, then the
// fighters' steps, the fight's step, the contact check, the combo label, the intro's freeze and the
// fighters' timers in the order the state keeps, then the moves and the intro's count in the order they
// began and the skeletons. The state's pose frames, pose widths and pauses are kept as the fight takes them.
void step(FightState& state, const FightData& data, input::Frame player1, input::Frame player2,
          StepEvents& events);

}  // namespace fightstep
