// Writes a fighter's skeleton file (docs/skeleton-format.md) from its kit and atlas.
#pragma once

#include <string>

#include "tools/assetgen/heroes/AtlasPacker.h"
#include "tools/assetgen/heroes/HeroKit.h"

namespace heroes {

class SkeletonWriter {
public:
    // The skeleton origin is placed so that a fighter drawn at (width / 2, height / 2 + 20) inside a
    // node standing at y = -40 has its feet on screen y = 40: the floor lies 60 - height / 2 below it.
    static double floorInSkeleton(const HeroLook& look) { return 60 - look.contentH / 2; }

    // JSON text of the skeleton file; `textureFile` is the atlas file name next to it.
    static std::string write(const HeroKit& kit, const AtlasPacker& atlas, const std::string& textureFile);
};

}  // namespace heroes
