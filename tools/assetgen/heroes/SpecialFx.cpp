// Thirteen specials, each its own shape, colour and motion, and each showing what it does to the one it
// catches: wind and fire that blow away, fissures, quakes and blows that knock down, frost that freezes,
// chains that bind. Every effect leaves the fighter in frame 4 and is past the far edge of the stage by
// frame 10; a wake along its whole path and bursts where it passes show it catching whoever stands there.
#include "tools/assetgen/heroes/SpecialFx.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "tools/assetgen/heroes/AtlasPacker.h"
#include "tools/assetgen/heroes/Ink.h"
#include "tools/assetgen/heroes/SkeletonWriter.h"

namespace heroes {

namespace {

using Json = nlohmann::ordered_json;

// Shapes of the part that flies. styleOf() gives each one to a single special, and paintHead()
// needs a case for each, since a value without one ends as an empty picture.
enum class Head {
    Crescent,
    Rocks,
    Mist,
    Mound,
    Comet,
    FrostRing,
    Sickle,
    Tornado,
    Cuff,
    Flame,
    Wave,
    Palm,
    Pillar
};
// Looks of the trail, shared between specials: bonesAndAnimation() stretches the same picture over
// the path whichever is chosen.
enum class Wake { Streak, Crack, Frost, Chain };
// Looks of the marks left along the path. Besides the picture, the choice steers the motion in
// bonesAndAnimation(): some turn, some rise, and Links are laid end to end at full size.
enum class Burst { Spiral, Spikes, Puff, Star, Slash, Tongue, Splash, Links, Ring };

// All that distinguishes one special from another, apart from the size factor for id 12. The
// pictures and the timeline are both derived from it, so a new special needs an entry in styleOf()
// and, for a new look, a painter case.
struct Style {
    Head head;
    Wake wake;
    Burst burst;
    Rgb main, light;
    // Multiplied by the size factor before use.
    double height;  // of the path above the floor (points)
    // Whole turns bring the head back to its starting angle: 1080 is three turns
    // counter-clockwise, -1440 four turns clockwise.
    double spin;    // the head's turn over its flight (degrees, counter-clockwise)
    // Capped at one frame before the end of the animation. The wake starts fading 8 frames
    // earlier, and that moment must come after kArrive or its keys would be out of order.
    double linger;  // frame at which the wake and bursts have faded
    // Also makes the head grow from 0.7 to full size in flight and puts the wake at a fixed 2
    // points above the floor.
    bool grounded;  // head and bursts stand on the floor
};

Style styleOf(int id) {
    const auto h = Rgb::hex;
    // An id outside 0..11 lands in the default, so an unknown fighter gets the same style as id
    // 12.
    switch (id) {
        case 0:  // a crescent of violet wind: blown away
            return {Head::Crescent, Wake::Streak, Burst::Spiral, h(0x9040ff), h(0xe0c8ff), 120, 0, 30, false};
        case 1:  // a fissure of fire through the floor: knocked down
            return {Head::Rocks, Wake::Crack, Burst::Spikes, h(0xff8a20), h(0xffe0a0), 0, 0, 32, true};
        case 2:  // a spray of freezing wine along the ground: frozen
            return {Head::Mist, Wake::Frost, Burst::Spikes, h(0x8fdcff), h(0xf0fbff), 0, 0, 38, true};
        case 3:  // the floor heaves in a rolling ridge: knocked down
            return {Head::Mound, Wake::Crack, Burst::Puff, h(0xb8905a), h(0xf0dcb0), 0, 0, 30, true};
        case 4:  // a golden comet at head height: blown away
            return {Head::Comet, Wake::Streak, Burst::Star, h(0xffc820), h(0xfff6c0), 150, 0, 28, false};
        case 5:  // a spinning ring of frost: frozen
            return {
                Head::FrostRing, Wake::Streak, Burst::Spikes, h(0x60c8ff), h(0xe8f8ff), 110, 1080, 38, false};
        case 6:  // the sickle itself, whirling out and back: knocked down
            return {Head::Sickle, Wake::Streak, Burst::Slash, h(0xc8d0d8), h(0xffffff), 90, -1440, 30, false};
        case 7:  // a gale of pink petals: blown away
            return {Head::Tornado, Wake::Streak, Burst::Spiral, h(0xff6ab0), h(0xffe0f0), 0, 0, 32, true};
        case 8:  // golden chains with a cuff: bound
            return {Head::Cuff, Wake::Chain, Burst::Links, h(0xe0c050), h(0xfff0b0), 125, 0, 38, false};
        case 9:  // a running wall of flame: knocked down
            return {Head::Flame, Wake::Crack, Burst::Tongue, h(0xff5a1a), h(0xffd040), 0, 0, 30, true};
        case 10:  // a breaking wave: knocked down
            return {Head::Wave, Wake::Frost, Burst::Splash, h(0x30c0b8), h(0xd8fff8), 0, 0, 30, true};
        case 11:  // a giant golden palm: knocked down
            return {Head::Palm, Wake::Streak, Burst::Ring, h(0xffb040), h(0xfff0c0), 120, 0, 30, false};
        default:  // the boss's quake: red pillars burst from the floor
            return {Head::Pillar, Wake::Crack, Burst::Spikes, h(0xe82020), h(0xffb0a0), 0, 0, 34, true};
    }
}

// Fills the current path from colour a at the first point to colour b at the second; beyond these
// points the end colours continue. The path is kept so that the caller can outline it, and a
// caller that does not must clear it before starting the next shape.
void fillGradient(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& a, double aa,
                  const Rgb& b, double ba) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, aa);
    cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, ba);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Releases this function's reference; the context keeps its own while the pattern is its
    // source.
    cairo_pattern_destroy(g);
}

