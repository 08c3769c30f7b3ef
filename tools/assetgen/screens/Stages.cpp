// Fight stages (temple courtyard, bamboo forest, harbour at dusk, snowy mountain pass), the training hall and
// the wooden dummy. Each stage is 2000 x 480; the game draws it from x = -620 and scrolls it between -1180
// and -20, so picture columns 20..1980 are seen and the centre of interest sits around 1000. The floor runs
// from the back edge (y 318) to the bottom; fighters' feet land on y 440 (screen y 40).
#include "tools/assetgen/screens/Stages.h"

#include <cmath>
#include <tuple>
#include <vector>

#include "game/assets/AssetCatalog.h"
#include "tools/assetgen/screens/Canvas.h"
#include "tools/assetgen/screens/Paint.h"
#include "tools/assetgen/screens/Rng.h"

namespace screens {

using namespace paint;
namespace ink = heroes::ink;
using stage::kBackEdge;
using stage::kHeight;
using stage::kWidth;

namespace {

// Held as doubles so that divisions such as W / 2 and W / count below keep their fractions. By the
// sizes given at the top of the file, W is 2000 and H is 480, with the back edge at 318; the
// worked numbers below use these.
constexpr double W = kWidth, H = kHeight;

// Clears the current path first, so an unfinished path of the caller is lost. With alpha below 1
// the colour mixes with what is already painted, which makes the order of calls matter.
void rect(cairo_t* cr, double x, double y, double w, double h, const Rgb& c, double alpha = 1.0) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    ink::setColor(cr, c, alpha);
    cairo_fill(cr);
}

// The fill keeps the path so that the outline can run along the same rectangle. Cairo centres a
// line on its path, so a line of 2.5 reaches 1.25 beyond the given box.
void outlinedRect(cairo_t* cr, double x, double y, double w, double h, const Rgb& c, double line = 2.0) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    ink::setColor(cr, c);
    cairo_fill_preserve(cr);
    ink::stroke(cr, kOutline, line);
}

// Floor rows spaced by perspective: y of row k of n between the back edge and the bottom.
double rowY(int k, int n) {
    // The cast keeps k / n from being an integer division, which would put every row before the
    // last on the back edge.
    const double t = double(k) / n;
    // The squared part makes the rows widen toward the viewer; the linear part keeps the far ones
    // from merging. Row 0 is the back edge and row n is the bottom. With n = 9, row 1 lies at
    // about 326.4 and row 8 at about 452.4, so the first gap is 8 pixels and the last about 28.
    return kBackEdge + (H - kBackEdge) * t * t * 0.6 + (H - kBackEdge) * t * 0.4;
}

// Lines from a vanishing point far above the centre through evenly spaced points on the bottom edge.
void perspectiveLines(cairo_t* cr, double spacing, const Rgb& c, double alpha, double width) {
    // The vanishing point is at x 1000, y -382, well above the picture, so the lines converge
    // gently.
    const double vx = W / 2, vy = kBackEdge - 700;
    // The bottom points start far outside the picture because the lines close in toward the top:
    // the one from bx = 0 meets the back edge at about x 188. Starting at 0 would leave the upper
    // corners of the floor without lines.
    for (double bx = -2000; bx <= W + 2000; bx += spacing) {
        // The share of the way from the vanishing point to the bottom at which the back edge lies:
        // 700 / 862, about 0.81. It is the same for each line, so equal spacing at the bottom
        // stays equal at the back edge.
        const double t = (kBackEdge - vy) / (H - vy);
        cairo_new_path(cr);
        cairo_move_to(cr, vx + (bx - vx) * t, kBackEdge);
        cairo_line_to(cr, bx, H);
        ink::setColor(cr, c, alpha);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
}

// Darkens whatever is already there, so the painters call it after the floor and the props
// standing on it. Only things meant to keep their full brightness, such as the falling snow, come
// later.
void floorShade(cairo_t* cr) {
    // Darker toward the back edge and the bottom corners: depth and a vignette for the HUD-free middle.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, kBackEdge, W, H - kBackEdge);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, kBackEdge, 0, H);
    // The shade varies with y only. It fades from 0.35 at the back edge to nothing a quarter of
    // the way down, about y 358, then grows to 0.25 at the bottom; at the foot line, y 440, it is
    // about 0.17.
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0.25, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.25);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the local one.
    // Without it each call would leak a pattern.
    cairo_pattern_destroy(g);
    // Contact line where the floor meets the back.
    rect(cr, 0, kBackEdge - 1, W, 3, kOutline, 0.5);
}

// The position is the centre of the largest puff and s is the scale. Each puff is filled
// separately, so with alpha below 1 the overlaps come out denser than the rims.
void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
    // The element type is deduced from the first entry alone and the braced ones convert to it.
    // Its values must stay doubles: an int there would cut off the fractions of that member in the
    // other puffs.
    for (auto [dx, dy, r] : {std::tuple{0.0, 0.0, 1.0},
                             {0.9, 0.15, 0.75},
                             {-0.9, 0.2, 0.7},
                             {0.35, -0.35, 0.7},
                             {-0.4, -0.25, 0.6}}) {
        ink::ellipsePath(cr, x + dx * s, y + dy * s, r * s * 1.2, r * s * 0.7);
        ink::flatFill(cr, Rgb{1, 1, 1}, alpha, false);
    }
}

// Chinese roof: curved eaves with turned-up ends, tiles as vertical ribs, a ridge with end ornaments.
void roof(cairo_t* cr, double cx, double y, double halfW, double height, const Rgb& tile) {
    cairo_new_path(cr);
    // The eave line is y and the roof rises by height above it. The tips reach 24 beyond halfW and
    // 16 above y, so the main hall's roof, with centre 1000 and half width 300, spans 676 to 1324.
    cairo_move_to(cr, cx - halfW - 24, y - 16);
    cairo_curve_to(cr, cx - halfW * 0.7, y - 2, cx - halfW * 0.45, y - height * 0.55, cx - halfW * 0.55,
                   y - height);
    cairo_line_to(cr, cx + halfW * 0.55, y - height);
    cairo_curve_to(cr, cx + halfW * 0.45, y - height * 0.55, cx + halfW * 0.7, y - 2, cx + halfW + 24,
                   y - 16);
    cairo_line_to(cr, cx + halfW, y + 6);
    cairo_line_to(cr, cx - halfW, y + 6);
    cairo_close_path(cr);
    // The clip set below holds the ribs inside the roof shape. Without the matching restore it
    // would stay in force and cut off the ridge and later drawing.
    cairo_save(cr);
    setVerticalGradient(cr, y - height, y + 6, {{0, tile.darker(0.2)}, {0.7, tile}, {1, tile.lighter(0.15)}});
    cairo_fill_preserve(cr);
    cairo_clip_preserve(cr);
    // Here x is a rib's foot on the eave; its top is pulled toward the centre by 0.55, the same
    // factor by which the roof narrows, so the ribs fan out. The loop starts and ends 30 beyond
    // halfW to fill the flared tips.
    for (double x = cx - halfW - 30; x < cx + halfW + 30; x += 9) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + (x - cx) * 0.55, y - height);
        cairo_line_to(cr, x, y + 6);
        ink::setColor(cr, tile.darker(0.45), 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    ink::stroke(cr, kOutline, 2.5);
    // Ridge and its end ornaments.
    outlinedRect(cr, cx - halfW * 0.6, y - height - 10, halfW * 1.2, 12, tile.darker(0.3));
    // The sign s mirrors the ornament. Its inner edge sits 0.6 of halfW from the centre, exactly
    // where the ridge beam ends, so the two factors have to change together.
    for (double s : {-1.0, 1.0}) {
        const double ex = cx + s * halfW * 0.6;
        cairo_new_path(cr);
        cairo_move_to(cr, ex, y - height - 10);
        cairo_curve_to(cr, ex + s * 6, y - height - 30, ex + s * 22, y - height - 26, ex + s * 18,
                       y - height - 14);
        cairo_line_to(cr, ex, y - height + 2);
        cairo_close_path(cr);
        ink::flatFill(cr, kGold.darker(0.2));
        ink::stroke(cr, kOutline, 2);
    }
}

