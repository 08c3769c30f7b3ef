// Effects share the body's style: clean shapes, a dark edge and soft gradients, but brighter colours.
#include "tools/assetgen/heroes/EffectPainter.h"

#include <cmath>

#include "tools/assetgen/heroes/Ink.h"

namespace heroes {

namespace {

// Paints the effect pictures that fighters share in kind: ice shell, bonds, swing trail and spark.
// Each goes through Picture::paint with a name, a box around the pivot and a lambda that draws
// inside that box. The shell and the bonds take their size from the fighter's build, while trail
// and spark have fixed sizes. The look is held by reference, so it must outlive the painter.
const Rgb kIce = Rgb::hex(0x8fdcff);
const Rgb kIceEdge = Rgb::hex(0x1e4a7a);
const Rgb kSteel = Rgb::hex(0xb8c0c8);

// Fills the current path and keeps it, so the caller can stroke the same outline. The alphas are
// read in step with the stops and need at least as many entries.
void radial(cairo_t* cr, double cx, double cy, double r, std::initializer_list<std::pair<double, Rgb>> stops,
            std::initializer_list<double> alphas) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    auto a = alphas.begin();
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgba(g, at, c.r, c.g, c.b, *a++);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

// A closed star of 2n points starting at angle `turn`: the points alternate inner, mid, inner, outer radius.
void starPath(cairo_t* cr, int n, double turn, double inner, double mid, double outer) {
    cairo_new_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        const double a = i * M_PI / n + turn;
        // Odd points are notches; even ones alternate between long and middle tips. With n = 8 the
        // points lie 22.5 degrees apart, giving four long tips and four shorter ones.
        const double r = i % 2 ? inner : (i % 4 ? mid : outer);
        if (i == 0)
            cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
        else
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
}

// One chain link seen from the side (an oval) or edge-on (a bar), centred at (x, y) along angle a.
void link(cairo_t* cr, double x, double y, double a, bool edgeOn, const Rgb& metal) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    cairo_new_path(cr);
    if (edgeOn) {
        ink::roundedRectPath(cr, -9, -2.2, 18, 4.4, 2.2);
        ink::shadeFillY(cr, metal, -2, 2);
        ink::stroke(cr, kIceEdge.darker(0.5), 1.3);
    } else {
        // The oval is stroked twice, dark at 5.4 and then metal at 3.0, which leaves 1.2 of dark
        // edge on both sides.
        ink::ellipsePath(cr, 0, 0, 9.5, 5.4);
        ink::stroke(cr, kIceEdge.darker(0.5), 5.4, true);
        ink::stroke(cr, metal, 3.0);
    }
    cairo_restore(cr);
}

}  // namespace

std::vector<Picture> EffectPainter::paintAll() const {
    // The special's own effect is a skeleton of its own (SpecialFx), not part of the fighter's atlas.
    std::vector<Picture> out;
    out.push_back(iceBlock());
    out.push_back(bonds());
    out.push_back(slash());
    out.push_back(spark());
    return out;
}

Picture EffectPainter::iceBlock() const {
    const Build& b = look_.body;
    // Height from the floor over legs, torso, neck and head, with 14 to spare. W below is half the
    // width, so the shell spans about -W to W.
    const double H = b.thigh + b.shin + b.ankle + b.torso + b.neck + 2.2 * b.headR + 14;
    const double W = b.shoulder + 30;
    return Picture::paint(fx::kIceBlock, -W - 6, -4, W + 6, H + 4, [&](cairo_t* cr) {
        cairo_new_path(cr);
        ink::polyPath(cr, 0, 0, 1,
                      {{-W, 0},
                       {W * 0.92, 0},
                       {W, H * 0.18},
                       {W * 0.9, H * 0.84},
                       {W * 0.42, H},
                       {-W * 0.5, H * 0.98},
                       {-W * 0.96, H * 0.8},
                       {-W * 1.02, H * 0.2}},
                      false);
        cairo_pattern_t* g = cairo_pattern_create_linear(-W, H, W, 0);
        // The middle of the gradient is the most transparent, so the fighter inside stays visible.
        cairo_pattern_add_color_stop_rgba(g, 0, 0.85, 0.97, 1, 0.62);
        cairo_pattern_add_color_stop_rgba(g, 0.5, kIce.r, kIce.g, kIce.b, 0.42);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.6, 0.9, 0.58);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        ink::stroke(cr, kIceEdge, 2.4);
        const Rgb white{1, 1, 1};
        // Three facet edges meet at (0.1 W, 0.7 H), two of them coming from corners of the
        // outline; the thicker short lines after them are glints.
        ink::line(cr, -W * 0.96, H * 0.8, W * 0.1, H * 0.7, white, 1.2);
        ink::line(cr, W * 0.1, H * 0.7, W * 0.9, H * 0.84, white, 1.2);
        ink::line(cr, W * 0.1, H * 0.7, W * 0.2, 0, white, 1.0);
        ink::line(cr, -W * 0.7, H * 0.6, -W * 0.3, H * 0.85, white, 3.0);
        ink::line(cr, -W * 0.75, H * 0.45, -W * 0.55, H * 0.55, white, 2.0);
        ink::line(cr, W * 0.5, H * 0.3, W * 0.7, H * 0.5, white, 2.5);
    });
}

