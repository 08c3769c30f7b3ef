// Whether the player's body is blocked by the computer's, on each side: the fight keeps the two flags every
// frame (and clears them when a fight ends or is left); the player's walk and the computer's lunge read them.
#pragma once

struct Contact {
    static inline bool playerBlockedLeft = false;
    static inline bool playerBlockedRight = false;
};