// The x is the middle of the shaft. The foot block is painted after the shaft and covers its last
// 8 pixels, standing out 4 on each side.
void pillar(cairo_t* cr, double x, double top, double bottom, double w, const Rgb& c) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x - w / 2, top, w, bottom - top);
    ink::shadeFill(cr, c, x - w / 2, x + w / 2);
    ink::stroke(cr, kOutline, 2);
    outlinedRect(cr, x - w / 2 - 4, bottom - 8, w + 8, 8, hex(0x8a8478));
}

// The base is the y of the ground, and heights are counted upward from it in units that s scales.
// The cap ends at 136 units: with base 326 and s = 0.9 the tip is at about y 203.6.
void stoneLantern(cairo_t* cr, double x, double base, double s) {
    const Rgb stone = hex(0x9a958a);
    // Takes heights above the base, with y1 the upper one. They are flipped here because y grows
    // downward on the canvas, so y1 must exceed y0 for the rectangle to have a positive height.
    auto block = [&](double w, double y0, double y1) {
        cairo_new_path(cr);
        cairo_rectangle(cr, x - w * s / 2, base - y1 * s, w * s, (y1 - y0) * s);
        ink::shadeFill(cr, stone, x - w * s / 2, x + w * s / 2);
        ink::stroke(cr, kOutline, 2);
    };
    // The blocks are stacked, each starting at the height where the previous one ends: 12, 70, 82,
    // then 112, where the cap begins. Changing one height means moving all that rests on it.
    block(56, 0, 12);
    block(18, 12, 70);
    block(46, 70, 82);
    block(34, 82, 112);
    // The glow comes before the window so that it surrounds the lit pane and does not wash over
    // it. Both are centred 97 units up, the middle of the block from 82 to 112.
    glow(cr, x, base - 97 * s, 30 * s, hex(0xffc060), 0.6);
    rect(cr, x - 9 * s, base - 106 * s, 18 * s, 18 * s, hex(0xffd880));
    cairo_new_path(cr);
    cairo_move_to(cr, x - 40 * s, base - 112 * s);
    cairo_line_to(cr, x, base - 136 * s);
    cairo_line_to(cr, x + 40 * s, base - 112 * s);
    cairo_close_path(cr);
    ink::shadeFill(cr, stone.darker(0.1), x - 40 * s, x + 40 * s);
    ink::stroke(cr, kOutline, 2);
}

// The generator is the caller's and advances by one draw per tier, so each tree shifts the random
// values of everything drawn after it. The snow flag takes no draws.
void pine(cairo_t* cr, double x, double base, double h, const Rgb& needles, bool snow, Rng& rng) {
    rect(cr, x - h * 0.03, base - h * 0.3, h * 0.06, h * 0.3, hex(0x4a2e1e));
    // Tiers run from the bottom up, so each one covers the tip of the one below: the first spans
    // 0.18 to 0.50 of h and the second 0.38 to 0.70. The top tier starts at 0.78 and adds 0.32, so
    // the tree ends at 1.1 times h.
    for (int tier = 0; tier < 4; ++tier) {
        const double y = base - h * (0.18 + tier * 0.2), w = h * (0.34 - tier * 0.07);
        cairo_new_path(cr);
        cairo_move_to(cr, x - w, y);
        cairo_line_to(cr, x + rng.range(-4, 4), y - h * 0.32);
        cairo_line_to(cr, x + w, y);
        cairo_close_path(cr);
        ink::flatFill(cr, needles.darker(tier * 0.05));
        ink::stroke(cr, needles.darker(0.5), 1.5);
        // The cap stays between 0.12 and 0.30 of h above the tier's foot, just under the tip at
        // 0.32, which leaves green at the edges.
        if (snow) {
            cairo_new_path(cr);
            cairo_move_to(cr, x - w * 0.55, y - h * 0.12);
            cairo_line_to(cr, x, y - h * 0.3);
            cairo_line_to(cr, x + w * 0.55, y - h * 0.12);
            cairo_curve_to(cr, x + w * 0.2, y - h * 0.15, x - w * 0.2, y - h * 0.1, x - w * 0.55,
                           y - h * 0.12);
            ink::flatFill(cr, hex(0xf4f8ff), 1.0, false);
        }
    }
}

// ---- 1: temple courtyard -----------------------------------------------------------------------------