// Discards any path under construction and leaves none behind, so it has to be called before a
// shape is begun or after it is finished. The colour fades to nothing exactly at the radius, so
// the disc shows no edge.
void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double alpha) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A spike (shard, rock or pillar) standing on the floor at x.
void spike(cairo_t* cr, double x, double w, double h, double tilt, const Rgb& c, const Rgb& light) {
    // Five points with uneven shoulders keep it from looking like a plain triangle. With x = 0, w
    // = 22, h = 92 and no tilt the base runs from -11 to 11, the shoulders sit at (-6.6, 64.4) and
    // (7.7, 55.2), and the tip at (0, 92). The tilt moves the tip fully and the shoulders by about
    // half, while the base stays put.
    cairo_new_path(cr);
    cairo_move_to(cr, x - w / 2, 0);
    cairo_line_to(cr, x - w * 0.3 + tilt * 0.4, h * 0.7);
    cairo_line_to(cr, x + tilt, h);
    cairo_line_to(cr, x + w * 0.35 + tilt * 0.5, h * 0.6);
    cairo_line_to(cr, x + w / 2, 0);
    cairo_close_path(cr);
    // Runs from the upper left to the lower right, so the light colour lies on the tip and the
    // left flank.
    fillGradient(cr, x - w / 2, h, x + w / 2, 0, light, 0.95, c, 0.95);
    ink::stroke(cr, c.darker(0.55), 1.8);
}

