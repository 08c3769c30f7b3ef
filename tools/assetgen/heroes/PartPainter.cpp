// Body parts of a fighter in bone space (y up, joint at the origin, limbs hanging along -y, facing right).
// Limits: one side view only; the back limbs are the front limbs drawn darker.
#include "tools/assetgen/heroes/PartPainter.h"

#include <cmath>
#include <functional>

#include "tools/assetgen/heroes/Ink.h"

namespace heroes {

namespace {

// Paints a fighter's body parts and weapon as separate pictures, each in its own bone's space.
// paintAll() gathers them; the rig later selects them by the same part names. Each painter takes
// sizes from the body build and colours from the palette, lays down a filled and outlined base
// shape, then adds details chosen by outfit, head style or weapon. Painting order does the
// layering: later shapes cover the joins of earlier ones, and clips hold clothing inside the
// silhouette.
bool sleevedForearm(Outfit o) {
    switch (o) {
        case Outfit::Ninja:
        case Outfit::Peasant:
        case Outfit::Jumpsuit:
        case Outfit::Tunic:
        case Outfit::Suit:
        case Outfit::MonkRobe:
        case Outfit::Wrap:
        case Outfit::Armour:
            return true;
        // Outfits not listed show a skin-coloured forearm; lowerArm() may still put a cuff or
        // short sleeve on it.
        default:
            return false;
    }
}

}  // namespace

// Gives 15 body pictures: two heads, a torso, and six limb parts for each side. Weapons come on
// top, so a fighter has 15 without one, 16 with one, and 17 with the fan, which also has a folded
// picture.
std::vector<Picture> PartPainter::paintAll() const {
    std::vector<Picture> out;
    out.push_back(head(false));
    out.push_back(head(true));
    out.push_back(torso());
    for (bool back : {false, true}) {
        out.push_back(upperArm(back));
        out.push_back(lowerArm(back));
        out.push_back(hand(back));
        out.push_back(thigh(back));
        out.push_back(shin(back));
        out.push_back(foot(back));
    }
    // An empty picture means there is nothing to draw for this look, and it must not reach the
    // atlas list.
    for (Picture w : {weapon(), weaponStowed()})
        if (!w.empty()) out.push_back(w);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Head

Picture PartPainter::head(bool hurt) const {
    const auto& p = look_.pal;
    // The head joint is the base of the neck, so the skull's centre lies one neck length and one
    // radius above it. The bounds are generous because ribbons, hat brims and horns reach well
    // past the skull.
    const double r = look_.body.headR, cx = 1.5, cy = look_.body.neck + r;
    return Picture::paint(
        hurt ? part::kHeadHurt : part::kHead, -3 * r, -1.5 * r, 3 * r, cy + 2.4 * r, [&](cairo_t* cr) {
            // Hair is painted in two passes around the skull: this one lies behind it, and the
            // later one covers the ear and forehead. The face comes last, so eyes and brows stay
            // on top of the hair.
            paintHair(cr, cx, cy, r, true);
            ink::outlinedUnion(
                cr, p.outline,
                {[&] { ink::ellipsePath(cr, cx, cy, 0.92 * r, r); },
                 [&] {
                     ink::polyPath(cr, cx, cy, r, {{-0.3, -0.5}, {0.86, -0.32}, {0.66, -1.0}, {0.1, -1.0}});
                 }},
                [&] { ink::radialFill(cr, p.skin, cx, cy, r, false); });
            // ear
            ink::ellipsePath(cr, cx - 0.2 * r, cy - 0.08 * r, 0.17 * r, 0.25 * r);
            ink::flatFill(cr, p.skin.darker(0.1));
            ink::stroke(cr, p.outline, 1.5);
            paintHair(cr, cx, cy, r, false);
            paintFace(cr, cx, cy, r, hurt);
        });
}

void PartPainter::paintHair(cairo_t* cr, double cx, double cy, double r, bool behind) const {
    const auto& p = look_.pal;
    const Rgb O = p.outline;
    // Clears the path, fills and outlines one piece. The gradient is centred above the skull's
    // middle and sized to the whole head, so separate pieces of hair or cloth appear lit by the
    // same light.
    auto shape = [&](const Rgb& c, const std::function<void()>& path) {
        cairo_new_path(cr);
        path();
        ink::radialFill(cr, c, cx, cy + 0.4 * r, 1.3 * r);
        ink::stroke(cr, O);
    };
    // Two ribbon ends trailing behind the head, with y as the height of the knot in head radii.
    // The second is drawn over the first and hangs lower.
    auto tails = [&](const Rgb& c, double y) {
        shape(c, [&] {
            ink::polyPath(
                cr, cx, cy, r,
                {{-0.8, y + 0.12}, {-1.5, y + 0.1}, {-2.3, y - 0.2}, {-1.6, y - 0.12}, {-0.85, y - 0.1}},
                false);
        });
        shape(c, [&] {
            ink::polyPath(
                cr, cx, cy, r,
                {{-0.85, y + 0.05}, {-1.4, y - 0.3}, {-2.05, y - 0.75}, {-1.35, y - 0.45}, {-0.8, y - 0.15}},
                false);
        });
    };
    // Close-fitting hair used by several styles. The points run from the forehead over the crown
    // to the nape, then back along the hairline, which leaves the face and the front of the ear
    // uncovered.
    auto cap = [&](const Rgb& c) {
        shape(c, [&] {
            ink::polyPath(cr, cx, cy, r,
                          {{0.75, 0.45},
                           {0.86, 0.78},
                           {0.5, 1.05},
                           {0.0, 1.13},
                           {-0.55, 1.02},
                           {-0.95, 0.62},
                           {-1.02, 0.1},
                           {-0.86, -0.32},
                           {-0.48, -0.34},
                           {-0.36, 0.08},
                           {-0.05, 0.36},
                           {0.32, 0.44}});
        });
    };
    // A faint white gloss. It starts no new path, so the path must be empty here; the stroke that
    // ends shape() sees to that.
    auto shine = [&](double x, double y) {
        ink::ellipsePath(cr, cx + x * r, cy + y * r, 0.3 * r, 0.1 * r);
        ink::flatFill(cr, {1, 1, 1}, 0.28, false);
    };
    switch (look_.head) {
        case HeadStyle::Hood:
            if (behind) {
                tails(p.trim, 0.45);
            } else {
                // The hood covers the whole skull, ear included, so the eye slot has to be painted
                // back on top in skin colour. The slot spans about -0.16 to 0.26 radii in height,
                // around the eye that paintFace() places at 0.04.
                shape(p.cloth,
                      [&] { ink::ellipsePath(cr, cx - 0.02 * r, cy + 0.04 * r, 1.0 * r, 1.08 * r); });
                cairo_new_path(cr);
                ink::polyPath(cr, cx, cy, r, {{0.02, -0.16}, {1.02, -0.12}, {0.98, 0.26}, {0.08, 0.24}},
                              false);
                ink::flatFill(cr, p.skin);
                ink::stroke(cr, O, 1.6);
                // The band crosses the forehead above the slot, at the height where the ribbons of
                // the back pass are tied.
                ink::line(cr, cx - 0.98 * r, cy + 0.42 * r, cx + 0.9 * r, cy + 0.52 * r, p.trim, 0.2 * r);
            }
            break;
        case HeadStyle::Spiky:
            if (!behind) {
                // Straight edges rather than smoothed ones keep the spikes sharp. Outer tips
                // alternate with inner notches, and the last points follow the hairline. The
                // highest tip, at 1.66 radii, stays below the picture's top at 2.4.
                shape(p.hair, [&] {
                    ink::polyPath(cr, cx, cy, r,
                                  {{0.78, 0.42},
                                   {0.88, 0.86},
                                   {0.62, 1.5},
                                   {0.3, 1.04},
                                   {0.0, 1.66},
                                   {-0.3, 1.1},
                                   {-0.8, 1.5},
                                   {-0.8, 0.86},
                                   {-1.46, 0.8},
                                   {-1.0, 0.38},
                                   {-1.32, -0.06},
                                   {-0.88, -0.26},
                                   {-0.46, -0.36},
                                   {-0.36, 0.06},
                                   {-0.05, 0.36},
                                   {0.32, 0.42}},
                                  false);
                });
                shine(-0.1, 0.85);
            }
            break;
        case HeadStyle::Messy:
            if (!behind) {
                // The small knot of hair goes first, so the main hair painted after it hides its
                // lower edge.
                shape(p.hair, [&] { ink::ellipsePath(cr, cx - 0.2 * r, cy + 1.28 * r, 0.3 * r, 0.25 * r); });
                ink::line(cr, cx - 0.45 * r, cy + 1.1 * r, cx + 0.05 * r, cy + 1.12 * r, p.trim, 0.12 * r);
                shape(p.hair, [&] {
                    ink::polyPath(cr, cx, cy, r,
                                  {{0.76, 0.44},
                                   {0.95, 0.8},
                                   {0.62, 1.0},
                                   {0.25, 1.14},
                                   {-0.2, 1.1},
                                   {-0.64, 1.02},
                                   {-1.1, 0.74},
                                   {-0.94, 0.46},
                                   {-1.2, 0.2},
                                   {-0.92, 0.0},
                                   {-1.08, -0.28},
                                   {-0.7, -0.3},
                                   {-0.46, -0.34},
                                   {-0.36, 0.06},
                                   {-0.05, 0.36},
                                   {0.32, 0.44}},
                                  false);
                });
            }
            break;
        case HeadStyle::StrawHat:
            if (behind) {
                cap(p.hair);
            } else {
                cap(p.hair);
                const Rgb straw = p.metal;
                // The brim slopes: its back end is at 0.38 radii and its front end at 0.62. It is
                // drawn after the hair and hides the crown.
                shape(straw, [&] {
                    ink::polyPath(
                        cr, cx, cy, r,
                        {{-1.95, 0.38}, {-0.1, 1.62}, {0.08, 1.64}, {2.0, 0.62}, {1.9, 0.44}, {0.0, 0.58}},
                        false);
                });
                // Straw lines fan out from near the peak to the brim. The end height rises with t
                // to follow the slope: t = -1.5 ends at 0.425 radii and t = 1.5 at 0.575.
                for (double t : {-1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5})
                    ink::line(cr, cx + 0.0 * r, cy + 1.58 * r, cx + t * r, cy + (0.5 + t * 0.05) * r,
                              straw.darker(0.3), 1.0);
                ink::line(cr, cx - 0.72 * r, cy + 0.92 * r, cx + 0.78 * r, cy + 1.08 * r, p.trim, 0.16 * r);
            }
            break;
        case HeadStyle::Bowl:
            if (!behind) {
                // Unsmoothed points give the cut its hard edge, with a nearly level fringe between
                // 0.26 and 0.3 radii.
                shape(p.hair, [&] {
                    ink::polyPath(cr, cx, cy, r,
                                  {{0.86, 0.26},
                                   {0.94, 0.66},
                                   {0.56, 1.04},
                                   {0.0, 1.14},
                                   {-0.56, 1.04},
                                   {-0.98, 0.62},
                                   {-1.04, 0.08},
                                   {-0.86, -0.3},
                                   {-0.5, -0.3},
                                   {-0.4, 0.12},
                                   {0.0, 0.3},
                                   {0.46, 0.26}},
                                  false);
                });
                shine(0.0, 0.86);
            }
            break;
        case HeadStyle::Headband:
            if (behind) {
                tails(p.trim, 0.5);
            } else {
                cap(p.hair);
                shine(0.0, 0.9);
                // A line cannot be outlined after it is drawn, so a dark one, 2 points wider, goes
                // underneath. It shows as a border of 1 point on each side of the coloured band.
                ink::line(cr, cx - 0.96 * r, cy + 0.42 * r, cx + 0.9 * r, cy + 0.55 * r, O, 0.26 * r + 2);
                ink::line(cr, cx - 0.96 * r, cy + 0.42 * r, cx + 0.9 * r, cy + 0.55 * r, p.trim, 0.26 * r);
            }
            break;
        case HeadStyle::Bandana:
            if (behind) {
                tails(p.cloth2, 0.4);
            } else {
                shape(p.cloth2, [&] {
                    ink::polyPath(cr, cx, cy, r,
                                  {{0.88, 0.4},
                                   {0.82, 0.82},
                                   {0.46, 1.08},
                                   {0.0, 1.15},
                                   {-0.62, 1.02},
                                   {-1.0, 0.62},
                                   {-1.04, 0.2},
                                   {-0.9, 0.04},
                                   {-0.3, 0.24},
                                   {0.3, 0.36}});
                });
                // The spots are gathered into one path and painted by the single fill after the
                // loop.
                for (auto [x, y] :
                     {std::pair{0.3, 0.8}, {-0.2, 0.95}, {-0.6, 0.7}, {0.0, 0.55}, {-0.5, 0.35}})
                    ink::ellipsePath(cr, cx + x * r, cy + y * r, 0.07 * r, 0.07 * r);
                ink::flatFill(cr, p.cloth2.lighter(0.5), 1.0, false);
                // The knot at the back of the head is painted last, over the edge of the cloth and
                // over the ribbons of the back pass.
                shape(p.cloth2,
                      [&] { ink::ellipsePath(cr, cx - 1.02 * r, cy + 0.38 * r, 0.2 * r, 0.17 * r); });
            }
            break;
        case HeadStyle::Buns:
        case HeadStyle::Ponytail:
            if (behind) {
                if (look_.head == HeadStyle::Ponytail) {
                    // The tail starts inside the skull's outline at 0.9 radii, so the skull and
                    // front hair painted later hide its root.
                    shape(p.hair, [&] {
                        ink::polyPath(cr, cx, cy, r,
                                      {{-0.7, 0.9},
                                       {-1.5, 0.7},
                                       {-2.1, 0.0},
                                       {-2.35, -1.1},
                                       {-1.95, -0.5},
                                       {-1.5, -0.3},
                                       {-0.9, 0.1}});
                    });
                } else {
                    shape(p.hair,
                          [&] { ink::ellipsePath(cr, cx - 0.98 * r, cy + 0.92 * r, 0.36 * r, 0.34 * r); });
                }
            } else {
                // Both styles share this front hair. It runs further down behind the ear than the
                // common cap, to -0.6 radii, and the styles differ in what is added before and
                // after it.
                shape(p.hair, [&] {
                    ink::polyPath(cr, cx, cy, r,
                                  {{0.8, 0.5},
                                   {0.82, 0.86},
                                   {0.46, 1.06},
                                   {0.0, 1.12},
                                   {-0.56, 1.04},
                                   {-0.98, 0.66},
                                   {-1.08, 0.1},
                                   {-1.0, -0.5},
                                   {-0.62, -0.6},
                                   {-0.46, -0.1},
                                   {-0.2, 0.42},
                                   {0.36, 0.52}});
                });
                shine(0.05, 0.88);
                if (look_.head == HeadStyle::Buns) {
                    // The top bun is painted over the hair. The pin then crosses it, with its
                    // round head at the lower end.
                    shape(p.hair,
                          [&] { ink::ellipsePath(cr, cx - 0.2 * r, cy + 1.28 * r, 0.36 * r, 0.32 * r); });
                    ink::line(cr, cx - 0.7 * r, cy + 1.1 * r, cx + 0.35 * r, cy + 1.55 * r, p.trim, 2.2);
                    ink::ellipsePath(cr, cx - 0.72 * r, cy + 1.08 * r, 0.1 * r, 0.1 * r);
                    ink::flatFill(cr, p.trim, 1.0, false);
                    // flower at the back bun
                    for (int i = 0; i < 5; ++i) {
                        // Five petals, 72 degrees apart, around the centre of the bun painted in
                        // the back pass. They belong to this pass because the front hair would
                        // otherwise cover them. Neighbouring petals overlap, and cairo's default
                        // winding rule still fills them solid.
                        const double a = i * 2 * M_PI / 5;
                        ink::ellipsePath(cr, cx - 0.98 * r + 0.15 * r * std::cos(a),
                                         cy + 0.92 * r + 0.15 * r * std::sin(a), 0.11 * r, 0.11 * r);
                    }
                    ink::flatFill(cr, p.cloth2, 1.0, false);
                } else {
                    // The hair tie is a short thick stroke placed over the spot where the tail
                    // leaves the head.
                    ink::line(cr, cx - 0.86 * r, cy + 0.72 * r, cx - 0.62 * r, cy + 0.98 * r, p.trim,
                              0.22 * r);
                }
            }
            break;
        case HeadStyle::Slick:
            if (!behind) {
                shape(p.hair, [&] {
                    ink::polyPath(cr, cx, cy, r,
                                  {{0.82, 0.52},
                                   {0.74, 0.9},
                                   {0.36, 1.1},
                                   {-0.2, 1.12},
                                   {-0.72, 0.96},
                                   {-1.04, 0.56},
                                   {-1.04, 0.04},
                                   {-0.86, -0.26},
                                   {-0.5, -0.28},
                                   {-0.4, 0.16},
                                   {0.0, 0.46},
                                   {0.4, 0.56}});
                });
                // Two thin light streaks, slightly higher at the forehead, suggest combed hair in
                // place of the gloss ellipse used elsewhere.
                for (double y : {0.62, 0.82})
                    ink::line(cr, cx + 0.5 * r, cy + (y + 0.08) * r, cx - 0.7 * r, cy + (y - 0.02) * r,
                              p.hair.lighter(0.35), 1.0);
            }
            break;
        case HeadStyle::Topknot:
            if (!behind) {
                // The knot is painted before the cap so that the cap covers its base; the band
                // after them uses the same wider dark line underneath as a border.
                shape(p.hair, [&] { ink::ellipsePath(cr, cx - 0.15 * r, cy + 1.3 * r, 0.3 * r, 0.28 * r); });
                cap(p.hair);
                ink::line(cr, cx - 0.98 * r, cy + 0.42 * r, cx + 0.88 * r, cy + 0.52 * r, O, 0.2 * r + 2);
                ink::line(cr, cx - 0.98 * r, cy + 0.42 * r, cx + 0.88 * r, cy + 0.52 * r, p.trim, 0.2 * r);
            }
            break;
        case HeadStyle::Bald:
            if (!behind) {
                // With no hair there is nothing to outline: a gloss spot on bare skin comes first,
                // then six small marks collected into one path and filled once.
                ink::ellipsePath(cr, cx + 0.05 * r, cy + 0.68 * r, 0.38 * r, 0.16 * r);
                ink::flatFill(cr, {1, 1, 1}, 0.35, false);
                for (auto [x, y] : {std::pair{-0.3, 0.86},
                                    {0.0, 0.92},
                                    {0.3, 0.86},
                                    {-0.15, 0.72},
                                    {0.15, 0.72},
                                    {-0.45, 0.7}})
                    ink::ellipsePath(cr, cx + x * r, cy + y * r, 0.045 * r, 0.045 * r);
                ink::flatFill(cr, p.skin.darker(0.45), 1.0, false);
            }
            break;
        case HeadStyle::Helmet:
            if (!behind) {
                const Rgb horn = Rgb::hex(0xe8dcc0);
                // Horns go before the helmet, so its dome hides their roots.
                shape(horn, [&] {
                    ink::polyPath(cr, cx, cy, r,
                                  {{-0.55, 0.8}, {-1.15, 1.3}, {-1.35, 2.1}, {-0.85, 1.35}, {-0.2, 0.95}});
                });
                shape(horn, [&] {
                    ink::polyPath(cr, cx, cy, r,
                                  {{0.2, 0.95}, {0.8, 1.25}, {1.25, 2.05}, {0.95, 1.2}, {0.55, 0.7}});
                });
                // Dome and face guard are united under one outline and share one gradient, so they
                // look like a single piece of metal.
                ink::outlinedUnion(
                    cr, O,
                    {[&] { ink::ellipsePath(cr, cx, cy + 0.12 * r, 1.08 * r, 1.1 * r); },
                     [&] {
                         ink::polyPath(cr, cx, cy, r,
                                       {{-0.9, 0.0}, {0.95, -0.2}, {0.9, -0.8}, {0.25, -1.12}, {-0.75, -0.7}},
                                       false);
                     }},
                    [&] { ink::radialFill(cr, p.cloth2, cx, cy, 1.2 * r, false); });
                ink::line(cr, cx - 0.9 * r, cy + 0.6 * r, cx + 0.3 * r, cy + 1.2 * r, p.trim, 0.16 * r);
                cairo_new_path(cr);
                // The dark eye slot lies over the dome. paintFace() draws nothing for this style,
                // so the glow below is the whole face.
                ink::polyPath(cr, cx, cy, r, {{0.05, -0.1}, {1.1, -0.02}, {1.1, 0.24}, {0.1, 0.2}}, false);
                ink::flatFill(cr, Rgb::hex(0x08080c));
                ink::stroke(cr, p.trim, 1.4);
                // The glow runs from a bright core through the accent colour to full transparency
                // at 0.4 radii, so the circle that carries it has no visible edge, even where it
                // passes beyond the slot.
                cairo_pattern_t* g = cairo_pattern_create_radial(cx + 0.62 * r, cy + 0.08 * r, 0,
                                                                 cx + 0.62 * r, cy + 0.08 * r, 0.4 * r);
                cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.6, 1);
                cairo_pattern_add_color_stop_rgba(g, 0.3, p.accent.r, p.accent.g, p.accent.b, 0.95);
                cairo_pattern_add_color_stop_rgba(g, 1, p.accent.r, p.accent.g, p.accent.b, 0);
                cairo_set_source(cr, g);
                cairo_arc(cr, cx + 0.62 * r, cy + 0.08 * r, 0.4 * r, 0, 2 * M_PI);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
                for (auto [x, y] : {std::pair{-0.6, -0.35}, {-0.2, -0.62}, {0.4, -0.7}})
                    ink::ellipsePath(cr, cx + x * r, cy + y * r, 0.07 * r, 0.07 * r);
                ink::flatFill(cr, p.trim, 1.0, false);
            }
            break;
    }
}

void PartPainter::paintFace(cairo_t* cr, double cx, double cy, double r, bool hurt) const {
    const auto& p = look_.pal;
    const Rgb O = p.outline;
    // The helmet hides the face, so its hurt and normal pictures come out the same.
    if (look_.head == HeadStyle::Helmet) return;
    // Centre of the single visible eye; lids, lashes, brows and glasses are all placed from it, so
    // moving it moves them together.
    const double ex = cx + 0.5 * r, ey = cy + 0.04 * r;
    const bool masked = look_.head == HeadStyle::Hood;
    // The nose is an open stroke of three points, with no line towards the cheek. The hood leaves
    // only the eyes free, so it gets neither nose nor mouth.
    if (!masked) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + 0.88 * r, cy + 0.02 * r);
        cairo_line_to(cr, cx + 1.0 * r, cy - 0.22 * r);
        cairo_line_to(cr, cx + 0.84 * r, cy - 0.28 * r);
        ink::stroke(cr, O, 1.5);
    }
    // Reddens the cheek and the tip of the nose. It comes before the eye and mouth, which stay
    // clear of the tint.
    if (look_.head == HeadStyle::Messy) {
        ink::ellipsePath(cr, cx + 0.52 * r, cy - 0.3 * r, 0.2 * r, 0.11 * r);
        ink::flatFill(cr, Rgb::hex(0xff4040), 0.45, false);
        ink::ellipsePath(cr, cx + 0.93 * r, cy - 0.18 * r, 0.12 * r, 0.1 * r);
        ink::flatFill(cr, Rgb::hex(0xe03030), 0.8, false);
    }
    if (hurt) {
        // The eye squeezed shut: two strokes meeting at a point towards the front. This branch
        // comes first, so a hurt fighter with glasses shows this eye instead of the lenses.
        cairo_new_path(cr);
        cairo_move_to(cr, ex - 0.16 * r, ey + 0.14 * r);
        cairo_line_to(cr, ex + 0.14 * r, ey);
        cairo_line_to(cr, ex - 0.16 * r, ey - 0.12 * r);
        ink::stroke(cr, O, 2.0);
        if (!masked) {
            // The open mouth replaces the closed one, which is skipped further down when hurt.
            ink::ellipsePath(cr, cx + 0.6 * r, cy - 0.62 * r, 0.15 * r, 0.12 * r);
            ink::flatFill(cr, Rgb::hex(0x5a1010));
            ink::stroke(cr, O, 1.2);
        }
    } else if (look_.head == HeadStyle::Slick) {
        // The dark lens stands in for the eye, so no eye is painted under it.
        ink::roundedRectPath(cr, ex - 0.3 * r, ey - 0.16 * r, 0.62 * r, 0.32 * r, 0.1 * r);
        ink::flatFill(cr, Rgb::hex(0x07070a));
        ink::stroke(cr, O, 1.2);
        ink::line(cr, ex - 0.18 * r, ey + 0.08 * r, ex + 0.05 * r, ey + 0.1 * r, {1, 1, 1}, 1.4);
        // The arm of the glasses runs back from the lens to just in front of the ear's centre, at
        // -0.2 radii.
        ink::line(cr, ex - 0.3 * r, ey + 0.06 * r, cx - 0.18 * r, ey + 0.1 * r, Rgb::hex(0x07070a), 1.8);
    } else {
        ink::ellipsePath(cr, ex, ey, 0.17 * r, 0.12 * r);
        ink::flatFill(cr, {1, 1, 1});
        ink::stroke(cr, O, 1.2);
        // The pupil is set slightly forward of the white, so the fighter looks ahead towards the
        // opponent.
        ink::ellipsePath(cr, ex + 0.06 * r, ey - 0.01 * r, 0.075 * r, 0.085 * r);
        ink::flatFill(cr, Rgb::hex(0x181018), 1.0, false);
        if (look_.female) {
            ink::line(cr, ex - 0.2 * r, ey + 0.1 * r, ex + 0.2 * r, ey + 0.12 * r, O, 2.0);
            ink::line(cr, ex + 0.18 * r, ey + 0.12 * r, ex + 0.28 * r, ey + 0.2 * r, O, 1.4);
        }
    }
    // Glasses normally do without a brow, but the hurt face drops the lenses and needs one. A male
    // brow falls towards the nose, from 0.27 to 0.16 radii above the eye, for a stern look; a
    // female one is nearly level. Behind the hood, a male brow appears only when hurt.
    if (look_.head != HeadStyle::Slick || hurt) {
        const Rgb brow = masked ? O : p.hair.darker(0.2);
        if (look_.female)
            ink::line(cr, ex - 0.2 * r, ey + 0.26 * r, ex + 0.18 * r, ey + 0.28 * r, brow, 0.07 * r + 0.6);
        else if (!masked || hurt)
            ink::line(cr, ex - 0.26 * r, ey + 0.27 * r, ex + 0.2 * r, ey + 0.16 * r, brow, 0.11 * r + 0.5);
    }
    // The hood covers the mouth, and the hurt face already has an open one, so both cases are left
    // out here.
    if (!masked && !hurt) {
        if (look_.female) {
            ink::ellipsePath(cr, cx + 0.62 * r, cy - 0.6 * r, 0.11 * r, 0.06 * r);
            ink::flatFill(cr, Rgb::hex(0xc8284a), 1.0, false);
        } else {
            ink::line(cr, cx + 0.46 * r, cy - 0.6 * r, cx + 0.74 * r, cy - 0.57 * r, p.skin.darker(0.55),
                      1.5);
        }
    }
    if (look_.head == HeadStyle::Topknot) {
        // The beard is painted after the mouth and lies over it, reaching to 1.32 radii below the
        // centre, well past the chin.
        cairo_new_path(cr);
        ink::polyPath(cr, cx, cy, r,
                      {{-0.2, -0.2}, {0.2, -0.42}, {0.84, -0.42}, {0.72, -0.8}, {0.5, -1.32}, {0.05, -0.95}});
        ink::radialFill(cr, p.hair, cx, cy - 0.6 * r, r);
        ink::stroke(cr, O);
    }
    if (look_.head == HeadStyle::Messy || look_.head == HeadStyle::Spiky) {
        // Stubble: the dots form one path, so the single translucent fill gives them equal
        // strength.
        for (auto [x, y] : {std::pair{0.3, -0.8}, {0.5, -0.86}, {0.66, -0.8}, {0.4, -0.95}, {0.12, -0.7}})
            ink::ellipsePath(cr, cx + x * r, cy + y * r, 0.03 * r, 0.03 * r);
        ink::flatFill(cr, p.hair, 0.6, false);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Torso, from the hip joint (origin) up to the base of the neck

Picture PartPainter::torso() const {
    const auto& b = look_.body;
    const double T = b.torso, S = b.shoulder, H = b.hip;
    const bool skirt = look_.outfit == Outfit::Qipao;
    // The skirt needs more room below the hip: its hem dips to -47 and the outline adds 2.2, which
    // fits within -50. Without a skirt the body ends near -12.
    return Picture::paint(part::kTorso, -S - 14, skirt ? -50 : -26, S + 14, T + 14, [&](cairo_t* cr) {
        const auto& p = look_.pal;
        const double W = b.waist;
        // neck
        cairo_new_path(cr);
        // The neck goes first and starts 6 below the torso's top, so the torso covers its lower
        // end. It is slightly darker than the face because the head shades it.
        ink::roundedRectPath(cr, -4, T - 6, 10, 15, 3);
        ink::shadeFill(cr, p.skin.darker(0.1), -4, 6);
        ink::stroke(cr, p.outline);
        // Kept as a std::function so that it can stand in one list with skirtPath; the two are
        // replayed for the union, the clip and the final outline.
        const std::function<void()> body = [&] {
            cairo_new_sub_path(cr);
            // Starts at the back of the hip, climbs the back, crosses the shoulders and comes down
            // the front. Negative x is the back, since the fighter faces right.
            cairo_move_to(cr, -H, -8);
            cairo_curve_to(cr, -H - 1, T * 0.12, -W - 1, T * 0.2, -W - 1, T * 0.35);
            cairo_curve_to(cr, -W - 2, T * 0.6, -S, T * 0.7, -S, T * 0.84);
            cairo_curve_to(cr, -S, T + 1, -S * 0.6, T + 2, -S * 0.35, T + 2);
            cairo_line_to(cr, S * 0.35, T + 2);
            cairo_curve_to(cr, S * 0.7, T + 2, S + 1, T + 1, S + 1, T * 0.8);
            cairo_curve_to(cr, S + 1, T * 0.6, W + 2, T * 0.5, W + 1, T * 0.36);
            cairo_curve_to(cr, W + 1, T * 0.2, H + 1, T * 0.12, H, -8);
            cairo_curve_to(cr, H * 0.5, -13, -H * 0.5, -13, -H, -8);
            cairo_close_path(cr);
        };
        // Adds nothing to the path for other outfits, so it can be passed along without a check at
        // each use.
        const std::function<void()> skirtPath = [&] {
            if (skirt) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, -H - 1, 0);
                cairo_line_to(cr, -H - 9, -44);
                cairo_curve_to(cr, -6, -48, 6, -48, H + 9, -44);
                cairo_line_to(cr, H + 1, 0);
                cairo_close_path(cr);
            }
        };
        ink::outlinedUnion(cr, p.outline, {body, skirtPath},
                           [&] { ink::shadeFill(cr, p.cloth, -S, S, false); });
        // The outfit is painted once per shape, each time clipped to that shape. Save and restore
        // are needed because cairo clips can only shrink. Without a skirt the second clip is
        // empty, so that round leaves no marks.
        for (const auto& shape : {body, skirtPath}) {
            cairo_save(cr);
            cairo_new_path(cr);
            shape();
            cairo_clip(cr);
            paintOutfit(cr);
            cairo_restore(cr);
        }
        // redraw the outline so that outfit details never cover it
        cairo_new_path(cr);
        // Clothing covered the inner half of the first outline; stroking again gives the edge back
        // its full width.
        body();
        ink::stroke(cr, p.outline);
        if (skirt) {
            cairo_new_path(cr);
            skirtPath();
            ink::stroke(cr, p.outline);
        }
    });
}