void templeCourtyard(cairo_t* cr) {
    // The scene is painted from far to near, each step covering part of the one before: sky,
    // clouds, ridges, pines, wall, hall, floor, props. Moving a step changes what hides what.
    verticalGradient(cr, 0, 0, W, kBackEdge, {{0, hex(0x4a8ad0)}, {0.7, hex(0xa8d0f0)}, {1, hex(0xe0eef8)}});
    // One generator feeds the clouds, the pines and the floor specks in turn. Adding or removing a
    // draw early in this function therefore changes every random detail after it.
    Rng rng(101);
    for (int i = 0; i < 12; ++i) cloud(cr, rng.range(0, W), rng.range(30, 140), rng.range(22, 40), 0.7);
    ridgePath(cr, W, 230, 120, H, 102);
    ink::flatFill(cr, hex(0x8aa8c8), 1.0, false);
    ridgePath(cr, W, 250, 70, H, 103);
    ink::flatFill(cr, hex(0x6a8aa8), 1.0, false);
    // Pines behind the courtyard wall.
    for (int i = 0; i < 26; ++i)
        pine(cr, rng.range(0, W), 240, rng.range(90, 150), hex(0x2e5a3a), false, rng);
    // Courtyard wall: red plaster with a grey tiled top.
    rect(cr, 0, 232, W, kBackEdge - 232, hex(0xa8322a));
    for (double x = 0; x < W; x += 160) rect(cr, x, 232, 6, kBackEdge - 232, hex(0x7a221c));
    rect(cr, 0, 222, W, 14, hex(0x4a5458));
    for (double x = 0; x < W; x += 10) rect(cr, x, 222, 3, 14, hex(0x2e3638), 0.7);
    rect(cr, 0, 218, W, 5, kOutline, 0.8);
    // The main hall in the middle.
    const double cx = 1000;
    // The lower step ends at 296 + 22 = 318, the back edge written as a plain number, so the hall
    // does not follow if that constant is changed. The upper step and the walls are stacked on it.
    outlinedRect(cr, cx - 300, 296, 600, 22, hex(0xb8b0a0));
    outlinedRect(cr, cx - 270, 282, 540, 16, hex(0xc8c0b0));
    rect(cr, cx - 240, 150, 480, 132, hex(0x6a1a16));
    for (int i = 0; i < 4; ++i) {
        // Lattice doors between the pillars.
        const double x0 = cx - 210 + i * 108;
        // The doors are 88 wide at a pitch of 108, which leaves 20 between them; the lattice bars
        // are inset so that the frame stays visible.
        outlinedRect(cr, x0, 170, 88, 112, hex(0xc08a4a), 2);
        for (double y = 178; y < 276; y += 14) rect(cr, x0 + 6, y, 76, 2, hex(0x6a3a1a));
        for (double x = x0 + 10; x < x0 + 84; x += 14) rect(cr, x, 176, 2, 100, hex(0x6a3a1a));
    }
    // The pillars come after the doors and stand in front of them. They are 96 apart and the doors
    // 108, so the two do not line up: the second pillar, at 846 to 866, covers part of the first
    // door, which ends at 878.
    for (int i = 0; i < 6; ++i) pillar(cr, cx - 240 + i * 96, 150, 284, 20, hex(0xc0302a));
    rect(cr, cx - 250, 140, 500, 14, hex(0x2a6a5a));
    for (double x = cx - 246; x < cx + 246; x += 22) rect(cr, x, 142, 12, 10, kGold.darker(0.1));
    roof(cr, cx, 140, 300, 78, hex(0x3a4a50));
    // The name board is at y 88 to 122, within the roof's span of 62 to 146, so it has to be
    // painted after the roof.
    outlinedRect(cr, cx - 60, 88, 120, 34, hex(0x1a2a3a), 2.5);
    rect(cr, cx - 54, 93, 108, 24, hex(0x1e3048));
    for (int i = 0; i < 3; ++i) rect(cr, cx - 40 + i * 30, 98, 18, 14, kGold);
    // Side gates.
    for (double gx : {360.0, 1640.0}) {
        rect(cr, gx - 90, 200, 180, kBackEdge - 200, hex(0x8a2a22));
        outlinedRect(cr, gx - 50, 230, 100, kBackEdge - 230, hex(0x4a1c10), 2);
        for (double y = 246; y < kBackEdge; y += 18)
            for (double x = gx - 38; x < gx + 40; x += 19) ink::ellipsePath(cr, x, y, 3, 3);
        ink::flatFill(cr, kGold, 1.0, false);
        roof(cr, gx, 200, 110, 36, hex(0x3a4a50));
    }
    // Flagstone floor.
    verticalGradient(cr, 0, kBackEdge, W, H - kBackEdge, {{0, hex(0x9c968a)}, {1, hex(0xc4bcae)}});
    // Rows 0 and 9 are left out: row 0 is the back edge, where floorShade draws the contact line,
    // and row 9 is the picture's bottom.
    for (int k = 1; k < 9; ++k) rect(cr, 0, rowY(k, 9), W, 2, hex(0x6a645a), 0.7);
    perspectiveLines(cr, 130, hex(0x6a645a), 0.6, 2);
    for (int i = 0; i < 260; ++i) {
        // Flat ellipses, wider than they are high, look like marks lying on the floor. They start
        // 4 below the back edge so that their upper halves do not climb the wall.
        ink::ellipsePath(cr, rng.range(0, W), rng.range(kBackEdge + 4, H), rng.range(3, 14), rng.range(1, 3));
        ink::flatFill(cr, hex(0x5a544a), rng.range(0.08, 0.2), false);
    }
    // A bronze incense burner in front of the hall, lanterns on both sides.
    const double by = kBackEdge + 10;
    // The burner stands 10 in front of the back edge and is painted over the hall's steps. The
    // curve's control points are at by - 10, but the curve itself only sinks to about by - 20.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 40, by - 50);
    cairo_curve_to(cr, cx - 46, by - 10, cx + 46, by - 10, cx + 40, by - 50);
    cairo_close_path(cr);
    ink::shadeFill(cr, hex(0x7a5a2a), cx - 46, cx + 46);
    ink::stroke(cr, kOutline, 2);
    for (double s : {-1.0, 1.0}) rect(cr, cx + s * 26 - 3, by - 18, 6, 20, hex(0x4a3418));
    // Each wisp leaves the bowl 10 further right than the last and bends with slightly different
    // offsets, so the three do not run parallel.
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 10 + i * 10, by - 52);
        cairo_curve_to(cr, cx - 20 + i * 12, by - 90, cx + 10 + i * 6, by - 110, cx - 4 + i * 10, by - 150);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // The lanterns stand in pairs 380 and 830 either side of the centre at 1000. Their base is 8
    // below the back edge, so they are painted after the floor, and the floor shade then darkens
    // their feet.
    for (double lx : {620.0, 1380.0, 170.0, 1830.0}) stoneLantern(cr, lx, kBackEdge + 8, 0.9);
    floorShade(cr);
}

// ---- 2: bamboo forest --------------------------------------------------------------------------------

void bambooStalk(cairo_t* cr, double x, double w, const Rgb& c, double alpha, double lean, Rng& rng) {
    // The stalk starts above the picture so that its cut end is never seen, and runs 6 below the
    // back edge; the ground painted later covers that end. The lean shifts the top only.
    const double top = -20, bottom = kBackEdge + 6;
    cairo_new_path(cr);
    cairo_move_to(cr, x - w / 2 + lean, top);
    cairo_line_to(cr, x + w / 2 + lean, top);
    cairo_line_to(cr, x + w / 2, bottom);
    cairo_line_to(cr, x - w / 2, bottom);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
    const Rgb l = c.lighter(0.3), d = c.darker(0.35);
    // Alpha is put into each colour stop, so a stalk can be both rounded by shading and
    // translucent; the far grove relies on this at 0.55.
    cairo_pattern_add_color_stop_rgba(g, 0, d.r, d.g, d.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.35, l.r, l.g, l.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, d.r, d.g, d.b, alpha);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Nodes.
    for (double y = rng.range(10, 60); y < bottom - 10; y += rng.range(48, 70)) {
        // Shifts the node by the stalk's lean at that height: the full lean at the top and none at
        // the bottom. With a lean of 8 and y = 150 this is 8 * (1 - 170 / 344), about 4.
        const double off = lean * (1 - (y - top) / (bottom - top));
        // The minimum of 2 keeps nodes visible on thin stalks: a width of 10 would give 1.2, while
        // 18 gives 2.16.
        rect(cr, x - w / 2 - 1 + off, y, w + 2, std::max(2.0, w * 0.12), c.darker(0.5), alpha);
    }
}