// Draws the head in its own space, with y up and flight toward +x. Shapes for the floor stand on y
// = 0 and leave a little room below for the outline; the others lie around the origin, about which
// they also spin.
Picture paintHead(const Style& st) {
    const Rgb c = st.main, l = st.light, d = st.main.darker(0.55);
    switch (st.head) {
        case Head::Crescent:
            return Picture::paint("head", -40, -70, 30, 70, [&](cairo_t* cr) {
                glow(cr, 0, 0, 60, c, 0.45);
                cairo_new_path(cr);
                cairo_arc(cr, -30, 0, 66, -1.1, 1.1);
                // The inner arc is drawn backward from the end of the outer one, so the two
                // enclose a crescent instead of crossing each other.
                cairo_arc_negative(cr, -44, 0, 60, 1.0, -1.0);
                cairo_close_path(cr);
                fillGradient(cr, 0, -60, 0, 60, c, 0.9, l, 1.0);
                ink::stroke(cr, d, 2.0);
            });
        case Head::Rocks:
            return Picture::paint("head", -50, -4, 50, 90, [&](cairo_t* cr) {
                glow(cr, 0, 10, 50, c, 0.8);
                const Rgb rock = Rgb::hex(0x6a5a4a);
                spike(cr, -24, 26, 52, -8, rock, rock.lighter(0.35));
                spike(cr, 20, 28, 60, 8, rock, rock.lighter(0.35));
                // The tallest rock comes last and so stands in front of the two beside it.
                spike(cr, 0, 30, 84, 2, rock, rock.lighter(0.4));
                glow(cr, 0, 4, 30, l, 0.9);
            });
        case Head::Mist:
            return Picture::paint("head", -60, -4, 50, 80, [&](cairo_t* cr) {
                for (auto [x, y, r] : {std::tuple{-30.0, 24.0, 26.0},
                                       {0.0, 34.0, 34.0},
                                       {26.0, 22.0, 24.0},
                                       {-8.0, 56.0, 20.0}}) {
                    cairo_new_path(cr);
                    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
                    fillGradient(cr, 0, y + r, 0, y - r, l, 0.85, c, 0.6);
                    // The gradient fill keeps the circle as the current path; clearing it keeps
                    // the last puff out of the strokes that follow.
                    cairo_new_path(cr);
                }
                for (auto [x, y] : {std::pair{-20.0, 40.0}, {14.0, 50.0}, {30.0, 20.0}, {-40.0, 16.0}}) {
                    for (int i = 0; i < 3; ++i) {
                        // Three strokes through one centre, 60 degrees apart, make a six-armed
                        // flake 12 points across.
                        const double a = i * M_PI / 3;
                        ink::line(cr, x - 6 * std::cos(a), y - 6 * std::sin(a), x + 6 * std::cos(a),
                                  y + 6 * std::sin(a), {1, 1, 1}, 1.6);
                    }
                }
            });
        case Head::Mound:
            return Picture::paint("head", -60, -4, 60, 60, [&](cairo_t* cr) {
                cairo_new_path(cr);
                cairo_move_to(cr, -56, 0);
                // A curve only approaches its control points: with both at height 50 the ridge
                // peaks at 0.75 * 50 = 37.5.
                cairo_curve_to(cr, -30, 50, 30, 50, 56, 0);
                cairo_close_path(cr);
                fillGradient(cr, 0, 44, 0, 0, l, 1, c.darker(0.2), 1);
                ink::stroke(cr, d, 2.2);
                for (auto [x, y, r] : {std::tuple{-40.0, 40.0, 12.0}, {36.0, 44.0, 14.0}, {0.0, 50.0, 10.0}})
                    glow(cr, x, y, r, l, 0.8);
            });
        case Head::Comet:
            return Picture::paint("head", -110, -30, 34, 30, [&](cairo_t* cr) {
                cairo_new_path(cr);
                cairo_move_to(cr, 0, 26);
                cairo_curve_to(cr, -50, 20, -80, 6, -108, 0);
                cairo_curve_to(cr, -80, -6, -50, -20, 0, -26);
                cairo_close_path(cr);
                // The tail starts fully transparent at its point and gains strength toward the
                // head, where the two glows cover its blunt end.
                fillGradient(cr, -108, 0, 0, 0, c, 0, l, 0.95);
                cairo_new_path(cr);
                glow(cr, 0, 0, 32, c, 1.0);
                glow(cr, 0, 0, 18, {1, 1, 1}, 1.0);
            });
        case Head::FrostRing:
            return Picture::paint("head", -44, -44, 44, 44, [&](cairo_t* cr) {
                glow(cr, 0, 0, 44, c, 0.5);
                for (int i = 0; i < 8; ++i) {
                    const double a = i * M_PI / 4;
                    cairo_save(cr);
                    // Each shard is drawn pointing along +x and turned into place. The save and
                    // restore around it stop the angles from adding up.
                    cairo_rotate(cr, a);
                    cairo_new_path(cr);
                    cairo_move_to(cr, 22, -5);
                    cairo_line_to(cr, 42, 0);
                    cairo_line_to(cr, 22, 5);
                    cairo_close_path(cr);
                    ink::flatFill(cr, l, 0.95);
                    ink::stroke(cr, c.darker(0.4), 1.4);
                    cairo_restore(cr);
                }
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, 24, 0, 2 * M_PI);
                // The wide dark stroke goes first and its path is kept, so the narrower light one
                // on top leaves a rim of (9 - 5.5) / 2 = 1.75 on both sides.
                ink::stroke(cr, c.darker(0.4), 9, true);
                ink::stroke(cr, l, 5.5);
            });
        case Head::Sickle:
            return Picture::paint("head", -48, -48, 48, 48, [&](cairo_t* cr) {
                glow(cr, 0, 0, 48, Rgb::hex(0xff8a30), 0.35);
                // Two identical blades half a turn apart keep the picture balanced about the
                // origin it whirls around.
                for (int k = 0; k < 2; ++k) {
                    cairo_save(cr);
                    cairo_rotate(cr, k * M_PI);
                    cairo_new_path(cr);
                    ink::roundedRectPath(cr, -3, -2, 30, 5, 2);
                    ink::flatFill(cr, Rgb::hex(0x6a4424));
                    ink::stroke(cr, d, 1.4);
                    cairo_new_path(cr);
                    cairo_arc(cr, 16, 20, 26, -2.2, -0.1);
                    cairo_arc_negative(cr, 20, 24, 20, -0.3, -2.0);
                    cairo_close_path(cr);
                    fillGradient(cr, 0, 0, 40, 20, c, 1, l, 1);
                    ink::stroke(cr, d, 1.6);
                    cairo_restore(cr);
                }
            });
        case Head::Tornado:
            return Picture::paint("head", -50, -4, 50, 160, [&](cairo_t* cr) {
                cairo_new_path(cr);
                cairo_move_to(cr, -8, 0);
                cairo_curve_to(cr, -20, 60, -46, 110, -44, 156);
                cairo_line_to(cr, 44, 156);
                cairo_curve_to(cr, 46, 110, 20, 60, 8, 0);
                cairo_close_path(cr);
                fillGradient(cr, 0, 0, 0, 156, l, 0.5, c, 0.75);
                for (int i = 0; i < 6; ++i) {
                    // The rings widen with the funnel, from a half width of 10 at y = 16 to 40 at
                    // y = 136.
                    const double y = 16 + i * 24, w = 10 + i * 6;
                    cairo_new_path(cr);
                    ink::ellipsePath(cr, 0, y, w, 4);
                    ink::stroke(cr, {1, 1, 1}, 1.6);
                }
                for (auto [x, y] : {std::pair{-30.0, 130.0}, {24.0, 96.0}, {-16.0, 60.0}, {30.0, 140.0}}) {
                    cairo_new_path(cr);
                    ink::ellipsePath(cr, x, y, 6, 3.5);
                    ink::flatFill(cr, c.lighter(0.3));
                    ink::stroke(cr, d, 1.0);
                }
            });
        case Head::Cuff:
            return Picture::paint("head", -24, -24, 24, 24, [&](cairo_t* cr) {
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, 16, 0, 2 * M_PI);
                ink::stroke(cr, d, 10, true);
                ink::stroke(cr, c, 6);
                cairo_new_path(cr);
                // A short bright arc on the upper left of the ring serves as the highlight on the
                // metal.
                cairo_arc(cr, 0, 0, 16, 2.2, 3.0);
                ink::stroke(cr, l, 2.4);
            });
        case Head::Flame:
            return Picture::paint("head", -40, -4, 40, 140, [&](cairo_t* cr) {
                cairo_new_path(cr);
                cairo_move_to(cr, -34, 0);
                cairo_curve_to(cr, -40, 50, -10, 80, -14, 136);
                cairo_curve_to(cr, 10, 100, 30, 70, 20, 40);
                cairo_curve_to(cr, 34, 50, 36, 20, 34, 0);
                cairo_close_path(cr);
                fillGradient(cr, 0, 0, 0, 136, l, 1, c, 0.9);
                ink::stroke(cr, c.darker(0.5), 2.0);
                cairo_new_path(cr);
                // A smaller, paler tongue inside the first one makes the hot core.
                cairo_move_to(cr, -16, 0);
                cairo_curve_to(cr, -18, 30, -4, 50, -6, 80);
                cairo_curve_to(cr, 8, 56, 18, 30, 14, 0);
                cairo_close_path(cr);
                ink::flatFill(cr, {1, 1, 0.85}, 0.9, false);
            });
        case Head::Wave:
            return Picture::paint("head", -70, -4, 40, 100, [&](cairo_t* cr) {
                cairo_new_path(cr);
                cairo_move_to(cr, -68, 0);
                cairo_curve_to(cr, -40, 20, -10, 60, 6, 92);
                // The crest bends over toward +x, the direction of flight, and the next curve cuts
                // back under it to form the hollow of the breaker.
                cairo_curve_to(cr, 30, 96, 40, 70, 22, 60);
                cairo_curve_to(cr, 10, 70, 8, 50, 30, 0);
                cairo_close_path(cr);
                fillGradient(cr, 0, 0, 0, 96, c.darker(0.2), 0.95, l, 0.95);
                ink::stroke(cr, c.darker(0.5), 2.0);
                for (auto [x, y] : {std::pair{14.0, 94.0}, {30.0, 80.0}, {-4.0, 86.0}})
                    glow(cr, x, y, 8, {1, 1, 1}, 0.9);
            });
        case Head::Palm:
            return Picture::paint("head", -50, -60, 50, 60, [&](cairo_t* cr) {
                glow(cr, 0, 0, 58, c, 0.5);
                cairo_new_path(cr);
                ink::roundedRectPath(cr, -26, -30, 46, 56, 14);
                const double fingers[][3] = {{-22, 26, 26}, {-10, 26, 34}, {2, 26, 32}, {14, 24, 26}};
                // Fingers and thumb are added to the palm's path, so one gradient spans the whole
                // hand. The longest finger ends at 26 - 4 + 34 = 56, where that gradient ends too.
                for (const auto& f : fingers) ink::roundedRectPath(cr, f[0], f[1] - 4, 10, f[2], 5);
                ink::roundedRectPath(cr, 16, -28, 26, 11, 5);  // the thumb, toward the target
                fillGradient(cr, 0, -30, 0, 56, c, 0.85, l, 0.9);
                ink::stroke(cr, c.darker(0.45), 2.2);
            });
        case Head::Pillar:
            return Picture::paint("head", -46, -4, 46, 170, [&](cairo_t* cr) {
                glow(cr, 0, 20, 60, c, 0.7);
                const Rgb rock = Rgb::hex(0x4a3030);
                // The main colour goes to the tips here and dark rock to the base, so the pillars
                // seem to glow upward out of the floor.
                spike(cr, -20, 24, 90, -6, rock, c);
                spike(cr, 16, 26, 120, 6, rock, c);
                spike(cr, 0, 30, 164, 0, rock, c.lighter(0.3));
                glow(cr, 0, 6, 28, l, 0.9);
            });
    }
    return Picture();
}

