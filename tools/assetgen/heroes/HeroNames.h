// Each fighter's name and a few words of its style, and the lettered pictures the screens show them with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace heroes {

struct HeroName {
    const char* name;
    const char* style;
};

// By hero id (0..11 playable, 12 the boss).
const std::vector<HeroName>& heroNames();

// The name over its style in two lines, for the select and versus screens.
std::vector<uint8_t> paintNameCard(int heroId);
// The name alone in one small line, for the fight's top bar.
std::vector<uint8_t> paintNameLabel(int heroId);

}  // namespace heroes
