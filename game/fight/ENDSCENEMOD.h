// The results a fight can end in, as the result screen shows them.
#pragma once

#include <cstdint>

// Stored as a 32-bit integer; the values 0..7 are fixed. The last three end a fight of two people on one
// machine.
enum ENDSCENEMOD : int32_t {
    CHALLENGE_FAILURE = 0,
    CHALLENGE_PASS = 1,
    CHALLENGE_WIN = 2,
    NORMAL_FAILURE = 3,
    NORMAL_WIN = 4,
    VERSUS_PLAYER1 = 5,
    VERSUS_PLAYER2 = 6,
    VERSUS_DRAW = 7,
};

// The enumerator's name ("NORMAL_WIN"), or "?" for a value outside 0..7.
inline constexpr const char* endSceneModName(ENDSCENEMOD mode) {
    constexpr const char* kNames[] = {"CHALLENGE_FAILURE", "CHALLENGE_PASS", "CHALLENGE_WIN",
                                      "NORMAL_FAILURE",    "NORMAL_WIN",     "VERSUS_PLAYER1",
                                      "VERSUS_PLAYER2",    "VERSUS_DRAW"};
    return mode >= 0 && mode <= VERSUS_DRAW ? kNames[mode] : "?";
}