// The wake is long in x and the same along its length, so stretching it keeps its look.
Picture paintWake(const Style& st) {
    // Each wake starts at x = 0 and is 240 long. bonesAndAnimation() turns a wanted length into a
    // horizontal scale by dividing by the picture's width, so the drawing must fill that width.
    const Rgb c = st.main, l = st.light;
    switch (st.wake) {
        case Wake::Streak:
            return Picture::paint("wake", 0, -22, 240, 22, [&](cairo_t* cr) {
                cairo_new_path(cr);
                cairo_rectangle(cr, 0, -18, 240, 36);
                // Three stops are needed, strong in the middle and clear at both edges, which the
                // two-colour fillGradient() cannot give.
                cairo_pattern_t* g = cairo_pattern_create_linear(0, -18, 0, 18);
                cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
                cairo_pattern_add_color_stop_rgba(g, 0.5, l.r, l.g, l.b, 0.85);
                cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
                for (double y : {-10.0, 0.0, 9.0}) ink::line(cr, 0, y, 240, y, {1, 1, 1}, 1.2);
            });
        case Wake::Crack:
            return Picture::paint("wake", 0, -6, 240, 16, [&](cairo_t* cr) {
                cairo_new_path(cr);
                cairo_rectangle(cr, 0, -4, 240, 14);
                fillGradient(cr, 0, 10, 0, -4, c, 0, c, 0.85);
                cairo_new_path(cr);
                // The light line covers the middle of the dark one, leaving a dark edge of 1 point
                // above and below: a glowing crack.
                ink::line(cr, 0, 2, 240, 2, c.darker(0.6), 4);
                ink::line(cr, 0, 2, 240, 2, l, 2);
            });
        case Wake::Frost:
            return Picture::paint("wake", 0, -6, 240, 18, [&](cairo_t* cr) {
                cairo_new_path(cr);
                cairo_rectangle(cr, 0, -4, 240, 12);
                fillGradient(cr, 0, 8, 0, -4, l, 0.4, c, 0.9);
                cairo_new_path(cr);
                ink::line(cr, 0, 8, 240, 8, {1, 1, 1}, 1.6);
                ink::line(cr, 0, -3, 240, -3, c.darker(0.5), 1.6);
            });
        case Wake::Chain:
            return Picture::paint("wake", 0, -5, 240, 5, [&](cairo_t* cr) {
                // the taut line behind the links, which show as bursts
                cairo_new_path(cr);
                cairo_rectangle(cr, 0, -3, 240, 6);
                fillGradient(cr, 0, -3, 0, 3, c.darker(0.4), 0.9, l, 0.9);
            });
    }
    return Picture();
}

