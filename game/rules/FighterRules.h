// A fighter's rules on its plain values: what each state refuses, a change of state and what it asks of the
// body, the timed states, the hero table (attributes, damage, specials' effects) and the three boxes.
#pragma once

#include <cstdint>
#include <optional>

#include "game/rules/FightState.h"
#include "game/rules/HEROSTATE.h"

namespace fighter {

// True in the ten states that hold the fighter: the five strikes, HIT, KNOCKDOWN and the three special
// effects.
bool isLocked(HEROSTATE state);

// Whether a fighter in `current` turns `next` down. `playing`: the current animation has not shown its
// last frame yet (a looping one always plays). A value outside the sixteen states is always refused.
bool refuses(HEROSTATE current, HEROSTATE next, bool playing);

// One thing an accepted change asks of the fighter's body and the trace, in the order it must be done.
struct StateEvent {
    enum Kind : uint8_t {
        PlayCue,            // the state's sound cue (`name` its file stem; see cueOf)
        PlayAnimation,      // `name`, with the file's own blend time and loop setting
        ShowSpecialEffect,  // what the fighter's special sends across the stage
        TraceState,         // the trace's state line, `name` the state's name
    };
    Kind kind = TraceState;
    HEROSTATE state = READY;  // the state entered
    const char* name = "";    // never null
};

// What a change did: nothing when refused, else up to four events in order: cue (unless the state is
// silent), animation, special effect (SPECIAL only), trace line.
struct StateChange {
    bool accepted = false;
    int32_t count = 0;
    StateEvent events[4];
};

// Enters `next` unless refused (then `f` is untouched): +10 energy for HIT and KNOCKDOWN, the new state,
// and an attack (the five strikes and the special) starts unresolved, whatever the one before it left.
StateChange changeState(FighterState& f, HEROSTATE next, bool playing);

// Frames a timed state lasts (FROZEN 150, BLOWN_AWAY 90, KNOCKDOWN 60, BOUND 180), 0 for the others.
int32_t timedStateFrames(HEROSTATE state);
// One frame of a timed state: the count goes up and, once it reaches the state's frames, the fighter
// stands (READY) with the count back to 0. The count is not reset on entry, so a state entered from
// another timed one ends early; a fighter whose health is gone stays knocked down.
StateChange countTimedState(FighterState& f, bool playing);

// The sound cue of a state: the file stem in the hero's own sound folder, or a file every hero shares
// (`sharedPath`, else null). `name` is "" for the six silent states and for a value outside them.
struct Cue {
    const char* name = "";
    const char* sharedPath = nullptr;
};
Cue cueOf(HEROSTATE state);
// The animation each state plays ("" outside the sixteen).
const char* animationOf(HEROSTATE state);

// maxHp, maxMp and atk of the hero `f.id`; untouched for an id outside the table.
void initAttributes(FighterState& f);
// Damage of the attacker's attack in `attackState` (0 for states that do not attack).
float damage(const FighterState& attacker, HEROSTATE attackState);
// The state the special of hero `attackerId` puts its victim into; none for an id outside the table.
std::optional<HEROSTATE> specialEffectOf(int32_t attackerId);
// The victim's side of an opponent's special: the effect's state through the refusal rules, so a
// repeated effect does not restart.
StateChange hitBySpecial(FighterState& victim, int32_t attackerId, bool playing);

// An axis-aligned box in the stage's coordinates, origin its lower-left corner.
struct Box {
    float x = 0, y = 0, width = 0, height = 0;
};
// The body, the attack's reach and the feet segment of a fighter whose body is `bodyWidth` x
// `bodyHeight`, from its place and mirror (`f.x`, `f.y`, `f.scaleX`): bit for bit what an upright node
// with that place and x scale maps its (0, 0, w, h) rectangle to.
Box bodyBox(const FighterState& f, float bodyWidth, float bodyHeight);  // the whole body: the node's bounds
Box hurtBox(const FighterState& f, float bodyWidth, float bodyHeight);
Box attackBox(const FighterState& f, float bodyWidth, float bodyHeight);
Box feetBox(const FighterState& f, float bodyWidth, float bodyHeight);

}  // namespace fighter
