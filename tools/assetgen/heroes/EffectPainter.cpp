// Effects share the body's style: clean shapes, a dark edge and soft gradients, but brighter colours.
#include "tools/assetgen/heroes/EffectPainter.h"

#include <cmath>

#include "tools/assetgen/heroes/Ink.h"

namespace heroes {

namespace {

const Rgb kIce = Rgb::hex(0x8fdcff);
const Rgb kIceEdge = Rgb::hex(0x1e4a7a);
const Rgb kSteel = Rgb::hex(0xb8c0c8);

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
        ink::ellipsePath(cr, 0, 0, 9.5, 5.4);
        ink::stroke(cr, kIceEdge.darker(0.5), 5.4, true);
        ink::stroke(cr, metal, 3.0);
    }
    cairo_restore(cr);
}

}  // namespace

const char* EffectPainter::specialPicture(SpecialEffect e) {
    switch (e) {
        case SpecialEffect::Blast:
            return fx::kBlast;
        case SpecialEffect::IceWave:
            return fx::kIceWave;
        case SpecialEffect::Chains:
            return fx::kChains;
        case SpecialEffect::Crush:
            return fx::kCrush;
    }
    return fx::kCrush;
}

std::vector<Picture> EffectPainter::paintAll() const {
    std::vector<Picture> out;
    switch (look_.special) {
        case SpecialEffect::Blast:
            out.push_back(blast());
            break;
        case SpecialEffect::IceWave:
            out.push_back(iceWave());
            break;
        case SpecialEffect::Chains:
            out.push_back(chains());
            break;
        case SpecialEffect::Crush:
            out.push_back(crush());
            break;
    }
    out.push_back(iceBlock());
    out.push_back(bonds());
    out.push_back(slash());
    out.push_back(spark());
    return out;
}

Picture EffectPainter::blast() const {
    const Rgb c = look_.pal.accent;
    return Picture::paint(fx::kBlast, -66, -66, 66, 66, [&](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 64, 0, 2 * M_PI);
        radial(cr, 0, 0, 64, {{0, c.lighter(0.5)}, {0.5, c}, {1, c}}, {0.9, 0.5, 0});
        starPath(cr, 14, 0.1, 24, 52, 62);
        radial(cr, 0, 0, 62, {{0, Rgb{1, 1, 1}}, {0.45, c.lighter(0.4)}, {1, c}}, {1, 1, 0.85});
        ink::stroke(cr, c.darker(0.55), 1.8);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 20, 0, 2 * M_PI);
        radial(cr, 0, 0, 20, {{0, Rgb{1, 1, 1}}, {0.7, Rgb{1, 1, 1}}, {1, c.lighter(0.6)}}, {1, 1, 1});
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 36, 0.4, 2.2);
        ink::stroke(cr, {1, 1, 1}, 2.5);
        cairo_arc(cr, 0, 0, 40, 3.4, 5.0);
        ink::stroke(cr, {1, 1, 1}, 2.0);
    });
}

Picture EffectPainter::iceWave() const {
    return Picture::paint(fx::kIceWave, -8, -6, 192, 92, [&](cairo_t* cr) {
        cairo_new_path(cr);
        ink::ellipsePath(cr, 92, 2, 98, 9);
        ink::flatFill(cr, Rgb::hex(0xe8f8ff), 0.55, false);
        struct Shard {
            double x, h, w, tilt;
        };
        const Shard shards[] = {{8, 28, 14, -8},   {30, 52, 18, -4}, {56, 74, 22, 2},   {84, 58, 18, 6},
                                {110, 84, 24, -4}, {140, 56, 20, 8}, {164, 36, 16, 10}, {182, 20, 10, 6}};
        for (const Shard& s : shards) {
            cairo_new_path(cr);
            cairo_move_to(cr, s.x - s.w / 2, 0);
            cairo_line_to(cr, s.x - s.w * 0.45 + s.tilt * 0.3, s.h * 0.7);
            cairo_line_to(cr, s.x + s.tilt, s.h);
            cairo_line_to(cr, s.x + s.w * 0.45 + s.tilt * 0.5, s.h * 0.65);
            cairo_line_to(cr, s.x + s.w / 2, 0);
            cairo_close_path(cr);
            cairo_pattern_t* g = cairo_pattern_create_linear(s.x - s.w / 2, s.h, s.x + s.w / 2, 0);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
            cairo_pattern_add_color_stop_rgba(g, 0.45, kIce.r, kIce.g, kIce.b, 0.9);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.23, 0.54, 0.82, 0.9);
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            ink::stroke(cr, kIceEdge, 1.8);
            ink::line(cr, s.x + s.tilt, s.h, s.x + s.tilt * 0.2, 2, {1, 1, 1}, 1.2);
        }
        for (auto [x, y] :
             {std::pair{20.0, 40.0}, {70.0, 86.0}, {126.0, 90.0}, {170.0, 50.0}, {96.0, 70.0}}) {
            cairo_new_path(cr);
            for (int i = 0; i < 4; ++i) {
                const double a = i * M_PI / 4;
                ink::line(cr, x - 5 * std::cos(a), y - 5 * std::sin(a), x + 5 * std::cos(a),
                          y + 5 * std::sin(a), {1, 1, 1}, 1.4);
            }
        }
    });
}