// One chain link seen from the side or edge-on.
void link(cairo_t* cr, double x, bool edgeOn, const Rgb& metal) {
    // Both views share the dark edge colour. In the open view the 5.6 wide stroke under the 3.0
    // wide one leaves a rim of 1.3, matching the outline width of the edge-on view.
    const Rgb edge = metal.darker(0.6);
    cairo_new_path(cr);
    if (edgeOn) {
        ink::roundedRectPath(cr, x - 9, -2.4, 18, 4.8, 2.4);
        ink::flatFill(cr, metal);
        ink::stroke(cr, edge, 1.3);
    } else {
        ink::ellipsePath(cr, x, 0, 9.5, 5.6);
        ink::stroke(cr, edge, 5.6, true);
        ink::stroke(cr, metal.lighter(0.2), 3.0);
    }
}

Picture paintBurst(const Style& st) {
    // One picture serves all the burst bones of a special; they differ only in place, time and
    // motion.
    const Rgb c = st.main, l = st.light, d = st.main.darker(0.55);
    switch (st.burst) {
        case Burst::Spiral:
            return Picture::paint("burst", -40, -40, 40, 40, [&](cairo_t* cr) {
                glow(cr, 0, 0, 36, c, 0.35);
                cairo_new_path(cr);
                // The angle runs to 12 radians, nearly two turns, while the radius grows from 3 to
                // 36, which leaves room for the stroke inside the 40 point half size.
                for (int i = 0; i <= 60; ++i) {
                    const double a = i * 0.2, r = 3 + i * 0.55;
                    i ? cairo_line_to(cr, r * std::cos(a), r * std::sin(a))
                      : cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
                }
                ink::stroke(cr, d, 5, true);
                ink::stroke(cr, l, 2.6);
            });
        case Burst::Spikes: {
            // Tells frost from rock by colour: with more blue than red the spikes are ice
            // throughout, otherwise they are brown rock with tips in the main colour. Changing a
            // style's main colour can therefore change the material.
            const bool ice = st.main.b > st.main.r;
            return Picture::paint("burst", -36, -4, 36, 96, [&](cairo_t* cr) {
                const Rgb base = ice ? c : Rgb::hex(0x5a4a3a);
                const Rgb tip = ice ? l : c;
                spike(cr, -18, 18, 50, -6, base, tip);
                spike(cr, 16, 18, 60, 6, base, tip);
                spike(cr, 0, 22, 92, 0, base, tip);
            });
        }
        case Burst::Puff:
            return Picture::paint("burst", -44, -4, 44, 60, [&](cairo_t* cr) {
                for (auto [x, y, r] :
                     {std::tuple{-22.0, 18.0, 20.0}, {20.0, 16.0, 18.0}, {0.0, 34.0, 24.0}}) {
                    cairo_new_path(cr);
                    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
                    fillGradient(cr, 0, y + r, 0, y - r, l, 0.9, c, 0.8);
                    cairo_new_path(cr);
                }
            });
        case Burst::Star:
            return Picture::paint("burst", -40, -40, 40, 40, [&](cairo_t* cr) {
                cairo_new_path(cr);
                for (int i = 0; i < 16; ++i) {
                    // The radius alternates between 38 and 12 every 22.5 degrees, so 16 corners
                    // make a star of eight points.
                    const double a = i * M_PI / 8, r = i % 2 ? 12 : 38;
                    i ? cairo_line_to(cr, r * std::cos(a), r * std::sin(a))
                      : cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
                }
                cairo_close_path(cr);
                ink::flatFill(cr, l, 0.95);
                ink::stroke(cr, d, 1.8);
                glow(cr, 0, 0, 14, {1, 1, 1}, 1);
            });
        case Burst::Slash:
            return Picture::paint("burst", -10, -50, 50, 50, [&](cairo_t* cr) {
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, 46, -1.2, 1.2);
                cairo_arc_negative(cr, -10, 0, 40, 1.1, -1.1);
                cairo_close_path(cr);
                fillGradient(cr, 0, -46, 0, 46, Rgb::hex(0xff8a30), 0.2, {1, 1, 1}, 0.95);
            });
        case Burst::Tongue:
            return Picture::paint("burst", -26, -4, 26, 80, [&](cairo_t* cr) {
                cairo_new_path(cr);
                cairo_move_to(cr, -22, 0);
                cairo_curve_to(cr, -26, 30, 0, 40, -4, 78);
                cairo_curve_to(cr, 16, 50, 26, 30, 22, 0);
                cairo_close_path(cr);
                fillGradient(cr, 0, 0, 0, 78, l, 1, c, 0.85);
                ink::stroke(cr, c.darker(0.5), 1.6);
            });
        case Burst::Splash:
            return Picture::paint("burst", -40, -4, 40, 70, [&](cairo_t* cr) {
                for (int i = -2; i <= 2; ++i) {
                    cairo_new_path(cr);
                    cairo_move_to(cr, i * 6 - 4, 0);
                    // Five jets fan out from the middle; the centre one reaches 64 and the
                    // outermost 64 - 20 = 44.
                    cairo_curve_to(cr, i * 10, 30, i * 16, 50, i * 18, 64 - std::abs(i) * 10);
                    cairo_curve_to(cr, i * 14 + 4, 40, i * 8 + 6, 20, i * 6 + 4, 0);
                    cairo_close_path(cr);
                    fillGradient(cr, 0, 0, 0, 64, c, 0.9, l, 0.95);
                    ink::stroke(cr, c.darker(0.5), 1.2);
                }
            });
        case Burst::Ring:
            return Picture::paint("burst", -44, -44, 44, 44, [&](cairo_t* cr) {
                for (double r : {40.0, 26.0}) {
                    cairo_new_path(cr);
                    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
                    // The larger ring gets the heavier strokes, and both end with a dark rim
                    // around the light line.
                    ink::stroke(cr, d, r > 30 ? 7 : 5, true);
                    ink::stroke(cr, l, r > 30 ? 4 : 2.5);
                }
                glow(cr, 0, 0, 16, c, 0.8);
            });
        case Burst::Links:
            // 120 points of chain: the bursts of the chains lie end to end along the path
            return Picture::paint("burst", -62, -8, 62, 8, [&](cairo_t* cr) {
                // Links sit 15 apart, from -52 to 53, turned alternately. The next burst lies 120
                // further on, so its first link falls at 68, again 15 after the last, and the even
                // count keeps the alternation going across the joint.
                for (int i = 0; i < 8; ++i) link(cr, -52 + i * 15, i % 2 == 1, c);
            });
    }
    return Picture();
}