// Draws five leaves from one point, each turned by its own random angle, and takes five draws from
// the caller's generator.
void bambooLeaves(cairo_t* cr, double x, double y, double s, const Rgb& c, double alpha, Rng& rng) {
    for (int i = 0; i < 5; ++i) {
        // With y downward, 0 points right and a quarter turn points down. The range thus runs from
        // a little above the right, through straight down, to a little above the left, so no leaf
        // stands upright.
        const double a = rng.range(-0.6, 3.7);
        // Save and restore undo the move and the turn after each leaf; otherwise each leaf would
        // start from the position and angle of the one before.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, s * 0.3, -s * 0.12, s * 0.7, -s * 0.1, s, 0);
        cairo_curve_to(cr, s * 0.7, s * 0.1, s * 0.3, s * 0.12, 0, 0);
        ink::setColor(cr, c, alpha);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void bambooForest(cairo_t* cr) {
    verticalGradient(cr, 0, 0, W, kBackEdge, {{0, hex(0xc8e0b0)}, {0.6, hex(0xa0c890)}, {1, hex(0x7aa870)}});
    // The groves, the leaves, the shafts and the ground share this generator. Node spacing is
    // random, so the number of draws differs between stalks, and a changed stalk alters everything
    // after it.
    Rng rng(201);
    // Far, mid and near groves.
    for (int i = 0; i < 90; ++i)
        bambooStalk(cr, rng.range(0, W), rng.range(6, 10), hex(0x8ab88a), 0.55, rng.range(-8, 8), rng);
    for (int i = 0; i < 40; ++i)
        bambooLeaves(cr, rng.range(0, W), rng.range(0, 200), rng.range(20, 30), hex(0x6a9a60), 0.5, rng);
    // Mist band.
    cairo_new_path(cr);
    // The mist lies between the far and the middle grove, so it veils only the far one. It runs 2
    // past the back edge, where the ground covers it.
    cairo_rectangle(cr, 0, 120, W, 200);
    cairo_pattern_t* m = cairo_pattern_create_linear(0, 120, 0, kBackEdge);
    cairo_pattern_add_color_stop_rgba(m, 0, 0.92, 0.96, 0.88, 0);
    cairo_pattern_add_color_stop_rgba(m, 1, 0.92, 0.96, 0.88, 0.55);
    cairo_set_source(cr, m);
    cairo_fill(cr);
    cairo_pattern_destroy(m);
    for (int i = 0; i < 55; ++i)
        bambooStalk(cr, rng.range(0, W), rng.range(12, 18), hex(0x4a8a4a), 0.9, rng.range(-12, 12), rng);
    for (int i = 0; i < 60; ++i)
        bambooLeaves(cr, rng.range(0, W), rng.range(0, 160), rng.range(28, 40), hex(0x3a7a3a), 0.85, rng);
    // Light shafts.
    for (int i = 0; i < 9; ++i) {
        // The shafts start about 230 apart, each moved by up to 40. They slant to the right and
        // widen from 60 at the top to 100 at the back edge.
        const double x = 100 + i * 230 + rng.range(-40, 40);
        cairo_new_path(cr);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 60, 0);
        cairo_line_to(cr, x + 220, kBackEdge);
        cairo_line_to(cr, x + 120, kBackEdge);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 0.85, 0.12);
        cairo_fill(cr);
    }
    // Ground: a packed earth clearing with moss at the back edge.
    verticalGradient(cr, 0, kBackEdge, W, H - kBackEdge, {{0, hex(0x6a5a3a)}, {1, hex(0x9a8258)}});
    for (int i = 0; i < 400; ++i) {
        ink::ellipsePath(cr, rng.range(0, W), rng.range(kBackEdge, H), rng.range(2, 10), rng.range(1, 3));
        // The coin toss gives about equal numbers of dark and light specks, which breaks up the
        // gradient without changing its overall tone much.
        ink::flatFill(cr, rng.uniform() < 0.5 ? hex(0x4a3e28) : hex(0xb09a70), rng.range(0.15, 0.35), false);
    }
    // A blade every 7 pixels, 4 wide at the foot, rooted 4 below the back edge. The row breaks up
    // the straight seam between grove and ground.
    for (double x = 0; x < W; x += 7) {
        const double h = rng.range(6, 18);
        cairo_new_path(cr);
        cairo_move_to(cr, x, kBackEdge + 4);
        cairo_line_to(cr, x + rng.range(-4, 4), kBackEdge + 4 - h);
        cairo_line_to(cr, x + 4, kBackEdge + 4);
        cairo_close_path(cr);
        ink::flatFill(cr, hex(0x3a6a2a), 0.9, false);
    }
    // Near stalks at the far edges only, so the middle stays clear for the fight.
    for (double x : {60.0, 110.0, 1890.0, 1950.0}) {
        cairo_new_path(cr);
        // The stalk runs 10 past the picture at both ends, so its outline is not seen as a line
        // across the top or bottom. At x = 60 it covers 46 to 74, inside the columns the game
        // shows.
        cairo_rectangle(cr, x - 14, -10, 28, H + 20);
        ink::shadeFill(cr, hex(0x2e6a30), x - 14, x + 14);
        ink::stroke(cr, kOutline, 2);
        for (double y = 40; y < H; y += 90) outlinedRect(cr, x - 16, y, 32, 5, hex(0x1e4a20), 1.5);
    }
    // Mossy stones.
    for (double sx : {420.0, 1000.0, 1560.0}) {
        // The stones lie across the seam at the back edge. The moss is a smaller, flatter ellipse
        // set up and to the left, so bare stone stays visible below it.
        ink::ellipsePath(cr, sx, kBackEdge + 6, 46, 18);
        ink::radialFill(cr, hex(0x7a7a6a), sx, kBackEdge, 46, true);
        ink::stroke(cr, kOutline, 2);
        ink::ellipsePath(cr, sx - 10, kBackEdge - 6, 26, 6);
        ink::flatFill(cr, hex(0x5a8a3a), 0.8, false);
    }
    floorShade(cr);
}

// ---- 3: harbour at dusk ------------------------------------------------------------------------------