Picture EffectPainter::bonds() const {
    const Build& b = look_.body;
    const double rx = b.shoulder + 14;
    const Rgb metal = look_.id == 8 ? look_.pal.accent : Rgb::hex(0xe0c050);
    return Picture::paint(fx::kBonds, -rx - 14, -b.thigh - 14, rx + 14, b.torso + 14, [&](cairo_t* cr) {
        // Heights are measured from the hip: two bands cross the torso, and the negative one goes
        // round the thighs, narrowed to 0.8.
        for (double y : {b.torso * 0.72, b.torso * 0.3, -b.thigh * 0.85}) {
            const double w = y < 0 ? rx * 0.8 : rx;
            for (int i = 0; i <= 10; ++i) {
                // The angle runs over the lower half of a flat ellipse, so the band sags: i = 0
                // and 10 are its ends at -w and w, and i = 5 lies 6 lower in the middle. Odd links
                // are edge-on, giving five bars between six ovals.
                const double a = M_PI + M_PI * i / 10.0;
                const double x = w * std::cos(a), yy = y + 6 * std::sin(a) - (y < 0 ? 0 : 2);
                link(cr, x, yy, a + M_PI / 2 + M_PI / 2, i % 2 == 1, metal);
            }
        }
        // padlock in front of the middle band
        const double ly = b.torso * 0.3 - 10;
        cairo_new_path(cr);
        // The shackle is a half circle on the top edge of the lock's body, drawn first so that the
        // body covers its ends.
        cairo_arc(cr, 4, ly + 8, 5.5, 0, M_PI);
        ink::stroke(cr, kIceEdge.darker(0.5), 5.0, true);
        ink::stroke(cr, kSteel, 2.6);
        cairo_new_path(cr);
        ink::roundedRectPath(cr, -4, ly - 6, 16, 14, 3);
        ink::shadeFill(cr, metal, -4, 12);
        ink::stroke(cr, kIceEdge.darker(0.5), 1.6);
        cairo_new_path(cr);
        cairo_arc(cr, 4, ly + 1, 2, 0, 2 * M_PI);
        ink::flatFill(cr, kIceEdge.darker(0.6), 1.0, false);
    });
}

Picture EffectPainter::slash() const {
    const Rgb tint = look_.weapon == Weapon::None ? look_.pal.accent.lighter(0.5) : Rgb::hex(0xdff4ff);
    return Picture::paint(fx::kSlash, -20, -66, 66, 66, [&](cairo_t* cr) {
        cairo_new_path(cr);
        // The second arc runs backwards on a smaller circle shifted left, closing a crescent: at
        // the middle it reaches from 44 to 62, 18 thick, and it narrows towards the ends.
        cairo_arc(cr, 0, 0, 62, -1.25, 1.25);
        cairo_arc_negative(cr, -12, 0, 56, 1.12, -1.12);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, -62, 0, 62);
        // The trail fades in from nothing at one end, is brightest at y = 12.4 (0.6 of the way
        // from -62 to 62) and thins out again.
        cairo_pattern_add_color_stop_rgba(g, 0, tint.r, tint.g, tint.b, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, tint.r, tint.g, tint.b, 0.2);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
}

Picture EffectPainter::spark() const {
    return Picture::paint(fx::kSpark, -28, -28, 28, 28, [&](cairo_t* cr) {
        starPath(cr, 8, 0, 8, 18, 26);
        // The radius equals the long tips, so white turns yellow at 10.4 and reaches full orange
        // just at their ends.
        radial(cr, 0, 0, 26, {{0, Rgb{1, 1, 1}}, {0.4, Rgb::hex(0xfff27a)}, {1, Rgb::hex(0xff9a20)}},
               {1, 1, 1});
        ink::stroke(cr, Rgb::hex(0xa04010), 1.6);
    });
}

}  // namespace heroes