// Sets the number of burst bones, of their tracks and the stagger of their fading, so the bone
// list and the tracks stay in step.
constexpr int kBursts = 8;

}  // namespace

// Pictures are painted at once because write() and bonesAndAnimation() look them up by name and
// would throw on a missing one.
SpecialFx::SpecialFx(const HeroLook& look, int frames) : look_(look), frames_(frames) {
    paint();
}

// Horizontal place of the head's front at a frame: it waits at 40 until the launch, moves evenly
// to kReach, then goes on at 60 per frame, so two frames after the arrival it is at kReach + 120.
// The pieces meet without a jump, and the wake and bursts take their timing from the same
// function.
double SpecialFx::front(double t) {
    if (t <= kLaunch) return 40;
    if (t >= kArrive) return kReach + (t - kArrive) * 60;
    return 40 + (kReach - 40) * (t - kLaunch) / (kArrive - kLaunch);
}

void SpecialFx::paint() {
    const Style st = styleOf(look_.id);
    // Each picture is stored under its own name; "head", "wake", "burst" and "flash" are the names
    // the bones refer to.
    for (Picture p : {paintHead(st), paintWake(st), paintBurst(st)})
        pictures_.emplace(p.name(), std::move(p));
    // the flash at the fighter's hands as the effect leaves
    Picture flash = Picture::paint("flash", -40, -40, 40, 40, [&](cairo_t* cr) {
        glow(cr, 0, 0, 40, st.main, 0.9);
        glow(cr, 0, 0, 20, {1, 1, 1}, 1);
    });
    pictures_.emplace(flash.name(), std::move(flash));
}

std::string SpecialFx::write(const AtlasPacker& atlas, const std::string& textureFile) const {
    Json root;
    root["format"] = "skeleton";
    root["version"] = 1;
    root["name"] = name();
    // The fighter's own size and anchor, so that the fight places both the same way: the effect's space
    // is then the fighter's, with the floor below the body's centre.
    root["contentSize"] = {{"width", look_.contentW}, {"height", look_.contentH}};
    root["anchor"] = {
        {"x", 0.5},
        {"y", std::round(-SkeletonWriter::floorInSkeleton(look_) / look_.contentH * 10000) / 10000}};
    root["textures"] = Json::array({textureFile});
    Json pictures = Json::array();
    for (const auto& [pname, slot] : atlas.slots()) {
        // The atlas must have been packed from this effect's pictures: an unknown name throws
        // here.
        const Picture& p = pictures_.at(pname);
        pictures.push_back(
            {{"name", pname},
             {"texture", 0},
             {"rect", {{"x", slot.x}, {"y", slot.y}, {"width", slot.width}, {"height", slot.height}}},
             {"pivot",
              {{"x", std::round(p.pivotX() / p.width() * 10000) / 10000},
               {"y", std::round((1 - p.pivotY() / p.height()) * 10000) / 10000}}}});
    }
    root["pictures"] = pictures;
    // Built once for both parts, so the bones and the tracks that name them come from the same
    // call.
    const Json rig = bonesAndAnimation();
    root["bones"] = rig["bones"];
    root["animations"] = rig["animations"];
    return root.dump() + "\n";
}

