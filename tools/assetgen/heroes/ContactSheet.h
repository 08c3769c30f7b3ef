// A review sheet: every fighter in its key poses, with its portrait at full size and at 0.6 scale.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/heroes/HeroKit.h"

namespace heroes {

class ContactSheet {
public:
    // Writes the sheet as a PNG file; throws std::runtime_error when the file cannot be written.
    static void write(const std::vector<const HeroKit*>& kits, const std::string& path);
};

}  // namespace heroes