Picture EffectPainter::chains() const {
    const Rgb gold = look_.pal.accent;
    return Picture::paint(fx::kChains, -6, -26, 222, 26, [&](cairo_t* cr) {
        for (int i = 0; i < 13; ++i) {
            const double x = 8 + i * 15, y = 3 * std::sin(i * 0.7);
            link(cr, x, y, 0.1 * std::cos(i * 0.7), i % 2 == 1, gold);
        }
        // the cuff at the end
        cairo_new_path(cr);
        cairo_arc(cr, 204, 0, 13, 0, 2 * M_PI);
        ink::stroke(cr, kIceEdge.darker(0.5), 9.0, true);
        ink::stroke(cr, gold, 5.5);
        cairo_new_path(cr);
        cairo_arc(cr, 204, 0, 13, 2.2, 3.0);
        ink::stroke(cr, gold.lighter(0.6), 2.0);
        cairo_new_path(cr);
        ink::roundedRectPath(cr, 196, -24, 16, 13, 3);
        ink::shadeFill(cr, gold, 196, 212);
        ink::stroke(cr, kIceEdge.darker(0.5), 1.6);
    });
}

Picture EffectPainter::crush() const {
    const Rgb c = look_.pal.accent;
    return Picture::paint(fx::kCrush, -100, -10, 100, 126, [&](cairo_t* cr) {
        cairo_new_path(cr);
        ink::ellipsePath(cr, 0, 4, 96, 14);
        ink::flatFill(cr, Rgb::hex(0xcdb48a), 0.7, false);
        cairo_new_path(cr);
        const int n = 6;
        cairo_move_to(cr, -86, 2);
        for (int i = 0; i <= 2 * n; ++i) {
            const double a = M_PI - i * M_PI / (2 * n);
            const double r = i % 2 ? 62 : (i % 4 ? 96 : 120);
            cairo_line_to(cr, r * std::cos(a) * 0.9, 2 + r * std::sin(a));
        }
        cairo_line_to(cr, 86, 2);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 120);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 0.95, 0.6, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.7, c.r, c.g, c.b, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r * 0.7, c.g * 0.5, c.b * 0.4, 0.8);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        ink::stroke(cr, c.darker(0.6), 2.0);
        const Rgb rock = Rgb::hex(0x7a6a5a);
        for (auto [x, y, s] : {std::tuple{-70.0, 60.0, 7.0},
                               {64.0, 74.0, 6.0},
                               {-40.0, 104.0, 5.0},
                               {30.0, 112.0, 6.5},
                               {84.0, 30.0, 5.0},
                               {-92.0, 24.0, 4.5}}) {
            cairo_new_path(cr);
            ink::polyPath(cr, x, y, s, {{-1, -0.6}, {0.2, -1}, {1, -0.3}, {0.7, 0.8}, {-0.6, 0.9}}, false);
            ink::shadeFill(cr, rock, x - s, x + s);
            ink::stroke(cr, rock.darker(0.6), 1.4);
        }
    });
}

Picture EffectPainter::iceBlock() const {
    const Build& b = look_.body;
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
        cairo_pattern_add_color_stop_rgba(g, 0, 0.85, 0.97, 1, 0.62);
        cairo_pattern_add_color_stop_rgba(g, 0.5, kIce.r, kIce.g, kIce.b, 0.42);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.6, 0.9, 0.58);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        ink::stroke(cr, kIceEdge, 2.4);
        const Rgb white{1, 1, 1};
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
        for (double y : {b.torso * 0.72, b.torso * 0.3, -b.thigh * 0.85}) {
            const double w = y < 0 ? rx * 0.8 : rx;
            for (int i = 0; i <= 10; ++i) {
                const double a = M_PI + M_PI * i / 10.0;
                const double x = w * std::cos(a), yy = y + 6 * std::sin(a) - (y < 0 ? 0 : 2);
                link(cr, x, yy, a + M_PI / 2 + M_PI / 2, i % 2 == 1, metal);
            }
        }
        // padlock in front of the middle band
        const double ly = b.torso * 0.3 - 10;
        cairo_new_path(cr);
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
        cairo_arc(cr, 0, 0, 62, -1.25, 1.25);
        cairo_arc_negative(cr, -12, 0, 56, 1.12, -1.12);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, -62, 0, 62);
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
        radial(cr, 0, 0, 26, {{0, Rgb{1, 1, 1}}, {0.4, Rgb::hex(0xfff27a)}, {1, Rgb::hex(0xff9a20)}},
               {1, 1, 1});
        ink::stroke(cr, Rgb::hex(0xa04010), 1.6);
    });
}

}  // namespace heroes