// Plays the same data that write() stores, so what is drawn follows the file's keys. The bones are
// drawn in list order, which agrees with their z values. The data is rebuilt on each call.
void SpecialFx::draw(cairo_t* cr, double t) const {
    const Json rig = bonesAndAnimation();
    const Json& tracks = rig["animations"][0]["tracks"];
    for (const Json& b : rig["bones"]) {
        // Skips the root, which has no picture. Its offset is not applied to the others either, so
        // the context has to map a space with the floor at y = 0.
        if (!b.contains("picture")) continue;
        // The bone's values at t: rest values where a key gives none; numbers linear, visibility stepped.
        auto value = [&](const char* field, double rest) {
            for (const Json& tr : tracks) {
                if (tr["bone"] != b["name"]) continue;
                const Json& keys = tr["keys"];
                size_t i = 0;
                while (i + 1 < keys.size() && keys[i + 1]["frame"].get<double>() <= t) ++i;
                // A field missing from a key means the rest value, not the value of the key
                // before. From a key without opacity at frame 10 to opacity 0 at frame 20, frame
                // 15 gives 127.5.
                auto at = [&](const Json& k) { return k.contains(field) ? k[field].get<double>() : rest; };
                // After the last key its values hold, and no following key is needed for the
                // interpolation below.
                if (i + 1 >= keys.size()) return at(keys[i]);
                const double f0 = keys[i]["frame"], f1 = keys[i + 1]["frame"];
                const double w = (t - f0) / (f1 - f0);
                return at(keys[i]) + (at(keys[i + 1]) - at(keys[i])) * w;
            }
            return rest;
        };
        // The last key at or before t decides. A key that does not mention visibility hides the
        // bone, as its rest state is hidden.
        bool visible = false;
        for (const Json& tr : tracks) {
            if (tr["bone"] != b["name"]) continue;
            for (const Json& k : tr["keys"])
                if (k["frame"].get<double>() <= t)
                    visible = k.contains("visible") && k["visible"].get<bool>();
        }
        const double opacity = value("opacity", 255);
        if (!visible || opacity <= 0) continue;
        cairo_save(cr);
        cairo_translate(cr, value("x", b["x"]), value("y", b["y"]));
        // The file's degrees run clockwise, cairo's counter-clockwise with y up, hence the minus.
        cairo_rotate(cr, -value("rotation", 0) * M_PI / 180);
        cairo_scale(cr, value("scaleX", b["scaleX"]), value("scaleY", b["scaleY"]));
        pictures_.at(b["picture"].get<std::string>()).drawOnBone(cr, opacity / 255);
        cairo_restore(cr);
    }
}