void junk(cairo_t* cr, double x, double y, double s, const Rgb& c) {
    // Here x is the middle of the hull, y is the waterline and s scales the whole ship about that
    // point.
    cairo_new_path(cr);
    cairo_move_to(cr, x - 60 * s, y - 14 * s);
    cairo_line_to(cr, x + 60 * s, y - 18 * s);
    cairo_line_to(cr, x + 44 * s, y);
    cairo_line_to(cr, x - 48 * s, y);
    cairo_close_path(cr);
    ink::flatFill(cr, c, 1.0, false);
    // The numbers are mast offset, mast height and sail width. Each mast starts 14 units above the
    // waterline, inside the hull, so no gap shows between them.
    for (auto [mx, mh, mw] : {std::tuple{-18.0, 90.0, 36.0}, {22.0, 70.0, 28.0}}) {
        rect(cr, x + mx * s - 1.5 * s, y - (mh + 14) * s, 3 * s, mh * s, c);
        cairo_new_path(cr);
        cairo_move_to(cr, x + mx * s, y - (mh + 12) * s);
        cairo_curve_to(cr, x + (mx + mw) * s, y - (mh + 6) * s, x + (mx + mw + 4) * s, y - 40 * s,
                       x + (mx + mw) * s, y - 20 * s);
        cairo_line_to(cr, x + mx * s, y - 20 * s);
        cairo_close_path(cr);
        ink::flatFill(cr, c, 0.92, false);
        // The battens are spread between the sail's foot and head. For the taller mast at k = 0.2
        // the left end is 20 + 82 * 0.2 = 36.4 units up and the right end 24 + 76 * 0.2 = 39.2, so
        // the tilt changes gradually up the sail.
        for (double k = 0.2; k < 1.0; k += 0.2) {
            cairo_new_path(cr);
            cairo_move_to(cr, x + mx * s, y - (20 + (mh - 8) * k) * s);
            cairo_line_to(cr, x + (mx + mw + 2) * s, y - (24 + (mh - 14) * k) * s);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
    }
}

void harbourDusk(cairo_t* cr) {
    // Shared by the sky, the sun, the shore and the sea, so they move together; the ships are
    // placed relative to it too.
    const double horizon = 252;
    verticalGradient(cr, 0, 0, W, horizon,
                     {{0, hex(0x2a1a4a)}, {0.45, hex(0x8a3a6a)}, {0.8, hex(0xf07a3a)}, {1, hex(0xffc060)}});
    Rng rng(301);
    glow(cr, 1000, horizon - 10, 340, hex(0xffb050), 0.55);
    // A full disc centred 4 above the horizon. The sea is painted later from the horizon down and
    // hides the lower half, which makes the sun look as if it is setting.
    ink::ellipsePath(cr, 1000, horizon - 4, 62, 62);
    ink::flatFill(cr, hex(0xfff0b0), 1.0, false);
    for (int i = 0; i < 10; ++i) {
        const double y = rng.range(60, 200), x = rng.range(0, W);
        ink::ellipsePath(cr, x, y, rng.range(80, 200), rng.range(4, 9));
        // The mixing ratio follows the height: 60 / 220, about 0.27, for the highest streaks and
        // about 0.91 for the lowest.
        ink::flatFill(cr, hex(0xffa070).mix(hex(0x6a2a5a), y / 220), 0.6, false);
    }
    // Far shore with a town and a pagoda.
    ridgePath(cr, W, horizon, 44, horizon + 2, 302);
    ink::flatFill(cr, hex(0x4a2448), 1.0, false);
    for (int i = 0; i < 60; ++i) {
        const double x = rng.range(0, W), w = rng.range(14, 40), h = rng.range(8, 26);
        // Buildings stand on the horizon, so only the height above it is random.
        rect(cr, x, horizon - h, w, h, hex(0x3a1a3a));
        // The draw is made for each building, lit or not, so about half get a window and the
        // number of draws stays fixed.
        if (rng.uniform() < 0.5) rect(cr, x + w * 0.4, horizon - h * 0.6, 3, 3, hex(0xffd080));
    }
    // Sea with the sun's path.
    verticalGradient(cr, 0, horizon, W, kBackEdge - horizon, {{0, hex(0xc06a5a)}, {1, hex(0x3a2a5a)}});
    for (int i = 0; i < 220; ++i) {
        const double y = rng.range(horizon + 2, kBackEdge);
        // The path of light widens toward the viewer. At y = 285 the spread is 40 + 33 * 3 = 139,
        // so glints start between 861 and 1139.
        const double spread = 40 + (y - horizon) * 3;
        const double x = 1000 + rng.range(-spread, spread);
        rect(cr, x, y, rng.range(10, 40), 2, hex(0xffd890), rng.range(0.3, 0.8));
    }
    for (int i = 0; i < 120; ++i)
        rect(cr, rng.range(0, W), rng.range(horizon + 4, kBackEdge), rng.range(20, 60), 1.5, hex(0xffffff),
             0.12);
    // Ships lower in the picture are nearer and thus larger: 14 below the horizon goes with scale
    // 0.45, 30 with 0.8 and 40 with 1.0. They are painted after the sea so that their hulls cover
    // the glints.
    junk(cr, 420, horizon + 30, 0.8, hex(0x2a1428));
    junk(cr, 1560, horizon + 40, 1.0, hex(0x24101e));
    junk(cr, 1240, horizon + 14, 0.45, hex(0x3a1a38));
    // Pier railing along the back edge: posts, ropes, paper lanterns.
    for (double x = 40; x < W; x += 160) {
        outlinedRect(cr, x - 7, kBackEdge - 70, 14, 74, hex(0x5a3a22), 2);
        glow(cr, x, kBackEdge - 84, 34, hex(0xff9040), 0.55);
        ink::ellipsePath(cr, x, kBackEdge - 84, 11, 14);
        ink::flatFill(cr, hex(0xe8402a));
        ink::stroke(cr, kOutline, 1.5);
    }
    // Stops one span early so that each rope ends at a post: the last one runs from 1800 to the
    // post at 1960.
    for (double x = 40; x < W - 160; x += 160) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, kBackEdge - 56);
        // The control points hang 20 below the ends, but the curve only goes three quarters of the
        // way, so the rope sags by 15.
        cairo_curve_to(cr, x + 50, kBackEdge - 36, x + 110, kBackEdge - 36, x + 160, kBackEdge - 56);
        ink::setColor(cr, hex(0x8a6a42));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Plank deck.
    verticalGradient(cr, 0, kBackEdge, W, H - kBackEdge, {{0, hex(0x6a4a30)}, {1, hex(0xa07448)}});
    for (int k = 1; k < 12; ++k) rect(cr, 0, rowY(k, 12), W, 2, hex(0x3a2414), 0.8);
    // Works row by row between neighbouring seams, so joints and grain stay inside one plank row.
    // For k = 11 the lower seam is the bottom of the picture.
    for (int k = 0; k < 12; ++k) {
        const double y0 = rowY(k, 12), y1 = rowY(k + 1, 12);
        // The step is drawn anew each time round, so planks are 180 to 320 long, and the random
        // start keeps joints from lining up between rows.
        for (double x = rng.range(0, 200); x < W; x += rng.range(180, 320))
            rect(cr, x, y0, 2, y1 - y0, hex(0x3a2414), 0.7);
        for (int i = 0; i < 6; ++i)
            rect(cr, rng.range(0, W), rng.range(y0 + 1, y1 - 1), rng.range(30, 90), 1, hex(0x3a2414), 0.25);
    }
    // Crates and barrels toward the ends.
    for (double x : {230.0, 1770.0}) {
        // The crate and the barrel reach 10 below the back edge and are painted after the railing
        // and the deck, so they stand in front of both.
        outlinedRect(cr, x - 40, kBackEdge - 60, 80, 70, hex(0x9a7040), 2.5);
        for (double d : {-26.0, 0.0, 26.0}) rect(cr, x + d - 2, kBackEdge - 60, 4, 70, hex(0x6a4a24));
        outlinedRect(cr, x + 46, kBackEdge - 40, 44, 50, hex(0x7a4a2a), 2);
        rect(cr, x + 46, kBackEdge - 30, 44, 4, hex(0x3a3a3a));
        rect(cr, x + 46, kBackEdge - 4, 44, 4, hex(0x3a3a3a));
    }
    floorShade(cr);
}

