// The challenge ladder: four levels of fixed opponents, fought in slot order, each level passed with its
// last.
#pragma once

#include <cstdint>

namespace ladder {

inline constexpr int kLevels = 4;
// The most opponents a level has.
inline constexpr int kMaxOpponents = 5;
inline constexpr int kOpponents[kLevels] = {3, 4, 5, 1};
// Each level's opponents by hero id (the boss, 12, alone on the last).
inline constexpr int32_t kTeams[kLevels][kMaxOpponents] = {{0, 6, 2}, {3, 4, 8, 11}, {0, 1, 5, 10, 9}, {12}};

// Opponents of `level` (1..4); 0 for any other level.
constexpr int opponentCount(int level) {
    return level >= 1 && level <= kLevels ? kOpponents[level - 1] : 0;
}
// The slot whose opponent passes the level when beaten; -1 for a level outside 1..4.
constexpr int lastSlot(int level) {
    return opponentCount(level) - 1;
}

}  // namespace ladder
