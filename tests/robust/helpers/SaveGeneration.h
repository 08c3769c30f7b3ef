// The saved values of one save generation of the crash-safe save test: every persisted Global field
// follows from the generation number, so a reader can tell a whole save from a mixed one.
#pragma once

#include <string>

#include "game/core/Global.h"

namespace robust {

inline constexpr const char* kGenerationKey = "robustGeneration";

inline void applyGeneration(Global& g, int generation) {
    const unsigned bits = static_cast<unsigned>(generation) * 2654435761u;  // scatter the bits
    g.isFirstTime = (bits >> 3) & 1;
    g.challengeLevel = 1 + static_cast<int>((bits >> 5) % 4);
    g.heroLock2 = (bits >> 8) & 1;
    g.heroLock4 = (bits >> 9) & 1;
    g.heroLock9 = (bits >> 10) & 1;
    g.heroLock10 = (bits >> 11) & 1;
    g.heroLock11 = (bits >> 12) & 1;
    g.heroLock12 = (bits >> 13) & 1;
}

// "" when `g` holds the values of `generation`, else the first field that differs.
inline std::string differsFrom(const Global& g, int generation) {
    Global* expected = new Global();  // engine objects live on the heap, counted
    applyGeneration(*expected, generation);
    std::string field;
    if (g.isFirstTime != expected->isFirstTime)
        field = "isFirstTime";
    else if (g.challengeLevel != expected->challengeLevel)
        field = "challengeLevel";
    else if (g.heroLock2 != expected->heroLock2)
        field = "heroLock2";
    else if (g.heroLock4 != expected->heroLock4)
        field = "heroLock4";
    else if (g.heroLock9 != expected->heroLock9)
        field = "heroLock9";
    else if (g.heroLock10 != expected->heroLock10)
        field = "heroLock10";
    else if (g.heroLock11 != expected->heroLock11)
        field = "heroLock11";
    else if (g.heroLock12 != expected->heroLock12)
        field = "heroLock12";
    expected->release();
    return field;
}

}  // namespace robust