// A range of sharp peaks with snow caps and a shaded side (light from the left).
void peakRange(cairo_t* cr, double baseY, int count, double minH, double maxH, uint64_t seed, const Rgb& rock,
               const Rgb& snow) {
    // The range has its own generator, so changing its peaks does not disturb the caller's random
    // details.
    Rng rng(seed);
    struct Peak {
        double x, top, leftFoot, rightFoot;
    };
    std::vector<Peak> peaks;
    const double step = W / count;
    // Runs one peak past each side, count + 2 in all, so that slopes from outside the picture can
    // fill its edges. With count = 9 the step is about 222.
    for (int i = -1; i <= count; ++i) {
        const double x = (i + 0.5) * step + rng.range(-step * 0.25, step * 0.25);
        // Values in a braced list are evaluated from left to right, so the height is drawn first,
        // then the left foot and the right foot.
        peaks.push_back({x, baseY - rng.range(minH, maxH), x - rng.range(0.6, 0.9) * step,
                         x + rng.range(0.6, 0.9) * step});
    }
    // Peaks are painted in order from left to right, so where two overlap the right one stands in
    // front.
    for (const Peak& p : peaks) {
        const double h = baseY - p.top;
        // Body.
        cairo_new_path(cr);
        cairo_move_to(cr, p.leftFoot, baseY);
        cairo_line_to(cr, p.x - (p.x - p.leftFoot) * 0.35, p.top + h * 0.38);
        cairo_line_to(cr, p.x, p.top);
        cairo_line_to(cr, p.x + (p.rightFoot - p.x) * 0.3, p.top + h * 0.3);
        cairo_line_to(cr, p.rightFoot, baseY);
        cairo_close_path(cr);
        setVerticalGradient(cr, p.top, baseY, {{0, rock}, {1, rock.darker(0.25)}});
        // The path is kept because the same outline becomes the clip below; the save around that
        // clip lets the next peak be painted outside it.
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        // Snow cap with a ragged lower edge.
        cairo_new_path(cr);
        cairo_move_to(cr, p.x, p.top - 2);
        // The cap reaches half the way to each foot at 45 percent of the height, slightly wider
        // than the rock there. The clip trims the excess, so the snow meets the slopes without a
        // gap.
        const double capL = p.x - (p.x - p.leftFoot) * 0.5, capR = p.x + (p.rightFoot - p.x) * 0.5;
        const double capY = p.top + h * 0.45;
        cairo_line_to(cr, capR, capY);
        // Walks the lower edge from right to left through seven points. Odd ones hang down and
        // even ones pull up: for h = 100 they lie 12 below and 4 above the cap line, each moved by
        // up to 4 more.
        for (int k = 1; k < 8; ++k) {
            const double t = double(k) / 8;
            cairo_line_to(cr, capR + (capL - capR) * t,
                          capY + ((k % 2) ? h * 0.12 : -h * 0.04) + rng.range(-4, 4));
        }
        cairo_line_to(cr, capL, capY);
        cairo_close_path(cr);
        ink::setColor(cr, snow);
        cairo_fill(cr);
        // Shaded side.
        cairo_new_path(cr);
        cairo_move_to(cr, p.x, p.top);
        cairo_line_to(cr, p.rightFoot, baseY);
        cairo_line_to(cr, p.x + (p.rightFoot - p.x) * 0.15, baseY);
        cairo_close_path(cr);
        // Translucent and painted after the snow, so the shadow falls on the snow and the rock
        // alike and both still show through.
        cairo_set_source_rgba(cr, 0.1, 0.15, 0.3, 0.22);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
    }
}

// ---- 4: snowy mountain pass --------------------------------------------------------------------------

void snowyPass(cairo_t* cr) {
    verticalGradient(cr, 0, 0, W, kBackEdge, {{0, hex(0x7a9ac8)}, {0.6, hex(0xc8d8ee)}, {1, hex(0xe8f0fa)}});
    Rng rng(401);
    // Peaks: a shaded far range, a white near range.
    peakRange(cr, 240, 9, 120, 200, 402, hex(0x9aaac8), hex(0xeef3fb));
    // The near range has a lower foot and fewer, thus wider, peaks. Its tops lie at y 120 to 180
    // against 40 to 120 for the far range, so the far peaks show above it.
    peakRange(cr, 270, 7, 90, 150, 403, hex(0x6a7a96), hex(0xf8fbff));
    // Mist in the valley.
    cairo_new_path(cr);
    // The mist is painted before the ridge and the pines, so it fades only the feet of the peaks.
    cairo_rectangle(cr, 0, 200, W, 90);
    cairo_pattern_t* mist = cairo_pattern_create_linear(0, 200, 0, 290);
    cairo_pattern_add_color_stop_rgba(mist, 0, 0.93, 0.95, 1, 0);
    cairo_pattern_add_color_stop_rgba(mist, 1, 0.93, 0.95, 1, 0.7);
    cairo_set_source(cr, mist);
    cairo_fill(cr);
    cairo_pattern_destroy(mist);
    ridgePath(cr, W, 285, 30, H, 404, 0.65);
    ink::flatFill(cr, hex(0x8a98ae), 1.0, false);
    for (int i = 0; i < 40; ++i) pine(cr, rng.range(0, W), 280, rng.range(70, 120), hex(0x2a4a3e), true, rng);
    // A stone gate astride the path.
    const double cx = 1000;
    // The posts stand 120 either side of the centre and end at y 324, 6 below the back edge. The
    // snow field painted afterwards covers that part, so they seem to stand in the snow.
    for (double s : {-1.0, 1.0})
        outlinedRect(cr, cx + s * 120 - 14, 170, 28, kBackEdge - 164, hex(0x8a8a8a), 2.5);
    outlinedRect(cr, cx - 160, 168, 320, 18, hex(0x7a7a7a), 2.5);
    outlinedRect(cr, cx - 140, 200, 280, 12, hex(0x8a8a8a), 2);
    // The board spans y 180 to 210 and so overlaps both cross beams, which are painted first.
    outlinedRect(cr, cx - 44, 180, 88, 30, hex(0x3a3a48), 2);
    roof(cr, cx, 168, 190, 40, hex(0x4a5060));
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 214, 152);
    cairo_curve_to(cr, cx - 100, 118, cx + 100, 118, cx + 214, 152);
    cairo_curve_to(cr, cx + 100, 130, cx - 100, 130, cx - 214, 152);
    ink::flatFill(cr, hex(0xf8fbff), 1.0, false);
    for (int i = 0; i < 2; ++i) rect(cr, cx - 30 + i * 36, 186, 24, 18, hex(0xd8c090));
    // Snow field.
    verticalGradient(cr, 0, kBackEdge, W, H - kBackEdge,
                     {{0, hex(0xc8d4e8)}, {0.4, hex(0xeef3fb)}, {1, hex(0xdde6f4)}});
    // A trodden stone path across it.
    cairo_new_path(cr);
    // The band covers y 368 to 478, so the foot line at 440 lies on the path.
    cairo_rectangle(cr, 0, kBackEdge + 50, W, 110);
    ink::setColor(cr, hex(0x9aa4b4), 0.35);
    cairo_fill(cr);
    for (int i = 0; i < 160; ++i) {
        const double x = rng.range(0, W), y = rng.range(kBackEdge + 52, kBackEdge + 158);
        ink::ellipsePath(cr, x, y, rng.range(14, 30), rng.range(4, 8));
        ink::flatFill(cr, hex(0x8a8e98), 0.45, false);
    }
    for (int i = 0; i < 40; ++i) {
        // These wide white patches come after the stones and partly bury them.
        ink::ellipsePath(cr, rng.range(0, W), rng.range(kBackEdge + 4, H), rng.range(30, 90),
                         rng.range(3, 6));
        ink::flatFill(cr, hex(0xffffff), 0.6, false);
    }
    // Drifts at the back edge.
    for (double x = -40; x < W; x += rng.range(90, 160)) {
        // The drifts hide the seam at the back edge and the feet of the gate. Their spacing of 90
        // to 160 is mostly less than their width of 120 to 220, so they tend to run together.
        ink::ellipsePath(cr, x, kBackEdge + 4, rng.range(60, 110), rng.range(12, 22));
        ink::flatFill(cr, hex(0xf4f8ff), 1.0, false);
    }
    floorShade(cr);
    // Falling snow over everything.
    for (int i = 0; i < 700; ++i) {
        // Drawn once and used for both axes so that a flake is round. The flakes come after
        // floorShade and are therefore not darkened by it.
        const double r = rng.range(1.0, 3.2);
        ink::ellipsePath(cr, rng.range(0, W), rng.range(0, H), r, r);
        ink::flatFill(cr, hex(0xffffff), rng.range(0.5, 0.95), false);
    }
}

