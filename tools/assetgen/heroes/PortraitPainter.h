// Head-and-shoulders portraits of the select, fight and versus screens, 128 x 128 pixels.
#pragma once

#include <cairo.h>

#include <memory>

#include "tools/assetgen/heroes/HeroKit.h"

namespace heroes {

class PortraitPainter {
public:
    static constexpr int kSize = 128;

    // Heroes 0..5 face right, 6..12 face left, so that the screens' mirroring turns every portrait toward
    // the centre. The boss is a dark, half-hidden figure: its picture doubles as the lock picture.
    static std::shared_ptr<cairo_surface_t> paint(const HeroKit& kit);
};

}  // namespace heroes
