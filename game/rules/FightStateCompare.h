// Compares two fight states field by field (moves, timers, the skeletons' playback and the HUD included)
// and names the first field that differs, for checks that must find exactly where two runs part.
#pragma once

#include <cstdint>
#include <string>

#include "game/rules/FightState.h"

// The first differing field as "path: a vs b" (for example "ai.moves.moves[0].elapsed: 3 vs 4"), or ""
// when every field agrees. Floats compare by their bits, so -0.0 and 0.0 differ and a NaN equals itself.
// A move's or a timer's unused slots beyond its count do not count, nor do a pose's blend bones while
// its blend is over.
std::string firstDifference(const FightState& a, const FightState& b);

// How far `b`'s frame numbers run ahead of `a`'s: a fight restored later counts the same fight frame as a
// later frame of the engine's loops (the scheduler's for the timers and their runners, the actions' for the
// moves, the action phase's parts and the skeletons' plays).
struct FrameShift {
    int64_t scheduler = 0;
    int64_t action = 0;
};
// As above, `b`'s frame numbers taken back by `shift` first.
std::string firstDifference(const FightState& a, const FightState& b, FrameShift shift);