// ---- training hall -----------------------------------------------------------------------------------

void banner(cairo_t* cr, double x, double top, double w, double h, uint64_t seed) {
    rect(cr, x - w / 2 - 6, top - 6, w + 12, 8, hex(0x3a2414));
    outlinedRect(cr, x - w / 2, top, w, h, hex(0xa8241e), 2.5);
    rect(cr, x - w / 2 + 5, top + 5, w - 10, h - 10, hex(0xa8241e));
    cairo_new_path(cr);
    cairo_rectangle(cr, x - w / 2 + 5, top + 5, w - 10, h - 10);
    ink::stroke(cr, kGold, 2);
    // Brush marks that read as calligraphy without being words.
    Rng rng(seed);
    // Three groups of marks, spaced a third of h - 50 apart. The training hall's banners, with top
    // 70 and h 190, get them at about y 100, 147 and 193, above the cloth's end at 260.
    for (int i = 0; i < 3; ++i) {
        const double cy = top + 30 + i * (h - 50) / 3;
        for (int k = 0; k < 3; ++k) {
            cairo_new_path(cr);
            // Starts are kept left of centre because the strokes run to the right. For w = 70 the
            // latest start is 7 and the longest reach 24.5, so a stroke ends at most 31.5 from the
            // centre, within the half width of 35.
            const double x0 = x + rng.range(-w * 0.3, w * 0.1), y0 = cy + rng.range(-6, 10);
            cairo_move_to(cr, x0, y0);
            cairo_curve_to(cr, x0 + rng.range(0, 10), y0 + rng.range(-8, 8), x0 + rng.range(10, 20),
                           y0 + rng.range(0, 14), x0 + rng.range(10, w * 0.35), y0 + rng.range(4, 20));
            ink::setColor(cr, kOutline);
            cairo_set_line_width(cr, rng.range(3, 6));
            cairo_stroke(cr);
        }
    }
}

void weaponRack(cairo_t* cr, double x, double base) {
    const double half = 55;
    outlinedRect(cr, x - half, base - 150, 2 * half, 10, hex(0x5a3a22));
    outlinedRect(cr, x - half, base - 40, 2 * half, 10, hex(0x5a3a22));
    for (double s : {-1.0, 1.0}) outlinedRect(cr, x + s * (half - 4) - 5, base - 160, 10, 160, hex(0x4a2e1a));
    // Five shafts at a pitch of 18, centred on x. Those with an even index carry a blade; the two
    // between are plain staves.
    for (int i = 0; i < 5; ++i) {
        const double wx = x - 36 + i * 18;
        rect(cr, wx - 2.5, base - 230, 5, 200, hex(0x8a6a3a));
        if (i % 2 == 0) {
            cairo_new_path(cr);
            // The blade overlaps the shaft's top by 2 and the collar covers the joint. With the
            // base at the back edge the tip is at y 56, just at the lower edge of the ceiling
            // beam.
            cairo_move_to(cr, wx, base - 262);
            cairo_line_to(cr, wx + 7, base - 232);
            cairo_line_to(cr, wx - 7, base - 232);
            cairo_close_path(cr);
            ink::shadeFill(cr, hex(0xc8d0d8), wx - 7, wx + 7);
            ink::stroke(cr, kOutline, 1.5);
            rect(cr, wx - 6, base - 234, 12, 5, hex(0xc0302a));
        }
    }
}

void trainingHall(cairo_t* cr) {
    // Back wall: plank panels between posts, a beam above, paper windows.
    verticalGradient(cr, 0, 0, W, kBackEdge, {{0, hex(0x3a2416)}, {0.3, hex(0x6a4428)}, {1, hex(0x8a5e3a)}});
    Rng rng(501);
    for (double x = 0; x < W; x += 26) rect(cr, x, 60, 2, kBackEdge - 60, hex(0x3a2414), 0.45);
    // The limit is inclusive so that a post also stands at 2000, half outside the picture like the
    // one at 0.
    for (double x = 0; x <= W; x += 250) outlinedRect(cr, x - 12, 40, 24, kBackEdge - 40, hex(0x5a3420), 2);
    // The beam runs 5 beyond both sides to keep its end outlines out of sight, and is painted
    // after the posts to cover their tops at y 40.
    outlinedRect(cr, -5, 30, W + 10, 26, hex(0x4a2c1a), 2.5);
    for (double x = 125; x < W; x += 500) {
        // Paper windows with warm daylight behind them.
        glow(cr, x, 150, 170, hex(0xfff0c0), 0.35);
        outlinedRect(cr, x - 80, 86, 160, 120, hex(0xf4e6c4), 3);
        // The inclusive limits put bars on both edges of the frame as well: 120 / 24 gives five
        // panes and thus six bars, and 160 / 32 gives the same across.
        for (double y = 86; y <= 206; y += 24) rect(cr, x - 80, y - 1, 160, 3, hex(0x5a3a22));
        for (double xx = x - 80; xx <= x + 80; xx += 32) rect(cr, xx - 1, 86, 3, 120, hex(0x5a3a22));
    }
    // Banners take the bays between the windows: windows at 125, 625 and so on, banners at 375,
    // 875 and so on. The position serves as the seed, so each banner has its own marks.
    for (double x = 375; x < W; x += 500) banner(cr, x, 70, 70, 190, uint64_t(x));
    // The racks stand just right of a post, at 268 plus multiples of 500; 768 is left out because
    // the drum stands at 750.
    for (double x : {268.0, 1268.0, 1768.0}) weaponRack(cr, x, kBackEdge);
    // A big drum on a stand.
    const double dx = 750, dy = kBackEdge - 80;
    // The legs start at the drum's centre and are painted first, so the body hides where they
    // meet.
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, dx + s * 30, dy);
        cairo_line_to(cr, dx + s * 70, kBackEdge + 2);
        ink::setColor(cr, hex(0x3a2414));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    ink::ellipsePath(cr, dx, dy, 64, 58);
    ink::radialFill(cr, hex(0xa8322a), dx, dy, 64);
    ink::stroke(cr, kOutline, 3);
    ink::ellipsePath(cr, dx, dy, 44, 40);
    ink::radialFill(cr, hex(0xe8d0a0), dx, dy, 44);
    ink::stroke(cr, kOutline, 2);
    // Sixteen studs at steps of an eighth of pi make one full turn. Their radii, 54 and 49, are
    // midway between the skin (44, 40) and the body (64, 58).
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        ink::ellipsePath(cr, dx + 54 * std::cos(a), dy + 49 * std::sin(a), 2.5, 2.5);
        ink::flatFill(cr, kGold, 1.0, false);
    }
    // Plank floor with a woven mat in the middle.
    verticalGradient(cr, 0, kBackEdge, W, H - kBackEdge, {{0, hex(0x7a5432)}, {1, hex(0xb4845a)}});
    perspectiveLines(cr, 70, hex(0x4a2e18), 0.55, 2);
    for (int k = 0; k < 10; ++k) {
        const double y0 = rowY(k, 10), y1 = rowY(k + 1, 10);
        for (int i = 0; i < 14; ++i)
            rect(cr, rng.range(0, W), rng.range(y0, y1), rng.range(20, 70), 1, hex(0x4a2e18), 0.25);
    }
    cairo_new_path(cr);
    // The mat narrows from 1520 at the bottom to 1280 at the top. Its sides point almost to the
    // vanishing point of the floor lines, so it lies flat on the same floor.
    cairo_move_to(cr, 360, kBackEdge + 22);
    cairo_line_to(cr, 1640, kBackEdge + 22);
    cairo_line_to(cr, 1760, H - 10);
    cairo_line_to(cr, 240, H - 10);
    cairo_close_path(cr);
    setVerticalGradient(cr, kBackEdge, H, {{0, hex(0xa89a5a)}, {1, hex(0xc8b878)}});
    cairo_fill_preserve(cr);
    ink::stroke(cr, hex(0x2a4a2a), 5);
    for (int k = 1; k < 6; ++k) rect(cr, 300, rowY(k, 6) + 8, 1400, 1.5, hex(0x8a7a40), 0.6);
    floorShade(cr);
}

