// Colour value of the hero painters, with the mixing helpers the shading uses.
#pragma once

#include <cstdint>

namespace heroes {

struct Rgb {
    double r = 0, g = 0, b = 0;

    static constexpr Rgb hex(uint32_t v) {
        return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
    }
    // Moves toward `o` by `t` (0 = this colour, 1 = o).
    constexpr Rgb mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
    }
    constexpr Rgb lighter(double t) const { return mix({1, 1, 1}, t); }
    constexpr Rgb darker(double t) const { return mix({0, 0, 0}, t); }
};

}  // namespace heroes