void PartPainter::paintOutfit(cairo_t* cr) const {
    const auto& b = look_.body;
    const auto& p = look_.pal;
    const Rgb O = p.outline;
    const double T = b.torso, S = b.shoulder, W = b.waist;
    // A belt or collar between two heights. It runs 12 past the shoulders on both sides and leaves
    // it to the caller's clip to cut it to the body, so its ends never show.
    auto band = [&](double y0, double y1, const Rgb& c) {
        cairo_new_path(cr);
        cairo_rectangle(cr, -S - 12, y0, 2 * S + 24, y1 - y0);
        ink::shadeFill(cr, c, -S, S);
        cairo_new_path(cr);
        ink::line(cr, -S - 12, y0, S + 12, y0, O, 1.6);
        ink::line(cr, -S - 12, y1, S + 12, y1, O, 1.6);
    };
    // Trousers over the lower torso, from -30 up to 0.28 of the torso's height. It is the first
    // layer in the outfits that use it, so that belts and coats can cover its unoutlined upper
    // edge.
    auto pelvis = [&](const Rgb& c) {
        cairo_new_path(cr);
        cairo_rectangle(cr, -S - 12, -30, 2 * S + 24, T * 0.28 + 30);
        ink::shadeFill(cr, c, -S, S, false);
    };
    // Points are plain bone-space coordinates, because the polygon is centred on 0 with a unit of
    // 1. The shading spans the whole shoulder width, not the piece, so panels keep the light of
    // the body under them.
    auto fillPoly = [&](const Rgb& c, std::initializer_list<std::pair<double, double>> pts,
                        bool outline = true) {
        cairo_new_path(cr);
        ink::polyPath(cr, 0, 0, 1, pts, false);
        ink::shadeFill(cr, c, -S, S);
        if (outline) ink::stroke(cr, O, 1.6);
        cairo_new_path(cr);
    };
    // Bares the chest above 0.3 of the torso's height. The rectangle runs past the shoulders and
    // is cut by the clip; the vest panels must be painted afterwards to cover its sides.
    auto skinChest = [&] {
        cairo_new_path(cr);
        cairo_rectangle(cr, -S - 12, T * 0.3, 2 * S + 24, T);
        ink::shadeFill(cr, p.skin, -S, S, false);
        cairo_new_path(cr);
        cairo_move_to(cr, S * 0.1, T * 0.78);
        cairo_curve_to(cr, S * 0.4, T * 0.66, S * 0.8, T * 0.66, S + 1, T * 0.72);
        ink::stroke(cr, p.skin.darker(0.35), 1.4);
        for (double y : {0.5, 0.4}) ink::line(cr, S * 0.3, T * y, S * 0.75, T * y, p.skin.darker(0.3), 1.2);
    };
    // Two hanging ends go first, then the round knot over the point where they meet.
    auto knot = [&](double x, double y, const Rgb& c) {
        fillPoly(c, {{x, y}, {x + 4, y - 18}, {x + 9, y - 16}});
        fillPoly(c, {{x, y}, {x - 3, y - 22}, {x + 3, y - 21}});
        cairo_new_path(cr);
        ink::ellipsePath(cr, x, y, 4.5, 4);
        ink::flatFill(cr, c);
        ink::stroke(cr, O, 1.5);
    };
    switch (look_.outfit) {
        case Outfit::Ninja:
            pelvis(p.pants);
            // The lapel crosses from the back shoulder to the front of the waist. The belt painted
            // next spans 0.26 to 0.37 of the height and hides both its lower end and the top of
            // the trousers.
            fillPoly(p.cloth2,
                     {{-S * 0.45, T + 3}, {-S * 0.2, T + 3}, {S * 0.75, T * 0.36}, {S * 0.45, T * 0.34}});
            band(T * 0.26, T * 0.37, p.trim);
            knot(W * 0.7, T * 0.31, p.trim);
            break;
        case Outfit::Vest:
            pelvis(p.pants);
            skinChest();
            // Back panel, then front panel, with bare chest between them: at half height the gap
            // runs from about 0.05 to beyond 0.55 of the shoulder width.
            fillPoly(p.cloth, {{-S - 4, T + 4},
                               {-S * 0.1, T + 4},
                               {S * 0.05, T * 0.5},
                               {-S * 0.15, T * 0.3},
                               {-S - 4, T * 0.3}});
            fillPoly(p.cloth, {{S * 0.62, T + 4},
                               {S + 4, T + 4},
                               {S + 4, T * 0.3},
                               {S * 0.72, T * 0.3},
                               {S * 0.55, T * 0.6}});
            band(T * 0.24, T * 0.34, p.cloth2.darker(0.35));
            cairo_new_path(cr);
            // The buckle is slightly taller than the belt, 0.235 to 0.345 against 0.24 to 0.34, so
            // it overlaps both belt edges.
            cairo_rectangle(cr, S * 0.35, T * 0.235, 8, T * 0.11);
            ink::flatFill(cr, p.trim);
            ink::stroke(cr, O, 1.4);
            break;
        case Outfit::OpenRobe:
            pelvis(p.pants);
            // The second cloth colour fills the opening from the neck to the waist. The front
            // panel is laid over it afterwards, which narrows the opening to its final shape.
            fillPoly(p.cloth2, {{-S * 0.3, T + 3}, {S * 0.8, T + 3}, {S * 0.9, T * 0.3}, {S * 0.2, T * 0.3}});
            cairo_new_path(cr);
            cairo_move_to(cr, S * 0.2, T * 0.62);
            cairo_curve_to(cr, S * 0.7, T * 0.58, S * 0.9, T * 0.45, S * 0.85, T * 0.32);
            ink::stroke(cr, p.cloth2.darker(0.3), 1.3);
            fillPoly(p.cloth, {{S * 0.55, T + 4},
                               {S + 6, T + 4},
                               {S + 6, T * 0.3},
                               {S * 0.85, T * 0.3},
                               {S * 0.6, T * 0.7}});
            band(T * 0.25, T * 0.33, p.trim);
            knot(W * 0.4, T * 0.29, p.trim);
            break;
        case Outfit::Peasant:
        case Outfit::Tunic:
            pelvis(p.pants);
            // This lapel runs right across the chest to the waist; the second one comes from the
            // front shoulder and ends near it, so together they make a crossed collar.
            fillPoly(p.cloth2,
                     {{-S * 0.5, T + 3}, {-S * 0.2, T + 3}, {S * 0.8, T * 0.36}, {S * 0.5, T * 0.34}});
            fillPoly(p.cloth2,
                     {{S * 0.6, T + 3}, {S * 0.85, T + 3}, {S * 0.25, T * 0.72}, {S * 0.1, T * 0.8}});
            if (look_.outfit == Outfit::Tunic) {
                // The coat's back flap is laid over the trousers. Its lowest points lie below the
                // body's hem, where the clip cuts them off.
                fillPoly(p.cloth, {{-S - 6, T * 0.3}, {-S * 0.2, T * 0.3}, {-S * 0.4, -22}, {-S - 6, -18}});
                band(T * 0.27, T * 0.36, p.trim);
            } else {
                band(T * 0.27, T * 0.33, p.trim);
                knot(W * 0.55, T * 0.3, p.trim);
            }
            break;
        case Outfit::Jumpsuit:
            pelvis(p.pants);
            band(T - 4, T + 4, p.trim);
            // A stripe down the back edge, without an outline so that it looks sewn in. The belt
            // follows and interrupts it at the waist.
            fillPoly(p.trim, {{-S * 0.9, T}, {-S * 0.65, T}, {-W * 0.7, -20}, {-W - 4, -20}}, false);
            band(T * 0.27, T * 0.35, p.trim);
            ink::line(cr, S * 0.25, T * 0.9, S * 0.6, T * 0.55, p.cloth.darker(0.3), 1.3);
            break;
        case Outfit::TankTop:
            pelvis(p.pants);
            cairo_new_path(cr);
            // The shirt is the torso's own cloth, and openings are made by painting skin over it:
            // one ellipse for the neck, one for each arm. The arm openings are centred just
            // outside the body, so the clip leaves only their inner halves.
            ink::ellipsePath(cr, S * 0.1, T + 3, S * 0.55, T * 0.16);
            ink::shadeFill(cr, p.skin, -S, S);
            ink::stroke(cr, O, 1.4);
            cairo_new_path(cr);
            ink::ellipsePath(cr, S + 1, T * 0.86, S * 0.35, T * 0.16);
            ink::shadeFill(cr, p.skin, -S, S);
            ink::stroke(cr, O, 1.4);
            cairo_new_path(cr);
            ink::ellipsePath(cr, -S - 1, T * 0.86, S * 0.35, T * 0.16);
            ink::shadeFill(cr, p.skin.darker(0.1), -S, S);
            ink::stroke(cr, O, 1.4);
            band(T * 0.25, T * 0.33, p.trim);
            break;
        case Outfit::Qipao:
            // No trousers are laid down here, because the skirt continues the dress below the hip.
            band(T - 3, T + 4, p.trim);
            cairo_new_path(cr);
            cairo_move_to(cr, S * 0.1, T - 3);
            cairo_curve_to(cr, S * 0.3, T * 0.8, S * 0.6, T * 0.75, S + 2, T * 0.72);
            ink::stroke(cr, p.trim, 2.2);
            for (auto [x, y] : {std::pair{-0.4, 0.6},
                                {0.3, 0.45},
                                {-0.2, 0.2},
                                {0.5, 0.05},
                                {-0.5, -0.25},
                                {0.2, -0.45},
                                {-0.1, 0.85}})
                for (int i = 0; i < 5; ++i) {
                    // Flowers of five petals each. Negative heights fall on the skirt: with a
                    // torso of 50, -0.45 puts the centre at -22.5, which shows up in the round
                    // clipped to the skirt.
                    const double a = i * 2 * M_PI / 5;
                    ink::ellipsePath(cr, x * S * 1.6 + 2.2 * std::cos(a), y * T + 2.2 * std::sin(a), 1.7,
                                     1.7);
                    ink::flatFill(cr, p.cloth2, 0.9, false);
                }
            // The border lies just above the skirt's lower corners at -44 and spans the same
            // width, hip plus 9 on each side.
            ink::line(cr, -b.hip - 9, -43, b.hip + 9, -43, p.trim, 3);
            break;
        case Outfit::Suit:
            pelvis(p.pants);
            // Layers go from the inside out: shirt, tie, then the two lapels, which cover the
            // shirt's edges and leave a narrow opening around the tie.
            fillPoly(p.cloth2, {{-S * 0.2, T + 3}, {S * 0.62, T + 3}, {S * 0.34, T * 0.4}});
            fillPoly(p.trim, {{S * 0.26, T - 3},
                              {S * 0.42, T - 3},
                              {S * 0.44, T * 0.52},
                              {S * 0.34, T * 0.42},
                              {S * 0.24, T * 0.52}});
            fillPoly(p.cloth.lighter(0.1),
                     {{-S * 0.25, T + 3}, {S * 0.05, T + 3}, {S * 0.3, T * 0.42}, {S * 0.1, T * 0.55}});
            fillPoly(p.cloth.lighter(0.1),
                     {{S * 0.66, T + 3}, {S * 0.85, T + 3}, {S * 0.42, T * 0.42}, {S * 0.5, T * 0.6}});
            for (double y : {0.34, 0.22}) {
                ink::ellipsePath(cr, S * 0.38, T * y, 1.6, 1.6);
                ink::flatFill(cr, p.cloth.lighter(0.4), 1.0, false);
            }
            ink::line(cr, -S, T * 0.1, S, T * 0.1, O, 1.4);
            break;
        case Outfit::HeavyVest:
            pelvis(p.pants);
            skinChest();
            fillPoly(p.cloth, {{-S - 4, T + 4},
                               {S * 0.05, T + 4},
                               {S * 0.25, T * 0.55},
                               {S * 0.0, T * 0.3},
                               {-S - 4, T * 0.3}});
            // The two trim lines follow the front edge of the panel above through the same points,
            // so change both together.
            ink::line(cr, S * 0.05, T + 3, S * 0.25, T * 0.55, p.trim, 2.2);
            ink::line(cr, S * 0.25, T * 0.55, S * 0.0, T * 0.3, p.trim, 2.2);
            band(T * 0.2, T * 0.36, p.cloth2);
            cairo_new_path(cr);
            ink::roundedRectPath(cr, S * 0.25, T * 0.2, 10, T * 0.16, 2);
            // Shaded across its own 10 points instead of the torso's width, which gives the buckle
            // a highlight of its own.
            ink::shadeFill(cr, p.trim, S * 0.25, S * 0.25 + 10);
            ink::stroke(cr, O, 1.4);
            break;
        case Outfit::Wrap:
            pelvis(p.pants);
            fillPoly(p.cloth.darker(0.25),
                     {{-S * 0.6, T + 3}, {-S * 0.25, T + 3}, {S * 0.9, T * 0.38}, {S * 0.5, T * 0.34}});
            // The hanging cloth goes on before the belt, so the belt holds its upper edge at 0.3
            // of the height.
            fillPoly(p.cloth, {{-S - 6, T * 0.3}, {-S * 0.1, T * 0.3}, {-S * 0.5, -26}, {-S - 8, -22}});
            band(T * 0.27, T * 0.36, p.trim);
            knot(W * 0.5, T * 0.31, p.cloth2);
            break;
        case Outfit::MonkRobe:
            pelvis(p.pants);
            // The robe covers the trousers down to -6 without an outline, so it merges with the
            // same cloth on the chest. The sash is then laid across both.
            fillPoly(p.cloth, {{-S - 6, T * 0.3}, {S + 6, T * 0.3}, {S + 4, -6}, {-S - 4, -6}}, false);
            fillPoly(p.cloth2, {{-S - 4, T * 0.95}, {-S * 0.5, T + 4}, {S + 4, T * 0.42}, {S + 4, T * 0.22}});
            for (int i = 0; i <= 9; ++i) {
                const double t = i / 9.0;
                // Ten beads on a sagging string: the sine lowers the middle by up to 6 and leaves
                // the ends in place. With S = 20 and T = 50, the first bead is at (-11, 49) and
                // the last, larger one at (16, 24).
                const double x = -S * 0.55 + t * S * 1.35, y = T * (0.98 - 0.5 * t) - 6 * std::sin(t * M_PI);
                cairo_new_path(cr);
                ink::ellipsePath(cr, x, y, i == 9 ? 4.5 : 3.2, i == 9 ? 4.5 : 3.2);
                ink::radialFill(cr, p.trim, x, y, 3.5);
                ink::stroke(cr, O, 1.0);
            }
            band(T * 0.2, T * 0.27, p.cloth2);
            break;
        case Outfit::Armour: {
            pelvis(p.pants);
            // The plate has no outline of its own, since the torso's outline is redrawn later; the
            // highlight and the seams go on top of it.
            fillPoly(p.cloth, {{-S - 4, T * 0.3}, {S + 4, T * 0.3}, {S + 4, T + 4}, {-S - 4, T + 4}}, false);
            cairo_new_path(cr);
            cairo_move_to(cr, -S * 0.3, T * 0.95);
            cairo_curve_to(cr, S * 0.6, T * 0.9, S * 0.95, T * 0.6, S * 0.6, T * 0.38);
            ink::stroke(cr, p.cloth2.lighter(0.25), 3.0);
            for (double y : {0.42, 0.52}) ink::line(cr, -S, T * y, S + 2, T * y, O, 1.4);
            cairo_new_path(cr);
            // Here the polygon's unit is 7, so the listed points are multiples of the jewel's
            // radius.
            ink::polyPath(cr, S * 0.35, T * 0.7, 7, {{0, 1}, {0.8, 0}, {0, -1.1}, {-0.8, 0}}, false);
            ink::radialFill(cr, p.accent, S * 0.35, T * 0.7, 7);
            ink::stroke(cr, p.trim, 1.6);
            band(T * 0.22, T * 0.32, p.trim.darker(0.15));
            for (int i = -2; i <= 2; ++i) {
                cairo_new_path(cr);
                // Five hanging plates, spaced half a shoulder width apart and slightly narrower
                // than that, so a thin gap remains. With S = 20 the centres are -20, -10, 0, 10
                // and 20. Their tops end 2 below the belt's lower edge.
                ink::roundedRectPath(cr, i * S * 0.5 - S * 0.24, -24, S * 0.48, T * 0.22 + 22, 3);
                ink::shadeFill(cr, p.cloth2, i * S * 0.5 - S * 0.24, i * S * 0.5 + S * 0.24);
                ink::stroke(cr, O, 1.4);
            }
            for (double x : {-0.7, 0.0, 0.7}) {
                // The rivets sit at 0.27 of the height, the middle of the belt between 0.22 and
                // 0.32.
                ink::ellipsePath(cr, x * S, T * 0.27, 1.8, 1.8);
                ink::flatFill(cr, p.trim.lighter(0.3), 1.0, false);
            }
            ink::line(cr, -S - 4, T + 1, S + 4, T + 1, p.trim, 3.0);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Limbs

Picture PartPainter::upperArm(bool back) const {
    const auto& b = look_.body;
    const auto& p = look_.pal;
    // The shoulder end has half the arm's width as its radius and the elbow end a little less,
    // which gives the taper. The side bounds are twice that radius, to leave room for the armour's
    // shoulder plates.
    const double L = b.upperArm, r0 = b.armW / 2, r1 = b.armW * 0.42;
    const bool armour = look_.outfit == Outfit::Armour;
    return Picture::paint(
        back ? part::kUpperArmBack : part::kUpperArmFront, -2 * r0, -L - r1 - 2, 2 * r0, 2 * r0,
        [&](cairo_t* cr) {
            // Bare arms win over the outfit's colours. Fills go through tone() so that the back
            // arm can differ, while the outline colour is the same on both sides.
            const Rgb c = tone(look_.bareArms ? p.skin : (armour ? p.pants : p.cloth), back);
            cairo_new_path(cr);
            ink::limbPath(cr, L, r0, r1);
            ink::shadeFill(cr, c, -r0, r0);
            ink::stroke(cr, p.outline);
            if (look_.bareArms) {
                const Rgb sleeve = look_.outfit == Outfit::Qipao ? p.cloth : Rgb{};
                if (look_.outfit == Outfit::Qipao) {
                    cairo_new_path(cr);
                    // A short sleeve: a capsule 6 long and half a point wider than the arm, so
                    // that it covers the arm's outline at the shoulder.
                    ink::limbPath(cr, 6, r0 + 0.5, r0 + 0.5);
                    ink::shadeFill(cr, tone(sleeve, back), -r0, r0);
                    ink::stroke(cr, p.outline, 1.6);
                } else {
                    ink::line(cr, r0 * 0.2, -L * 0.25, r0 * 0.45, -L * 0.6, c.darker(0.25), 1.2);
                }
            } else {
                ink::line(cr, -r0 * 0.3, -L * 0.4, r0 * 0.5, -L * 0.55, c.darker(0.3), 1.2);
            }
            if (armour) {
                const Rgb m = tone(p.cloth2, back);
                // Counts down so that the upper plate, centred at -2, is painted last and overlaps
                // the lower one at -10.
                for (int i = 1; i >= 0; --i) {
                    cairo_new_path(cr);
                    ink::ellipsePath(cr, 0, -2 - i * 8, r0 * 1.55, r0 * 1.05);
                    ink::radialFill(cr, m, 0, -2 - i * 8, r0 * 1.5);
                    ink::stroke(cr, p.outline);
                    ink::line(cr, -r0 * 1.4, -2 - i * 8 - 2, r0 * 1.4, -2 - i * 8 - 2, tone(p.trim, back),
                              2.2);
                }
            }
        });
}

Picture PartPainter::lowerArm(bool back) const {
    const auto& b = look_.body;
    const auto& p = look_.pal;
    const double L = b.lowerArm, r0 = b.foreW / 2, r1 = b.foreW * 0.42;
    return Picture::paint(back ? part::kLowerArmBack : part::kLowerArmFront, -2 * r0, -L - r1 - 2, 2 * r0,
                          2 * r0, [&](cairo_t* cr) {
                              const bool sleeve = sleevedForearm(look_.outfit);
                              const Rgb c = tone(sleeve ? p.cloth : p.skin, back);
                              // Armour replaces the sleeve colour with the plate colour. For the
                              // other outfits the base is cloth or skin, as chosen above.
                              const Rgb base = look_.outfit == Outfit::Armour ? tone(p.cloth2, back) : c;
                              cairo_new_path(cr);
                              ink::limbPath(cr, L, r0, r1);
                              ink::shadeFill(cr, base, -r0, r0);
                              ink::stroke(cr, p.outline);
                              // Paints a band between two heights, clipped to the forearm so that
                              // it follows the taper. The rectangle is 2 points wider on each
                              // side, which keeps its vertical edges outside the clip; what shows
                              // is the border across the arm.
                              auto cuff = [&](const Rgb& col, double y0, double y1) {
                                  cairo_save(cr);
                                  cairo_new_path(cr);
                                  ink::limbPath(cr, L, r0, r1);
                                  cairo_clip(cr);
                                  cairo_new_path(cr);
                                  cairo_rectangle(cr, -r0 - 2, y0, 2 * r0 + 4, y1 - y0);
                                  ink::shadeFill(cr, tone(col, back), -r0, r0);
                                  ink::stroke(cr, p.outline, 1.4);
                                  cairo_restore(cr);
                              };
                              switch (look_.outfit) {
                                  case Outfit::Ninja:
                                      // From past the wrist up to 0.55 of the forearm. With a
                                      // length of 20 that is -24 to -11, and the slanted lines
                                      // over it look like wound cloth.
                                      cuff(p.cloth2, -L - 4, -L * 0.55);
                                      for (double y : {0.65, 0.78, 0.9})
                                          ink::line(cr, -r0, -L * y, r0, -L * y + 3, tone(p.cloth, back),
                                                    1.2);
                                      break;
                                  case Outfit::Peasant:
                                  case Outfit::Tunic:
                                  case Outfit::Wrap:
                                      cuff(p.cloth2.lighter(0.2), -L - 4, -L * 0.7);
                                      break;
                                  case Outfit::Jumpsuit:
                                      cuff(p.trim, -L - 4, -L * 0.8);
                                      break;
                                  case Outfit::Suit:
                                      cuff(p.cloth2, -L - 4, -L * 0.86);
                                      break;
                                  case Outfit::OpenRobe:
                                      // Unlike the wrist cuffs, this covers the elbow end: a short
                                      // piece of sleeve on a skin-coloured forearm, ending a
                                      // quarter of the way down.
                                      cuff(p.cloth, -L * 0.25, 4);
                                      break;
                                  case Outfit::TankTop:
                                      cuff(p.trim, -L - 4, -L * 0.8);
                                      break;
                                  case Outfit::Vest:
                                  case Outfit::HeavyVest:
                                      cuff(look_.outfit == Outfit::Vest ? p.cloth : p.trim, -L - 4, -L * 0.6);
                                      break;
                                  case Outfit::Qipao:
                                      cuff(p.trim, -L - 4, -L * 0.88);
                                      break;
                                  case Outfit::MonkRobe:
                                      // A wide sleeve end from the elbow to 0.6 of the length, a
                                      // shade darker than the cloth below it.
                                      cuff(p.cloth.darker(0.15), -L * 0.6, 4);
                                      break;
                                  case Outfit::Armour:
                                      for (double y : {0.35, 0.6})
                                          ink::line(cr, -r0, -L * y, r0, -L * y, p.outline, 1.4);
                                      for (double y : {0.3, 0.55}) {
                                          cairo_new_path(cr);
                                          // Spikes on the arm's back edge. The path is left open:
                                          // the fill closes it by itself, while the stroke draws
                                          // just the two outer sides and leaves no line between
                                          // spike and arm.
                                          cairo_move_to(cr, -r0 + 1, -L * y);
                                          cairo_line_to(cr, -r0 - 6, -L * y - 3);
                                          cairo_line_to(cr, -r0 + 1, -L * y - 6);
                                          ink::flatFill(cr, tone(p.trim, back));
                                          ink::stroke(cr, p.outline, 1.2);
                                      }
                                      break;
                              }
                          });
}

Picture PartPainter::hand(bool back) const {
    const auto& b = look_.body;
    const auto& p = look_.pal;
    const double hw = b.foreW * 0.6, hl = b.hand * 1.12;
    return Picture::paint(
        back ? part::kHandBack : part::kHandFront, -hw - 6, -hl - 4, hw + 6, 4, [&](cairo_t* cr) {
            const bool metal = look_.outfit == Outfit::Armour;
            const bool glove = look_.outfit == Outfit::Ninja;
            const Rgb c = tone(metal ? p.cloth2 : glove ? p.cloth2 : p.skin, back);
            // The palm reaches 2 above the wrist joint, so no gap opens when the wrist bends. The
            // thumb is a second shape on the front side, joined to it under one outline.
            ink::outlinedUnion(cr, p.outline,
                               {[&] { ink::roundedRectPath(cr, -hw, -hl, 2 * hw, hl + 2, hw * 0.6); },
                                [&] { ink::ellipsePath(cr, hw * 0.85, -hl * 0.35, hw * 0.38, hl * 0.28); }},
                               [&] { ink::radialFill(cr, c, 0, -hl * 0.4, hl, false); });
            ink::line(cr, -hw * 0.5, -hl * 0.55, hw * 0.3, -hl * 0.55, c.darker(0.35), 1.1);
            ink::line(cr, -hw * 0.5, -hl * 0.8, hw * 0.3, -hl * 0.8, c.darker(0.35), 1.1);
        });
}

Picture PartPainter::thigh(bool back) const {
    const auto& b = look_.body;
    const auto& p = look_.pal;
    // The knee end's radius is 0.58 of the shin's width, more than the 0.5 used at the top of the
    // shin, so the two stay overlapped while the knee bends.
    const double L = b.thigh, r0 = b.thighW / 2, r1 = b.shinW * 0.58;
    return Picture::paint(back ? part::kThighBack : part::kThighFront, -2 * r0, -L - r1 - 2, 2 * r0, 2 * r0,
                          [&](cairo_t* cr) {
                              const Rgb c = tone(p.pants, back);
                              cairo_new_path(cr);
                              ink::limbPath(cr, L, r0, r1);
                              ink::shadeFill(cr, c, -r0, r0);
                              ink::stroke(cr, p.outline);
                              ink::line(cr, r0 * 0.1, -L * 0.3, r0 * 0.55, -L * 0.55, c.darker(0.3), 1.2);
                              if (look_.outfit == Outfit::Armour) {
                                  cairo_new_path(cr);
                                  // The thigh plate starts 0.15 of the length below the hip and is
                                  // set slightly forward: from -0.9 to 1.0 of the radius.
                                  ink::roundedRectPath(cr, -r0 * 0.9, -L * 0.7, r0 * 1.9, L * 0.55, 4);
                                  ink::shadeFill(cr, tone(p.cloth2, back), -r0, r0);
                                  ink::stroke(cr, p.outline, 1.6);
                              }
                          });
}

Picture PartPainter::shin(bool back) const {
    const auto& b = look_.body;
    const auto& p = look_.pal;
    const double L = b.shin, r0 = b.shinW / 2, r1 = b.shinW * 0.4;
    return Picture::paint(
        back ? part::kShinBack : part::kShinFront, -2 * r0, -L - r1 - 2, 2 * r0, 2 * r0, [&](cairo_t* cr) {
            const Rgb c = tone(p.pants, back);
            cairo_new_path(cr);
            ink::limbPath(cr, L, r0, r1);
            ink::shadeFill(cr, c, -r0, r0);
            ink::stroke(cr, p.outline);
            Rgb wrap{};
            bool wrapped = true;
            switch (look_.outfit) {
                case Outfit::Ninja:
                    wrap = p.cloth2;
                    break;
                case Outfit::Peasant:
                case Outfit::MonkRobe:
                    wrap = Rgb::hex(0xe8dcc0);
                    break;
                case Outfit::HeavyVest:
                case Outfit::Tunic:
                    wrap = p.cloth2.darker(0.2);
                    break;
                case Outfit::Armour:
                    wrap = p.cloth2;
                    break;
                default:
                    wrapped = false;
            }
            // A plain trouser leg is complete at this point; everything after this line belongs to
            // leg wraps or armour.
            if (!wrapped) return;
            cairo_save(cr);
            cairo_new_path(cr);
            ink::limbPath(cr, L, r0, r1);
            cairo_clip(cr);
            // Armour covers the shin from just below the knee, while cloth wraps begin 0.45 of the
            // way down.
            const double top = look_.outfit == Outfit::Armour ? -2.0 : -L * 0.45;
            cairo_new_path(cr);
            // Reaches from the rounded ankle end up to `top`. With a length of 40 and an ankle
            // radius of 5, top is -18, so the rectangle starts at -45 and is 27 high.
            cairo_rectangle(cr, -r0 - 2, -L - r1, 2 * r0 + 4, L + r1 + top);
            ink::shadeFill(cr, tone(wrap, back), -r0, r0, false);
            // Slanted lines every 6 points show the turns of the cloth. With top at -18 and a
            // length of 40, they start at -22, -28 and -34.
            if (look_.outfit != Outfit::Armour)
                for (double y = top - 4; y > -L; y -= 6)
                    ink::line(cr, -r0 - 1, y, r0 + 1, y - 4, tone(wrap, back).darker(0.35), 1.1);
            cairo_restore(cr);
            // Drawn after the clip is lifted: the wrap's upper border first, then the leg's
            // outline again, because the wrap has covered its inner half.
            ink::line(cr, -r0, top, r0, top, p.outline, 1.5);
            cairo_new_path(cr);
            ink::limbPath(cr, L, r0, r1);
            ink::stroke(cr, p.outline);
            if (look_.outfit == Outfit::Armour) {
                // The knee plate comes last and bulges forward over both the outline and the upper
                // end of the shin plate.
                cairo_new_path(cr);
                ink::ellipsePath(cr, r0 * 0.3, -1, r0 * 1.05, r0 * 0.9);
                ink::radialFill(cr, tone(p.cloth2, back), 0, 0, r0);
                ink::stroke(cr, p.outline);
            }
        });
}

Picture PartPainter::foot(bool back) const {
    const auto& b = look_.body;
    const auto& p = look_.pal;
    // The joint is the ankle and the sole lies at -A, the same ankle height the rig adds to a foot
    // target. A foot at angle 0 on a target of height 0 therefore stands on the floor.
    const double A = b.ankle, F = b.foot;
    return Picture::paint(back ? part::kFootBack : part::kFootFront, -12, -A - 4, F + 4, 8, [&](cairo_t* cr) {
        const Rgb c = tone(p.shoes, back);
        cairo_new_path(cr);
        // Starts at the back of the ankle, follows the instep to the toe, returns along the flat
        // sole and rounds the heel. The top lies 3 above the joint, so it overlaps the shin.
        cairo_move_to(cr, -b.shinW * 0.42, 3);
        cairo_line_to(cr, b.shinW * 0.42, 3);
        cairo_curve_to(cr, F * 0.3, -A * 0.15, F * 0.7, -A * 0.15, F - 6, -A * 0.45);
        cairo_curve_to(cr, F - 2, -A * 0.55, F - 1, -A + 2, F - 3, -A);
        cairo_line_to(cr, -8, -A);
        cairo_curve_to(cr, -10, -A + 2, -9, -A * 0.3, -b.shinW * 0.42, 3);
        cairo_close_path(cr);
        // Shaded by height, since the foot is long in x: the instep is light and the sole dark.
        ink::shadeFillY(cr, c, -A, 3);
        ink::stroke(cr, p.outline);
        ink::line(cr, -8, -A + 2.5, F - 3, -A + 2.5, c.darker(0.5), 1.4);
        if (look_.outfit == Outfit::Armour) {
            cairo_new_path(cr);
            cairo_move_to(cr, F * 0.45, -A * 0.2);
            cairo_curve_to(cr, F * 0.7, -A * 0.25, F - 2, -A * 0.5, F - 2, -A + 2);
            ink::stroke(cr, tone(p.trim, back), 2.2);
        }
    });
}

// ---------------------------------------------------------------------------------------------------------
// Weapons: grip at the origin, pointing along +x

Picture PartPainter::weaponStowed() const {
    // Only the fan has a folded form. Others return an empty picture, which paintAll() skips, and
    // the rig asks for this part only when the weapon is the fan.
    if (look_.weapon != Weapon::Fan) return {};
    const auto& p = look_.pal;
    return Picture::paint(part::kWeaponStowed, -8, -8, 56, 8, [&](cairo_t* cr) {
        cairo_new_path(cr);
        // The folded fan widens from 5 at the grip to 11 near the tip, and the lines across it get
        // longer in the same direction.
        cairo_move_to(cr, -2, -2.5);
        cairo_line_to(cr, 50, -5.5);
        cairo_curve_to(cr, 54, -5, 54, 5, 50, 5.5);
        cairo_line_to(cr, -2, 2.5);
        cairo_close_path(cr);
        ink::shadeFillY(cr, p.cloth, -5.5, 5.5);
        ink::stroke(cr, p.outline, 1.8);
        for (double x : {10.0, 22.0, 34.0, 46.0})
            ink::line(cr, x, -3.5 - x * 0.04, x, 3.5 + x * 0.04, p.trim, 1.2);
        // The pivot is at the origin, as in the open picture, so swapping the two keeps the fan in
        // the hand.
        ink::ellipsePath(cr, 0, 0, 2.6, 2.6);
        ink::flatFill(cr, p.trim, 1.0, false);
    });
}

Picture PartPainter::weapon() const {
    const auto& p = look_.pal;
    const Rgb O = p.outline;
    const Rgb wood = Rgb::hex(0x7a4a22);
    switch (look_.weapon) {
        // The empty picture matches the rig, which gives an unarmed fighter's weapon bone no
        // picture and hides it.
        case Weapon::None:
            return {};
        case Weapon::Katana:
            return Picture::paint(part::kWeapon, -20, -10, 106, 14, [&](cairo_t* cr) {
                cairo_new_path(cr);
                // The blade is painted first and begins at x = 9, where the guard is later set
                // over the join with the grip.
                cairo_move_to(cr, 9, 2.6);
                cairo_curve_to(cr, 40, 3.5, 75, 6, 102, 9);
                cairo_curve_to(cr, 98, 4, 96, 3, 92, 1.6);
                cairo_curve_to(cr, 65, -0.8, 40, -2.2, 9, -2.4);
                cairo_close_path(cr);
                ink::shadeFillY(cr, p.metal, -3, 6);
                ink::stroke(cr, O, 1.8);
                ink::line(cr, 12, 1.2, 90, 4.6, p.metal.lighter(0.6), 1.0);
                cairo_new_path(cr);
                ink::roundedRectPath(cr, -16, -2.8, 24, 5.6, 2.5);
                ink::flatFill(cr, p.cloth2.darker(0.3));
                ink::stroke(cr, O, 1.6);
                // Five slanted wraps, at -13, -8.5, -4, 0.5 and 5; the guard comes after them and
                // covers the front end of the grip.
                for (double x = -13; x < 6; x += 4.5) ink::line(cr, x, -2.5, x + 2.5, 2.5, p.trim, 1.3);
                cairo_new_path(cr);
                ink::ellipsePath(cr, 9, 0, 2.4, 6.5);
                ink::flatFill(cr, Rgb::hex(0xc8a040));
                ink::stroke(cr, O, 1.4);
            });
        case Weapon::GreatSword:
            return Picture::paint(part::kWeapon, -24, -20, 160, 20, [&](cairo_t* cr) {
                cairo_new_path(cr);
                // The blade's edges run almost parallel to x = 138 and then meet in a short point
                // at 156, inside the picture's right bound of 160.
                cairo_move_to(cr, 14, 9);
                cairo_line_to(cr, 138, 8);
                cairo_line_to(cr, 156, 0);
                cairo_line_to(cr, 138, -8);
                cairo_line_to(cr, 14, -9);
                cairo_close_path(cr);
                ink::shadeFillY(cr, p.metal, -9, 9);
                ink::stroke(cr, O);
                ink::line(cr, 20, 0, 132, 0, p.metal.darker(0.35), 2.2);
                ink::line(cr, 20, 5.5, 134, 5, p.metal.lighter(0.6), 1.0);
                cairo_new_path(cr);
                ink::roundedRectPath(cr, -20, -3.5, 32, 7, 3);
                ink::flatFill(cr, p.cloth.darker(0.3));
                ink::stroke(cr, O, 1.6);
                // Painted before the crossguard, which starts at x = 10 and covers the end of the
                // last wrap.
                for (double x = -16; x < 10; x += 5) ink::line(cr, x, -3, x + 3, 3, p.cloth2, 1.4);
                cairo_new_path(cr);
                ink::roundedRectPath(cr, 10, -15, 6, 30, 2.5);
                ink::shadeFill(cr, p.trim, 10, 16);
                ink::stroke(cr, O, 1.8);
                cairo_new_path(cr);
                ink::ellipsePath(cr, -21, 0, 4.5, 4.5);
                ink::radialFill(cr, p.trim, -21, 0, 4.5);
                ink::stroke(cr, O, 1.6);
            });
        case Weapon::Gourd:
            return Picture::paint(part::kWeapon, -8, -26, 58, 26, [&](cairo_t* cr) {
                const Rgb g = p.metal;
                // Two bulbs and a neck under one outline. The gradient's centre is fixed for all
                // three, so the light runs across the whole gourd instead of restarting on each
                // part.
                ink::outlinedUnion(cr, O,
                                   {[&] { ink::ellipsePath(cr, 14, 0, 8, 7.5); },
                                    [&] { ink::ellipsePath(cr, 34, 0, 15, 14); },
                                    [&] { ink::roundedRectPath(cr, 2, -3.5, 12, 7, 2); }},
                                   [&] { ink::radialFill(cr, g, 28, 2, 18, false); });
                // The cord sits at x = 21.5, in the waist where the small bulb ends at 22 and the
                // large one begins at 19. Its loose end starts from the same place.
                ink::line(cr, 21.5, -6, 21.5, 6, Rgb::hex(0xc02020), 3.0);
                cairo_new_path(cr);
                ink::roundedRectPath(cr, -3, -3, 6, 6, 1.5);
                ink::flatFill(cr, wood);
                ink::stroke(cr, O, 1.4);
                cairo_new_path(cr);
                cairo_move_to(cr, 21.5, -4);
                cairo_curve_to(cr, 24, -14, 30, -20, 28, -24);
                ink::stroke(cr, Rgb::hex(0xc02020), 2.0);
                ink::ellipsePath(cr, 38, 6, 5, 3);
                ink::flatFill(cr, {1, 1, 1}, 0.35, false);
            });
        case Weapon::Nunchaku:
            return Picture::paint(part::kWeapon, -12, -48, 74, 10, [&](cairo_t* cr) {
                // Draws a stick between two points by moving the origin to the first and turning
                // the axes. Shading and end rings can then be written for a stick hanging straight
                // down.
                auto stick = [&](double x0, double y0, double x1, double y1) {
                    cairo_save(cr);
                    cairo_translate(cr, x0, y0);
                    // The extra quarter turn makes the local downward direction point at the
                    // second end. For a level stick the line's angle is 0, the axes turn by 90
                    // degrees, and down becomes +x.
                    cairo_rotate(cr, std::atan2(y1 - y0, x1 - x0) + M_PI / 2);
                    const double len = std::hypot(x1 - x0, y1 - y0);
                    cairo_new_path(cr);
                    ink::roundedRectPath(cr, -3.4, -len, 6.8, len, 3.2);
                    ink::shadeFill(cr, p.metal, -3.4, 3.4);
                    ink::stroke(cr, O, 1.8);
                    ink::line(cr, -3, -len + 4, 3, -len + 4, p.trim, 1.6);
                    ink::line(cr, -3, -4, 3, -4, p.trim, 1.6);
                    cairo_restore(cr);
                };
                stick(-8, 0, 30, 0);
                for (int i = 0; i < 4; ++i) {
                    // Samples the middle of each of four equal steps, 0.125 to 0.875, so no link
                    // lands on a stick's end. The sine bows the chain by up to 3 between (31, 0)
                    // and (43, -12), where the second stick begins.
                    const double t = (i + 0.5) / 4.0;
                    ink::ellipsePath(cr, 31 + t * 12, -t * 12 + std::sin(t * M_PI) * 3, 2.4, 1.6);
                    ink::stroke(cr, Rgb::hex(0x9aa4ae), 1.4);
                }
                stick(43, -12, 66, -42);
            });
        case Weapon::Sickle:
            return Picture::paint(part::kWeapon, -14, -8, 62, 56, [&](cairo_t* cr) {
                cairo_new_path(cr);
                ink::roundedRectPath(cr, -11, -3, 48, 6, 2.5);
                ink::shadeFillY(cr, wood, -3, 3);
                ink::stroke(cr, O, 1.7);
                ink::line(cr, -9, 0, -2, 0, p.trim, 5);
                cairo_new_path(cr);
                // The blade overlaps the handle's front end, so the handle must be painted first.
                // The collar comes last and covers the place where the two meet.
                cairo_move_to(cr, 30, 1);
                cairo_curve_to(cr, 56, 8, 60, 38, 26, 52);
                cairo_curve_to(cr, 44, 34, 42, 16, 26, 8);
                cairo_close_path(cr);
                // Shaded from the inner curve to the outer one, because the blade is tall rather
                // than long.
                ink::shadeFill(cr, p.metal, 26, 56);
                ink::stroke(cr, O, 1.7);
                ink::line(cr, 40, 10, 46, 30, p.metal.lighter(0.6), 1.2);
                cairo_new_path(cr);
                ink::roundedRectPath(cr, 30, -4.5, 9, 9, 2);
                ink::flatFill(cr, p.metal.darker(0.3));
                ink::stroke(cr, O, 1.4);
            });
        case Weapon::Fan:
            return Picture::paint(part::kWeapon, -8, -56, 60, 56, [&](cairo_t* cr) {
                // The opening is 1.05 radians to each side of forward, about 60 degrees, with the
                // pivot at the origin.
                const double R = 50, a0 = -1.05, a1 = 1.05;
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, R, a0, a1);
                // Goes back along the inner radius in the opposite direction. A plain cairo_arc
                // would run the long way round and fill the area behind the hand.
                cairo_arc_negative(cr, 0, 0, 12, a1, a0);
                cairo_close_path(cr);
                // This gradient follows the radius, so it cannot use the shared shading. The paper
                // keeps nearly one tone up to 0.7 and then turns to the cloth colour at the rim.
                cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 10, 0, 0, R);
                cairo_pattern_add_color_stop_rgb(g, 0, p.metal.r, p.metal.g, p.metal.b);
                cairo_pattern_add_color_stop_rgb(g, 0.7, p.metal.r, p.metal.g * 0.92, p.metal.b * 0.95);
                cairo_pattern_add_color_stop_rgb(g, 1, p.cloth.r, p.cloth.g, p.cloth.b);
                cairo_set_source(cr, g);
                cairo_fill_preserve(cr);
                cairo_pattern_destroy(g);
                ink::stroke(cr, O, 1.8);
                for (int i = 0; i <= 10; ++i) {
                    // Eleven ribs, both edges included, 0.21 radians apart; i = 5 points straight
                    // ahead. They stop 1 short of the rim so that its outline stays unbroken.
                    const double a = a0 + (a1 - a0) * i / 10.0;
                    ink::line(cr, 12 * std::cos(a), 12 * std::sin(a), (R - 1) * std::cos(a),
                              (R - 1) * std::sin(a), Rgb::hex(0x6a2a1a), 1.0);
                }
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, R - 5, a0, a1);
                ink::stroke(cr, p.trim, 2.0);
                for (double a : {-0.5, 0.0, 0.5}) {
                    ink::ellipsePath(cr, 33 * std::cos(a), 33 * std::sin(a), 4.5, 4.5);
                    ink::flatFill(cr, p.cloth, 0.9, false);
                }
                cairo_new_path(cr);
                // A solid wedge from the pivot to radius 14 at the fan's edges closes the hole
                // that the ring shape leaves near the hand; the pin is set on top.
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, 14 * std::cos(a0), 14 * std::sin(a0));
                cairo_line_to(cr, 14 * std::cos(a1), 14 * std::sin(a1));
                cairo_close_path(cr);
                ink::flatFill(cr, Rgb::hex(0x4a2012));
                ink::stroke(cr, O, 1.6);
                ink::ellipsePath(cr, 0, 0, 2.6, 2.6);
                ink::flatFill(cr, p.trim, 1.0, false);
            });
        case Weapon::Broadsword:
            return Picture::paint(part::kWeapon, -30, -14, 104, 18, [&](cairo_t* cr) {
                cairo_new_path(cr);
                cairo_move_to(cr, 11, 4.5);
                // The back of the blade rises to 12 near the tip while the cutting edge swells to
                // about -11, so the sword is broadest towards its end.
                cairo_curve_to(cr, 40, 5, 70, 8, 96, 12);
                cairo_line_to(cr, 100, 4);
                cairo_curve_to(cr, 92, -6, 80, -11, 60, -11);
                cairo_curve_to(cr, 40, -10, 22, -6, 11, -5);
                cairo_close_path(cr);
                ink::shadeFillY(cr, p.metal, -11, 12);
                ink::stroke(cr, O);
                ink::line(cr, 14, 2.5, 92, 8.5, p.metal.darker(0.3), 1.4);
                ink::line(cr, 20, -5, 80, -9, p.metal.lighter(0.6), 1.0);
                cairo_new_path(cr);
                ink::roundedRectPath(cr, -16, -3, 24, 6, 2.5);
                ink::flatFill(cr, wood.darker(0.2));
                ink::stroke(cr, O, 1.6);
                cairo_new_path(cr);
                // The guard is painted over both the blade's root at 11 and the front end of the
                // grip at 8.
                ink::ellipsePath(cr, 10, 0, 3, 8);
                ink::radialFill(cr, p.trim, 10, 0, 8);
                ink::stroke(cr, O, 1.5);
                cairo_new_path(cr);
                // Stroked without a fill, so the ring stays open in the middle. The red cloth is
                // attached at its far side.
                cairo_arc(cr, -20, 0, 4.5, 0, 2 * M_PI);
                ink::stroke(cr, p.trim, 2.2);
                cairo_new_path(cr);
                ink::polyPath(cr, -24, -2, 1, {{0, 0}, {-6, -10}, {-2, -12}, {3, -4}});
                ink::flatFill(cr, Rgb::hex(0xd02020));
                ink::stroke(cr, O, 1.2);
            });
        case Weapon::Staff:
            return Picture::paint(part::kWeapon, -104, -8, 104, 8, [&](cairo_t* cr) {
                cairo_new_path(cr);
                // The grip is at the staff's middle: 100 points reach ahead of the hand and 100
                // behind, hence the symmetric bounds.
                ink::roundedRectPath(cr, -100, -3.8, 200, 7.6, 3.5);
                ink::shadeFillY(cr, p.metal, -4, 4);
                ink::stroke(cr, O, 1.8);
                // Each value is a band's left edge, and a band is 7 wide. The two pairs mark the
                // ends, and the one at -4 lies under the hand.
                for (double x : {-96.0, -86.0, -4.0, 78.0, 88.0}) {
                    cairo_new_path(cr);
                    cairo_rectangle(cr, x, -4.2, 7, 8.4);
                    ink::shadeFillY(cr, Rgb::hex(0xe0b030), -4, 4);
                    ink::stroke(cr, O, 1.3);
                }
            });
        case Weapon::Hammer:
            return Picture::paint(part::kWeapon, -30, -40, 160, 40, [&](cairo_t* cr) {
                cairo_new_path(cr);
                ink::roundedRectPath(cr, -26, -5, 136, 10, 4);
                ink::shadeFillY(cr, Rgb::hex(0x3a3036), -5, 5);
                ink::stroke(cr, O);
                for (double x : {-20.0, -10.0, 0.0}) ink::line(cr, x, -4.5, x + 4, 4.5, p.trim, 1.6);
                cairo_new_path(cr);
                // The head covers the shaft's last 6 points, from 104 to 110, so no gap shows
                // between them.
                ink::roundedRectPath(cr, 104, -32, 40, 64, 6);
                ink::shadeFill(cr, p.metal, 104, 144);
                ink::stroke(cr, O);
                for (double y : {-22.0, 22.0}) {
                    cairo_new_path(cr);
                    // The bands are 44 wide on a head of 40 and stick out 2 on each side, which
                    // makes them look wrapped around it.
                    cairo_rectangle(cr, 102, y - 3.5, 44, 7);
                    ink::shadeFillY(cr, p.trim, y - 3.5, y + 3.5);
                    ink::stroke(cr, O, 1.5);
                }
                cairo_new_path(cr);
                // The striking point joins the head's front face at 144 and fits between the
                // bands, which begin 18.5 from the middle.
                cairo_move_to(cr, 144, -12);
                cairo_line_to(cr, 158, 0);
                cairo_line_to(cr, 144, 12);
                cairo_close_path(cr);
                ink::shadeFill(cr, p.metal.lighter(0.2), 144, 158);
                ink::stroke(cr, O, 1.8);
                cairo_new_path(cr);
                ink::polyPath(cr, 124, 0, 7, {{0, 1}, {0.8, 0}, {0, -1}, {-0.8, 0}}, false);
                ink::radialFill(cr, p.accent, 124, 0, 7);
                ink::stroke(cr, O, 1.4);
            });
    }
    // Reached when the value matches no case above; the caller then treats it like having no
    // weapon.
    return {};
}

}  // namespace heroes
