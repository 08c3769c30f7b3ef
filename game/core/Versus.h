// Two people on one machine: who plays which hero, and player 2's controls of the running frame. Kept
// apart from Global (nothing here is saved, and the runner's dump of Global does not show it).
#pragma once

#include <cstdint>

#include "game/rules/Input.h"

namespace versus {

struct Setup {
    // A versus game is being picked, fought or shown.
    bool active = false;
    // Player 1's and player 2's heroes (0..12), -1 until picked.
    int32_t heroes[2] = {-1, -1};
    // One side of an online fight: the other person plays on another machine, so this one has one player
    // with one player's keys, and its result offers no rematch.
    bool online = false;
    // Two people at this machine's keys and controllers.
    bool local() const { return active && !online; }
};

Setup& current();
// Back to one player (the main menu, leaving a versus game).
void reset();

// Player 2's events of the running frame, in order, gathered by the input phase (keys, a game
// controller, the runner) and taken by the fight once per frame.
void push(input::Kind kind, uint8_t arg = 0);
void setFlags(uint8_t flags);
input::Frame take();

}  // namespace versus