nlohmann::ordered_json SpecialFx::bonesAndAnimation() const {
    const Style st = styleOf(look_.id);
    const double scale = look_.id == 12 ? 1.24 : 1.0;  // the boss's effects are as big as he is
    Json root;

    // Only the height is scaled here; the head's horizontal path comes from front() unscaled, so
    // the flight has the same reach at either size.
    const double y = st.height * scale;
    const int n = frames_;
    Json bones = Json::array();
    // Bones rest hidden, so a key that gives nothing but its frame also switches the bone off.
    auto bone = [&](const std::string& bname, const char* picture, int z, double bx, double by) {
        bones.push_back({{"name", bname},
                         {"parent", 0},
                         {"x", bx},
                         {"y", by},
                         {"z", z},
                         {"picture", picture},
                         {"visible", false},
                         {"scaleX", scale},
                         {"scaleY", scale}});
    };
    // Has to be pushed first, because the other bones name index 0 as their parent. It carries the
    // drop to the floor, so their y values are heights above it.
    bones.push_back({{"name", "root"}, {"y", SkeletonWriter::floorInSkeleton(look_)}});
    // The wake's start stays fixed just in front of the body; its growth comes from the horizontal
    // scale alone.
    bone("wake", "wake", 0, 30 * scale, st.grounded ? 2 : y);
    for (int i = 0; i < kBursts; ++i) bone("burst" + std::to_string(i), "burst", 1, 0, 0);
    bone("head", "head", 2, 40, y);
    bone("flash", "flash", 3, 40 * scale, 110 * scale);
    root["bones"] = bones;

    // A key made this way puts all fields back to rest, which hides the bone. The tracks open and
    // close with one.
    auto key = [](int frame) { return Json{{"frame", frame}}; };
    Json tracks = Json::array();
    const double last = kArrive + 2;
    // Leaves a frame for the wake's switch-off key at linger + 1, which then falls no later than
    // the end of the animation.
    const double linger = std::min<double>(st.linger, n - 1);
    // The head flies from the hands to beyond the far edge; it is there from frame 4 to frame 12.
    {
        Json keys = Json::array();
        keys.push_back(key(0));
        for (int f = kLaunch; f <= last; ++f) {
            Json k = key(f);
            // The last key switches the head off but still carries position and size, so the
            // values keep moving correctly up to that frame.
            k["visible"] = f < last;
            k["x"] = std::round(front(f));
            double yy = y;
            if (st.head == Head::Crescent || st.head == Head::Comet) yy += 6 * std::sin(f * 1.3);  // wobbles
            k["y"] = yy;
            // The turn is spread evenly from launch to last. The sign changes because the style
            // counts counter-clockwise and the file clockwise: a spin of -1440 ends at +1440.
            k["rotation"] = -st.spin * (f - kLaunch) / (last - kLaunch);
            const double grow = st.grounded ? 0.7 + 0.3 * (f - kLaunch) / (last - kLaunch) : 1.0;
            k["scaleX"] = scale * grow;
            k["scaleY"] = scale * grow;
            keys.push_back(k);
        }
        keys.push_back(key(n));
        tracks.push_back({{"bone", "head"}, {"keys", keys}});
    }
    // The wake stretches behind the head over the whole path, stays while the victim reels, then fades.
    {
        const double width = pictures_.at("wake").width();
        Json keys = Json::array();
        keys.push_back(key(0));
        for (int f = kLaunch; f <= kArrive; ++f) {
            Json k = key(f);
            k["visible"] = true;
            // Length wanted divided by picture width: with the front at 150, scale 1 and a width
            // of 240 this is (150 - 30) / 240 = 0.5. The front is capped at kReach so the wake
            // stops with the path, and the lower bound keeps the scale above zero, which would
            // make cairo's matrix unusable.
            k["scaleX"] = std::max(0.01, (std::min(front(f), kReach) - 30 * scale) / width);
            k["scaleY"] = scale;
            keys.push_back(k);
        }
        // From the arrival to this key the length stays at its full value, while a streak slowly
        // swells to 1.4 times its thickness.
        Json hold = key(static_cast<int>(linger) - 8);
        hold["visible"] = true;
        hold["scaleX"] = (kReach - 30 * scale) / width;
        hold["scaleY"] = scale * (st.wake == Wake::Streak ? 1.4 : 1.0);
        keys.push_back(hold);
        // Starts as a copy of the hold key, so size and place stay and the opacity alone runs down
        // to 0 over the last 8 frames.
        Json fade = hold;
        fade["frame"] = static_cast<int>(linger);
        fade["opacity"] = 0;
        keys.push_back(fade);
        Json off = key(static_cast<int>(linger) + 1);
        off["visible"] = false;
        keys.push_back(off);
        keys.push_back(key(n));
        tracks.push_back({{"bone", "wake"}, {"keys", keys}});
    }
    // Bursts where the head passes: along its path, so a target anywhere in front is seen to be caught.
    for (int i = 0; i < kBursts; ++i) {
        const bool links = st.burst == Burst::Links;
        // Chains start at 90 and repeat every 120, the length of one picture, to join without
        // gaps; other bursts stand at 130, 245, 360 and so on up to 935.
        const double bx = links ? 90 + i * 120 : 130 + i * 115;
        // Finds the first whole frame at which the front has reached the burst, so it appears as
        // the head passes. The search stops at kArrive, so a burst beyond the reach still appears
        // then.
        int at = kLaunch;
        while (at < kArrive && front(at) < bx) ++at;
        // Shards, spikes and pillars grow from the floor even under an effect that flies.
        const double by =
            st.grounded || st.burst == Burst::Spikes ? 0 : y + (links ? 0 : ((i % 2) ? 18 : -18));
        Json keys = Json::array();
        keys.push_back(key(0));
        // This hidden key just before the burst confines the jump from the rest place and size to
        // one frame in which nothing is seen. The test avoids a negative frame.
        if (at > 0) {
            Json before = key(at - 1);
            before["visible"] = false;
            keys.push_back(before);
        }
        Json pop = key(at);
        pop["visible"] = true;
        pop["x"] = bx * scale;
        // Above the floor the bursts alternate, even ones 18 points below the path and odd ones 18
        // above; chain pieces stay exactly on it.
        pop["y"] = by;
        // Most bursts appear at about a third of their size and open within 4 frames. Chain pieces
        // are full size at once, since smaller ones would leave gaps.
        pop["scaleX"] = scale * (links ? 1.0 : 0.35);
        pop["scaleY"] = scale * (links ? 1.0 : 0.35);
        keys.push_back(pop);
        Json full = pop;
        full["frame"] = at + 4;
        full["scaleX"] = scale;
        full["scaleY"] = scale * (links ? 1.0 : 1.05);
        const bool turns = st.burst == Burst::Spiral || st.burst == Burst::Star;
        // A quarter turn counter-clockwise while opening; the fade key goes on to -300 in the same
        // direction, so the motion does not reverse.
        if (turns) full["rotation"] = -90;
        if (st.burst == Burst::Slash) full["rotation"] = -40;
        keys.push_back(full);
        Json fade = full;
        // Bursts vanish one after another from the near end: with linger 30 the first fades out at
        // frame 22 and the last at 29. The lower bound of at + 6 keeps this key after the
        // full-size one at at + 4.
        fade["frame"] = std::max(at + 6, static_cast<int>(linger) - (kBursts - i));
        fade["opacity"] = 0;
        if (turns) fade["rotation"] = -300;
        if (st.burst == Burst::Spiral || st.burst == Burst::Tongue || st.burst == Burst::Puff)
            fade["y"] = by + 30 * scale;  // wind and flame rise as they fade
        keys.push_back(fade);
        // Comes a frame after the opacity has reached 0, so the switch-off itself is not seen.
        Json off = key(fade["frame"].get<int>() + 1);
        off["visible"] = false;
        keys.push_back(off);
        keys.push_back(key(n));
        tracks.push_back({{"bone", "burst" + std::to_string(i)}, {"keys", keys}});
    }
    // The flash at the hands as it leaves.
    {
        Json keys = Json::array();
        keys.push_back(key(0));
        // Lights up one frame before the head appears, so the head comes out of a flash that is
        // already there.
        Json on = key(kLaunch - 1);
        on["visible"] = true;
        on["scaleX"] = 0.4 * scale;
        on["scaleY"] = 0.4 * scale;
        keys.push_back(on);
        Json big = on;
        big["frame"] = kLaunch + 2;
        big["scaleX"] = 1.2 * scale;
        big["scaleY"] = 1.2 * scale;
        keys.push_back(big);
        // Keeps the size of the previous key, so after its quick growth the flash only fades, over
        // 6 frames.
        Json gone = big;
        gone["frame"] = kLaunch + 8;
        gone["opacity"] = 0;
        keys.push_back(gone);
        Json off = key(kLaunch + 9);
        off["visible"] = false;
        keys.push_back(off);
        keys.push_back(key(n));
        tracks.push_back({{"bone", "flash"}, {"keys", keys}});
    }
    // A single animation that does not loop; draw() relies on it being the first in the array.
    root["animations"] = Json::array({{{"name", "dazhao"},
                                       {"fps", 60},
                                       {"duration", n},
                                       {"loop", false},
                                       {"blend", 0},
                                       {"tracks", tracks}}});
    return root;
}

}  // namespace heroes
