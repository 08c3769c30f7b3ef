// Drawing strokes shared by the screen pictures: lettering, plaques, gradients, stars and landscape shapes.
// Uses the hero painters' colours and outline so that menus, stages and fighters share one style.
#pragma once

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/heroes/Ink.h"
#include "tools/assetgen/heroes/Rgb.h"

namespace screens::paint {

using heroes::Rgb;
inline Rgb hex(uint32_t v) {
    return Rgb::hex(v);
}

inline const Rgb kOutline = Rgb::hex(0x1b1620);
inline const Rgb kGold = Rgb::hex(0xf2c14e);
inline const Rgb kCream = Rgb::hex(0xfff4d6);
inline const Rgb kLacquer = Rgb::hex(0x8e1b1b);

struct TextStyle {
    Rgb top = Rgb::hex(0xffffff);     // fill at the top of the letters
    Rgb bottom = Rgb::hex(0xffe08a);  // fill at the baseline
    Rgb outline = Rgb::hex(0x1b1620);
    double outlineWidth = 0;  // 0: a tenth of the size
    bool serif = false;       // DejaVu Serif Bold (titles) instead of DejaVu Sans Bold
    double maxWidth = 0;      // > 0: squeezed horizontally to fit
    bool shadow = true;       // a soft drop shadow below-right
};

// Text centred on (cx, cy) with a cap-height of about `size` points.
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, const TextStyle& style = {});
// Width the text would take (before squeezing).
double textWidth(cairo_t* cr, const std::string& s, double size, bool serif);

// Vertical gradient over a rectangle; stops are (offset 0..1 from the top, colour).
void verticalGradient(cairo_t* cr, double x, double y, double w, double h,
                      const std::vector<std::pair<double, Rgb>>& stops);
void setVerticalGradient(cairo_t* cr, double y0, double y1, const std::vector<std::pair<double, Rgb>>& stops,
                         double alpha = 1.0);

// A lacquered plaque (buttons, frames): dark outline, gold rim, shaded body, a gloss on the upper half.
void plaque(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& body,
            bool pressed = false);
// A round medallion of the same make (icons, controller buttons).
void medallion(cairo_t* cr, double cx, double cy, double r, const Rgb& body, bool pressed = false);

// Five-pointed star path centred on (cx, cy), point up.
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner);

// Closed ridge path from x = 0 to w along baseY - height(x), down to `bottom`; fractal midpoint noise.
void ridgePath(cairo_t* cr, double w, double baseY, double amplitude, double bottom, uint64_t seed,
               double roughness = 0.55);

// Soft round glow (sun, lanterns, lights).
void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double alpha);

}  // namespace screens::paint
