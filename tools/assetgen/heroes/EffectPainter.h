// Paints the effect pictures of a fighter: the ice shell of a frozen fighter, the bonds of a bound fighter,
// swing trails and hit sparks.
#pragma once

#include <vector>

#include "tools/assetgen/heroes/HeroLook.h"
#include "tools/assetgen/heroes/Picture.h"

namespace heroes {

namespace fx {
inline constexpr const char* kIceBlock = "fx_iceblock";  // pivot: on the floor at its centre
inline constexpr const char* kBonds = "fx_bonds";        // pivot: the hip joint
inline constexpr const char* kSlash = "fx_slash";        // pivot: centre of the arc
inline constexpr const char* kSpark = "fx_spark";        // pivot: centre
}  // namespace fx

class EffectPainter {
public:
    explicit EffectPainter(const HeroLook& look) : look_(look) {}

    // The shared effects (the special's own effect is SpecialFx).
    std::vector<Picture> paintAll() const;

    Picture iceBlock() const;
    Picture bonds() const;
    Picture slash() const;
    Picture spark() const;

private:
    const HeroLook& look_;
};

}  // namespace heroes