// ---- the wooden dummy --------------------------------------------------------------------------------

// 132 x 220: a turned post with three arms and a leg on a cross-footed stand whose bottom is the picture's
// bottom edge, so that placed by its centre at y = 150 it stands on the floor line y = 40.
std::vector<uint8_t> dummy() {
    const int w = stage::kDummyW, h = stage::kDummyH;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const Rgb wood = hex(0xa8703a), dark = hex(0x6a4422);
    // Divided by 2.0 to stay exact for an odd width; for 132 it is 66.
    const double cx = w / 2.0;
    // Stand: two feet and a low frame.
    cairo_new_path(cr);
    // The foot ends at h - 1 and its outline adds 1.1, so the drawing just reaches the bottom
    // edge. A gap here would make the dummy hover above the floor line.
    ink::roundedRectPath(cr, 6, h - 16, w - 12, 15, 4);
    ink::shadeFillY(cr, dark, h - 1, h - 16);
    ink::stroke(cr, kOutline, 2.2);
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // The uprights reach 2 below the foot's upper edge, so no gap shows.
        cairo_rectangle(cr, cx + s * 40 - 6, h - 48, 12, 34);
        ink::shadeFill(cr, dark, cx + s * 40 - 6, cx + s * 40 + 6);
        ink::stroke(cr, kOutline, 2);
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - 50, h - 54, 100, 10);
    ink::shadeFill(cr, dark.lighter(0.1), cx - 50, cx + 50);
    ink::stroke(cr, kOutline, 2);
    // Leg: out and down to the front-left, bent at the knee.
    cairo_new_path(cr);
    // The leg is painted before the post, which hides its starting point.
    cairo_move_to(cr, cx - 6, 140);
    cairo_line_to(cr, cx - 42, 158);
    cairo_line_to(cr, cx - 50, 186);
    ink::setColor(cr, kOutline);
    cairo_set_line_width(cr, 15);
    // Keeps the path so that the wood can be stroked over the dark line: 15 under 10 leaves a
    // border of 2.5 on each side.
    cairo_stroke_preserve(cr);
    ink::setColor(cr, wood.darker(0.1));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // The post.
    cairo_new_path(cr);
    // The post ends at 6 + h - 60 = h - 54, exactly where the frame's cross bar begins.
    ink::roundedRectPath(cr, cx - 22, 6, 44, h - 60, 18);
    ink::shadeFill(cr, wood, cx - 22, cx + 22);
    ink::stroke(cr, kOutline, 2.4);
    Rng rng(77);
    for (int i = 0; i < 9; ++i) {
        // At most 16 from the centre plus a bend of up to 4 makes 20, which keeps the grain inside
        // the post's half width of 22.
        const double x = cx + rng.range(-16, 16);
        cairo_new_path(cr);
        cairo_move_to(cr, x, rng.range(14, 40));
        cairo_curve_to(cr, x + rng.range(-4, 4), 80, x + rng.range(-4, 4), 120, x + rng.range(-3, 3), h - 64);
        ink::setColor(cr, dark, 0.35);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Iron bands.
    for (double y : {30.0, h - 70.0}) {
        cairo_new_path(cr);
        // The band is 46 wide against the post's 44, so it stands out by 1 on each side.
        cairo_rectangle(cr, cx - 23, y, 46, 7);
        ink::shadeFill(cr, hex(0x5a5a60), cx - 23, cx + 23);
        ink::stroke(cr, kOutline, 1.5);
    }
    // Arms: two high ones angled out, one middle one straight out; round sockets on the post.
    auto arm = [&](double y0, double x1, double y1, double width) {
        // Draws an arm from the post's centre line at y0 to its tip with three strokes of one
        // path: the outline, the wood and a thin highlight. The socket comes last and covers the
        // arm's root.
        cairo_new_path(cr);
        cairo_move_to(cr, cx, y0);
        cairo_line_to(cr, x1, y1);
        ink::setColor(cr, kOutline);
        cairo_set_line_width(cr, width + 5);
        cairo_stroke_preserve(cr);
        ink::setColor(cr, wood.lighter(0.1));
        cairo_set_line_width(cr, width);
        cairo_stroke_preserve(cr);
        ink::setColor(cr, Rgb{1, 1, 1}, 0.2);
        cairo_set_line_width(cr, width * 0.3);
        cairo_stroke(cr);
        ink::ellipsePath(cr, cx, y0, 6, 6);
        ink::flatFill(cr, dark);
        ink::stroke(cr, kOutline, 1.5);
    };
    // Both high arms share the root at y 58, so the second one's socket is painted over the first
    // and hides both starts.
    arm(58, cx - 58, 44, 9);
    arm(58, cx + 58, 44, 9);
    arm(96, cx - 62, 100, 10);
    return c.png();
}

// The painters draw to the fixed width W and never see this parameter, so it has to equal kWidth:
// a smaller one would cut the scene off on the right.
std::vector<uint8_t> stagePicture(void (*paintStage)(cairo_t*), int width) {
    Canvas c(width, kHeight, true);
    paintStage(c.cr());
    return c.jpeg(86);
}

}  // namespace

// Building the list paints nothing; a picture is made when its job's function is called. The
// functions capture nothing, and each call creates its own canvas and generators, so jobs can run
// in any order.
std::vector<PictureJob> stageJobs() {
    return {
        {game::stagePicturePath(1), [] { return stagePicture(templeCourtyard, kWidth); }},
        {game::stagePicturePath(2), [] { return stagePicture(bambooForest, kWidth); }},
        {game::stagePicturePath(3), [] { return stagePicture(harbourDusk, kWidth); }},
        {game::stagePicturePath(4), [] { return stagePicture(snowyPass, kWidth); }},
        {game::kTrainingBackground, [] { return stagePicture(trainingHall, kWidth); }},
        {game::kTrainingDummy, [] { return dummy(); }},
    };
}

}  // namespace screens
