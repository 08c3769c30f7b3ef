// The five results a fight can end in, as the result screen shows them.
#pragma once

#include <cstdint>

// Stored as a 32-bit integer; the values 0..4 are fixed.
enum ENDSCENEMOD : int32_t {
    CHALLENGE_FAILURE = 0,
    CHALLENGE_PASS = 1,
    CHALLENGE_WIN = 2,
    NORMAL_FAILURE = 3,
    NORMAL_WIN = 4,
};

// The enumerator's name ("NORMAL_WIN"), or "?" for a value outside 0..4.
inline constexpr const char* endSceneModName(ENDSCENEMOD mode) {
    constexpr const char* kNames[] = {"CHALLENGE_FAILURE", "CHALLENGE_PASS", "CHALLENGE_WIN",
                                      "NORMAL_FAILURE", "NORMAL_WIN"};
    return mode >= 0 && mode <= NORMAL_WIN ? kNames[mode] : "?";
}
