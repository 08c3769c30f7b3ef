// Interface pictures: lacquer-and-gold plaques with outlined lettering, round medallion icons, HUD bars and
// frames, the controller's pad and buttons, result-screen titles, stars and digit maps.
// Limits: English lettering only (DejaVu Sans / Serif Bold); every picture is drawn at its shown size.
#include "tools/assetgen/screens/UiPictures.h"

#include <cmath>
#include <string>
#include <tuple>

#include "game/assets/AssetCatalog.h"
#include "tools/assetgen/screens/Canvas.h"
#include "tools/assetgen/screens/Paint.h"
#include "tools/assetgen/screens/Rng.h"

namespace screens {

using namespace paint;
namespace ink = heroes::ink;

namespace {

// Runs draw once on a fresh w by h canvas and returns the encoded PNG bytes. The call finishes
// before png returns, so the drawing lambdas below may capture their caller's locals by reference.
template <class F>
std::vector<uint8_t> png(int w, int h, F&& draw) {
    Canvas c(w, h);
    draw(c.cr());
    return c.png();
}

// The JPEG twin of png. JPEG stores no transparency, so draw has to paint the whole area; both
// pictures made this way begin by filling the full 800 by 480.
template <class F>
std::vector<uint8_t> jpg(int w, int h, F&& draw) {
    Canvas c(w, h, true);
    draw(c.cr());
    return c.jpeg();
}

// Body colours shared by the word buttons; switchIcon and pauseButton take their medallion colours
// from here too.
const Rgb kRed = hex(0xb3261e), kJade = hex(0x2f8a5b), kBlue = hex(0x24508f), kBrown = hex(0x6b4a32),
          kSteel = hex(0x4d5a6a), kPlum = hex(0x6d2f7a);

// Plain lettering, white at the top and pale gold at the bottom. Outline, shadow and typeface keep
// the TextStyle defaults unless the caller changes them on the returned copy. maxWidth is the room
// for the word in pixels, and callers pass the picture width less a margin.
TextStyle label(double maxWidth) {
    TextStyle s;
    s.top = hex(0xffffff);
    s.bottom = hex(0xffe7a8);
    s.maxWidth = maxWidth;
    return s;
}

// A plaque button with its word; the pressed look is darker and sits lower.
std::vector<uint8_t> button(const std::string& word, int w, int h, const Rgb& body, bool pressed) {
    return png(w, h, [&](cairo_t* cr) {
        plaque(cr, 0, 0, w, h, h * 0.32, body, pressed);
        // The word moves 3 pixels between the two looks. On an 80 high button the middle is (80 -
        // 4) / 2 = 38, so it is centred at 37 when idle and at 40 when pressed.
        const double dy = pressed ? 2.0 : -1.0;
        // Size follows the height and the limit follows the width: START at 250 by 80 is lettered
        // at 27.2 with 216 pixels of room.
        text(cr, word, w / 2.0, (h - 4) / 2.0 + dy, h * 0.34, label(w - 34));
    });
}

// Lettering only, on a brush stroke of colour `swash` (alpha 0 for none).
std::vector<uint8_t> title(const std::string& word, int w, int h, double size, const TextStyle& style,
                           const Rgb& swash, double swashAlpha, uint64_t seed, bool inkBand = false) {
    // Three layers, back to front: the optional ink band, the colour strokes, then the word. The
    // word must come last or the strokes would run over it.
    return png(w, h, [&](cairo_t* cr) {
        if (inkBand) {
            // A dark ink band under the colour so the word reads on any stage.
            Rng rng(seed * 31 + 7);
            // The band has its own generator, seeded apart from the colour strokes (seed 1 gives
            // 38, seed 2 gives 69). Switching the band on therefore leaves the strokes of the same
            // seed as they were.
            for (int i = 0; i < 6; ++i) {
                // The strokes stay near the middle: at a height of 96 their centre lines are 48
                // plus or minus about 11.5, and they are 28.8 to 40.3 thick, so they overlap into
                // one band with uneven edges.
                const double y = h * 0.5 + rng.range(-h * 0.12, h * 0.12);
                cairo_new_path(cr);
                cairo_move_to(cr, rng.range(2, 10), y + h * 0.05);
                cairo_curve_to(cr, w * 0.3, y - h * 0.1, w * 0.7, y + h * 0.08, w - rng.range(2, 10),
                               y - h * 0.04);
                ink::setColor(cr, kOutline, rng.range(0.35, 0.55));
                cairo_set_line_width(cr, rng.range(h * 0.3, h * 0.42));
                cairo_stroke(cr);
            }
        }
        // With swashAlpha 0 nothing is drawn here, so without the ink band both swash and seed
        // have no effect on the picture. The captions pass them only to fill the parameters.
        if (swashAlpha > 0) {
            Rng rng(seed);
            // A dry-brush band: overlapping slanted strokes with ragged ends.
            for (int i = 0; i < 9; ++i) {
                // Each loop draws its random numbers in a fixed order: y, both ends, opacity,
                // thickness. Adding or moving a call shifts every later value and changes the look
                // of each title that has strokes.
                const double y = h * 0.5 + rng.range(-h * 0.2, h * 0.2);
                // The two ends are picked apart from each other, which makes them ragged. At a
                // width of 400 each end falls 4 to 48 pixels in from its side; a width under about
                // 34 would turn the range upside down.
                const double x0 = rng.range(4, w * 0.12), x1 = w - rng.range(4, w * 0.12);
                cairo_new_path(cr);
                cairo_move_to(cr, x0, y + h * 0.06);
                cairo_curve_to(cr, w * 0.35, y - h * 0.08, w * 0.65, y + h * 0.1, x1, y - h * 0.05);
                // Single strokes are well below swashAlpha, for example 0.315 to 0.63 for 0.9. The
                // colour gets dense only where several of the nine overlap, which gives the
                // dry-brush look.
                ink::setColor(cr, swash, swashAlpha * rng.range(0.35, 0.7));
                cairo_set_line_width(cr, rng.range(h * 0.12, h * 0.24));
                cairo_stroke(cr);
            }
        }
        text(cr, word, w / 2.0, h / 2.0, size, style);
    });
}

// A serif title style: fill from `top` to `bottom` with a dark outline.
TextStyle titleStyle(uint32_t top, uint32_t bottom, uint32_t outline, double maxWidth) {
    TextStyle s;
    s.top = hex(top);
    s.bottom = hex(bottom);
    s.outline = hex(outline);
    s.serif = true;
    s.maxWidth = maxWidth;
    return s;
}

// The hot style: pale yellow running down into orange, with a dark red-brown outline.
TextStyle fiery(double maxWidth) {
    return titleStyle(0xfff6b0, 0xff6a10, 0x3a0c06, maxWidth);
}
// The festive style, near white into gold. It also serves as the heading style of panels and
// banners.
TextStyle golden(double maxWidth) {
    return titleStyle(0xfffbe6, 0xe0a020, 0x2a1606, maxWidth);
}
// The sombre style, pale grey into dull red, used here for lost, drawn and broken-off fights.
TextStyle ashen(double maxWidth) {
    return titleStyle(0xf2e8e8, 0x9a3030, 0x160606, maxWidth);
}

// ---- icons -------------------------------------------------------------------------------------------

void noteIcon(cairo_t* cr, double cx, double cy, double s, const Rgb& c) {
    // Two beamed eighth notes.
    cairo_new_path(cr);
    ink::ellipsePath(cr, cx - 0.42 * s, cy + 0.42 * s, 0.22 * s, 0.16 * s);
    ink::ellipsePath(cr, cx + 0.38 * s, cy + 0.3 * s, 0.22 * s, 0.16 * s);
    // The stems are measured from the note heads: they are 0.92 s long and end at the height of
    // the head centres, -0.5 + 0.92 = 0.42 on the left and -0.62 + 0.92 = 0.3 on the right. Moving
    // a head means moving its stem and the beam end as well.
    cairo_rectangle(cr, cx - 0.26 * s, cy - 0.5 * s, 0.09 * s, 0.92 * s);
    cairo_rectangle(cr, cx + 0.54 * s, cy - 0.62 * s, 0.09 * s, 0.92 * s);
    // The beam runs from the left edge of the left stem to the right edge of the right one (0.54 +
    // 0.09 = 0.63). It is traced in the same direction as cairo_rectangle, so under cairo's
    // default winding rule the overlaps with the stems stay filled instead of cancelling.
    cairo_move_to(cr, cx - 0.26 * s, cy - 0.5 * s);
    cairo_line_to(cr, cx + 0.63 * s, cy - 0.62 * s);
    cairo_line_to(cr, cx + 0.63 * s, cy - 0.4 * s);
    cairo_line_to(cr, cx - 0.26 * s, cy - 0.28 * s);
    cairo_close_path(cr);
    ink::setColor(cr, kOutline);
    cairo_set_line_width(cr, 4);
    // Stroking before filling lets the fill hide the inner half of the 4 pixel line, together with
    // the lines where beam and stems cross. About 2 pixels of outline remain around the joined
    // shape.
    cairo_stroke_preserve(cr);
    ink::setColor(cr, c);
    cairo_fill(cr);
}

// Draws the box and cone as one six-point shape, centred a little left of cx so that the sound
// waves have room on the right. Without waves the function ends after the cone.
void speakerIcon(cairo_t* cr, double cx, double cy, double s, const Rgb& c, bool waves) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.62 * s, cy - 0.2 * s);
    cairo_line_to(cr, cx - 0.32 * s, cy - 0.2 * s);
    cairo_line_to(cr, cx + 0.05 * s, cy - 0.55 * s);
    cairo_line_to(cr, cx + 0.05 * s, cy + 0.55 * s);
    cairo_line_to(cr, cx - 0.32 * s, cy + 0.2 * s);
    cairo_line_to(cr, cx - 0.62 * s, cy + 0.2 * s);
    cairo_close_path(cr);
    ink::setColor(cr, kOutline);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    ink::setColor(cr, c);
    cairo_fill(cr);
    if (!waves) return;
    for (int i = 0; i < 2; ++i) {
        // The arcs are concentric. At s = 30 their radii are 9.6 and 16.8, far enough apart for
        // the 6.9 wide outline strokes not to touch.
        const double r = (0.32 + 0.24 * i) * s;
        // The path has to be empty before cairo_arc, which otherwise joins the current point to
        // the start of the arc with a straight line.
        cairo_new_path(cr);
        // Angles are in radians around 0, which points right, so each arc opens about 52 degrees
        // above and below the horizontal.
        cairo_arc(cr, cx + 0.08 * s, cy, r, -0.9, 0.9);
        ink::setColor(cr, kOutline);
        // The dark stroke is 3 pixels wider than the coloured one laid over the same path, leaving
        // a 1.5 pixel edge on either side.
        cairo_set_line_width(cr, 0.13 * s + 3);
        cairo_stroke_preserve(cr);
        ink::setColor(cr, c);
        cairo_set_line_width(cr, 0.13 * s);
        cairo_stroke(cr);
    }
}

// A red diagonal bar from top left to bottom right. The first pass is 4 pixels wider than the
// second, so at s = 28 a 9.6 wide dark line shows 2 pixels on each side of the 5.6 wide red one.
void slash(cairo_t* cr, double cx, double cy, double s) {
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 0.62 * s, cy - 0.62 * s);
        cairo_line_to(cr, cx + 0.62 * s, cy + 0.62 * s);
        if (pass == 0) {
            ink::setColor(cr, kOutline);
            cairo_set_line_width(cr, 0.2 * s + 4);
        } else {
            ink::setColor(cr, hex(0xe8302a));
            cairo_set_line_width(cr, 0.2 * s);
        }
        cairo_stroke(cr);
    }
}

// One of the four looks of the two menu switches: music chooses the note or the speaker, on
// chooses colour or grey. The off look adds the red slash, and the speaker also loses its waves.
std::vector<uint8_t> switchIcon(bool music, bool on) {
    const int s = 76;
    return png(s, s, [&](cairo_t* cr) {
        medallion(cr, s / 2.0, s / 2.0 - 1, s / 2.0 - 1, on ? kJade : hex(0x5a5a5e));
        const Rgb fg = on ? kCream : hex(0xb8b8b8);
        if (music)
            noteIcon(cr, s / 2.0, s / 2.0, 28, fg);
        else
            speakerIcon(cr, s / 2.0 - 2, s / 2.0, 30, fg, on);
        // Drawn last so that the bar crosses over the icon.
        if (!on) slash(cr, s / 2.0, s / 2.0, 28);
    });
}

// Fist seen from the front: four finger rolls over a palm, thumb across.
void fistIcon(cairo_t* cr, double cx, double cy, double s, const Rgb& skin) {
    // Outlines and fills one piece of the hand before the next is started. Later pieces cover the
    // edges of earlier ones, so the calls must go palm, fingers, thumb. The shading limits are the
    // same for each piece, which keeps the light even across the whole fist.
    auto part = [&](const std::function<void()>& path) {
        cairo_new_path(cr);
        path();
        ink::setColor(cr, kOutline);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke_preserve(cr);
        ink::shadeFill(cr, skin, cx - s, cx + s, false);
    };
    part([&] { ink::roundedRectPath(cr, cx - 0.62 * s, cy - 0.3 * s, 1.24 * s, 0.95 * s, 0.3 * s); });
    // Four fingers of 0.31 s add up to the palm's 1.24 s, so they line up with both of its sides.
    // They reach down to -0.12 s, below the palm's top edge at -0.3 s, so no gap opens between
    // them.
    for (int i = 0; i < 4; ++i) {
        const double x = cx - 0.62 * s + i * 0.31 * s;
        part([&] { ink::roundedRectPath(cr, x, cy - 0.62 * s, 0.31 * s, 0.5 * s, 0.14 * s); });
    }
    // The thumb sticks out 0.08 s beyond the palm on the left and ends at 0.25 s, lying over the
    // lower ends of the fingers.
    part([&] { ink::roundedRectPath(cr, cx - 0.7 * s, cy - 0.05 * s, 0.95 * s, 0.3 * s, 0.14 * s); });
}

// A jagged star with r1 as the tip radius and r0 as the radius of the notches between tips. The
// outline is stroked after the fill, so its full 2 pixels stay visible, and alpha applies to both.
void burst(cairo_t* cr, double cx, double cy, double r0, double r1, int spikes, const Rgb& c, double alpha) {
    cairo_new_path(cr);
    for (int i = 0; i < spikes * 2; ++i) {
        // Corners alternate between tip and notch at even angles. Nine spikes make 18 corners 20
        // degrees apart; the added 0.2 radians tilts the star so that no tip points exactly right.
        const double a = i * M_PI / spikes + 0.2;
        const double r = (i % 2 == 0) ? r1 : r0;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    ink::setColor(cr, c, alpha);
    cairo_fill_preserve(cr);
    ink::setColor(cr, kOutline, alpha);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Draws n horizontal lines stacked evenly around cy. x0 is their common right end and they trail
// off to the left, so the caller passes the back edge of the moving thing.
void speedLines(cairo_t* cr, double x0, double cy, double len, double gap, int n, const Rgb& c) {
    for (int i = 0; i < n; ++i) {
        // Dividing by 2.0 keeps the stack centred for even n too. With n = 3 and gap = 9 the lines
        // lie at -9, 0 and 9; with n = 2 they would lie at -4.5 and 4.5.
        const double y = cy + (i - (n - 1) / 2.0) * gap;
        // Every second line is shorter: a length of 16 gives 16, 11.2, 16.
        const double l = len * (i % 2 == 0 ? 1.0 : 0.7);
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x0 - l, y);
        ink::setColor(cr, kOutline);
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        ink::setColor(cr, c);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// A flying kick: shin and boot thrust to the right with motion lines behind.
void kickIcon(cairo_t* cr, double cx, double cy, double s) {
    // Drawn before the rotation below, so the motion lines stay horizontal while the leg is
    // tilted. Being first, they also lie behind it.
    speedLines(cr, cx - 0.35 * s, cy + 0.12 * s, 0.5 * s, 0.2 * s, 3, kCream);
    const Rgb cloth = hex(0x2b2b3a), boot = hex(0x5a3a22);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // With y growing downwards a negative angle lifts the right end, so the boot points up by
    // about 20 degrees. From here to the restore, coordinates are relative to (cx, cy).
    cairo_rotate(cr, -0.35);
    cairo_new_path(cr);
    ink::roundedRectPath(cr, -0.7 * s, -0.2 * s, 0.95 * s, 0.4 * s, 0.18 * s);
    ink::setColor(cr, kOutline);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke_preserve(cr);
    ink::shadeFillY(cr, cloth, 0.2 * s, -0.2 * s, false);
    cairo_new_path(cr);
    // The boot starts at 0.18 s, left of the shin's end at 0.25 s, so it covers the shin's rounded
    // end and its outline.
    cairo_move_to(cr, 0.18 * s, -0.24 * s);
    cairo_line_to(cr, 0.5 * s, -0.26 * s);
    cairo_curve_to(cr, 0.68 * s, -0.26 * s, 0.82 * s, -0.1 * s, 0.8 * s, 0.02 * s);
    cairo_line_to(cr, 0.8 * s, 0.2 * s);
    cairo_line_to(cr, 0.18 * s, 0.22 * s);
    cairo_close_path(cr);
    ink::setColor(cr, kOutline);
    // Uses the 3.5 line width set for the shin, so changing that one changes the boot's outline
    // too.
    cairo_stroke_preserve(cr);
    ink::shadeFillY(cr, boot, 0.22 * s, -0.26 * s, false);
    cairo_restore(cr);
}

void shieldIcon(cairo_t* cr, double cx, double cy, double s) {
    // Traces the shield outline scaled by k around (cx, cy). Using one outline for both the steel
    // rim (1.0) and the blue face (0.7) keeps the rim in step when the shape is edited. The left
    // half mirrors the right half with x negated.
    auto path = [&](double k) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy - 0.72 * s * k);
        cairo_curve_to(cr, cx + 0.3 * s * k, cy - 0.55 * s * k, cx + 0.55 * s * k, cy - 0.58 * s * k,
                       cx + 0.62 * s * k, cy - 0.6 * s * k);
        cairo_curve_to(cr, cx + 0.66 * s * k, cy + 0.05 * s * k, cx + 0.4 * s * k, cy + 0.5 * s * k, cx,
                       cy + 0.78 * s * k);
        cairo_curve_to(cr, cx - 0.4 * s * k, cy + 0.5 * s * k, cx - 0.66 * s * k, cy + 0.05 * s * k,
                       cx - 0.62 * s * k, cy - 0.6 * s * k);
        cairo_curve_to(cr, cx - 0.55 * s * k, cy - 0.58 * s * k, cx - 0.3 * s * k, cy - 0.55 * s * k, cx,
                       cy - 0.72 * s * k);
        cairo_close_path(cr);
    };
    path(1.0);
    ink::setColor(cr, kOutline);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    ink::shadeFill(cr, hex(0xc8d2dc), cx - 0.6 * s, cx + 0.6 * s, false);
    path(0.7);
    ink::shadeFill(cr, hex(0x2f5fa8), cx - 0.45 * s, cx + 0.45 * s, false);
    // Traced a second time so that the stroke has an outline of its own and does not depend on
    // what the fill leaves behind.
    path(0.7);
    ink::stroke(cr, kOutline, 2);
    // A boss in the middle.
    ink::ellipsePath(cr, cx, cy, 0.13 * s, 0.13 * s);
    ink::radialFill(cr, kGold, cx, cy, 0.13 * s);
    ink::stroke(cr, kOutline, 2);
}

// which must be 0 to 3, as it indexes both tables directly. The numbering is shared with the file
// names in uiPictureJobs: 0 kick, 1 heavy, 2 light, 3 guard. Tables, switch and file names have to
// be reordered together.
std::vector<uint8_t> actionButton(int which, bool pressed) {
    const int s = ui::kActionButton;
    static const Rgb bodies[] = {hex(0x2e7d46), hex(0xb3261e), hex(0x2a6cb0), hex(0x8a6a18)};
    static const char* words[] = {"KICK", "HEAVY", "LIGHT", "GUARD"};
    return png(s, s, [&](cairo_t* cr) {
        // Pressing moves the icon and the word down by 1 pixel through cy. The medallion keeps its
        // centre, and its own pressed flag changes its look.
        const double cx = s / 2.0, cy = s / 2.0 - 1 + (pressed ? 1 : 0);
        medallion(cr, cx, s / 2.0 - 1, s / 2.0 - 1, bodies[which], pressed);
        // The icon sits 8 above the middle and the word 27 below it, so the two share the round
        // face without colliding.
        const double iy = cy - 8;
        switch (which) {
            case 0:
                kickIcon(cr, cx + 2, iy, 30);
                break;
            case 1:
                // Heavy and light use the same fist. Heavy is larger (22 against 15) and has the
                // burst behind it, light has motion lines, so the two can be told apart without
                // reading the word.
                burst(cr, cx, iy, 16, 30, 9, hex(0xffc83a), 0.95);
                fistIcon(cr, cx, iy + 2, 22, hex(0xf0c49a));
                break;
            case 2:
                speedLines(cr, cx - 8, iy + 2, 16, 9, 3, kCream);
                fistIcon(cr, cx + 10, iy + 2, 15, hex(0xf0c49a));
                break;
            default:
                shieldIcon(cr, cx, iy, 28);
                break;
        }
        TextStyle st = label(s - 30);
        st.outlineWidth = 2.2;
        text(cr, words[which], cx, cy + 27, 11, st);
    });
}

// ---- controller pad ----------------------------------------------------------------------------------

std::vector<uint8_t> padPicture() {
    // Everything below is measured from the picture size, apart from line widths and arrow sizes.
    // The radius stops 2 pixels short of the edge so that the 4 pixel outline, half of which lies
    // outside the circle, is not cut off.
    const int s = ui::kPadSize;
    return png(s, s, [&](cairo_t* cr) {
        const double c = s / 2.0, r = s / 2.0 - 2;
        ink::ellipsePath(cr, c, c, r, r);
        // The gradient starts at a fifth of the radius; inside that circle the first colour holds.
        // Opacity rises from 0.35 in the middle to 0.65 at the rim, so what lies under the pad
        // shows through.
        cairo_pattern_t* g = cairo_pattern_create_radial(c, c, r * 0.2, c, c, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.08, 0.12, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 0.8, 0.1, 0.08, 0.12, 0.5);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.04, 0.06, 0.65);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        // The context keeps its own reference to the pattern after cairo_set_source, so ours can
        // be dropped here. The same applies to the other gradients made by hand below.
        cairo_pattern_destroy(g);
        ink::setColor(cr, kOutline, 0.9);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        ink::ellipsePath(cr, c, c, r - 4, r - 4);
        ink::setColor(cr, kGold, 0.85);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        ink::ellipsePath(cr, c, c, r * 0.52, r * 0.52);
        ink::setColor(cr, kGold, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Eight arrow heads; the straight ones larger.
        for (int i = 0; i < 8; ++i) {
            // Steps of 45 degrees, counter-clockwise from the right. Even i are the four straight
            // directions at full size, odd i the diagonals at 0.7.
            const double a = i * M_PI / 4;
            const double big = (i % 2 == 0) ? 1.0 : 0.7;
            const double d = r * 0.78, w = 13 * big, l = 14 * big;
            // The sine is subtracted because y grows downwards: i = 2 (90 degrees) must land at
            // the top. (ux, uy) is the same direction as a unit vector and must keep the same
            // sign, or the heads would not point outwards.
            const double x = c + d * std::cos(a), y = c - d * std::sin(a);
            const double ux = std::cos(a), uy = -std::sin(a);
            cairo_new_path(cr);
            // The tip lies 0.6 l outwards and the base 0.4 l inwards, with corners w to either
            // side along the perpendicular (-uy, ux). For i = 0 that is a tip 8.4 pixels to the
            // right and corners 5.6 to the left, 13 above and below.
            cairo_move_to(cr, x + ux * l * 0.6, y + uy * l * 0.6);
            cairo_line_to(cr, x - ux * l * 0.4 - uy * w, y - uy * l * 0.4 + ux * w);
            cairo_line_to(cr, x - ux * l * 0.4 + uy * w, y - uy * l * 0.4 - ux * w);
            cairo_close_path(cr);
            ink::setColor(cr, kOutline, 0.8);
            cairo_set_line_width(cr, 3);
            cairo_stroke_preserve(cr);
            ink::setColor(cr, kCream, 0.85);
            cairo_fill(cr);
        }
    });
}

std::vector<uint8_t> knob() {
    const int s = ui::kKnobSize;
    return png(s, s, [&](cairo_t* cr) {
        const double c = s / 2.0;
        // The ball is centred 1 pixel above the middle of the picture. The gold boss below uses
        // the same centre, so shift both or neither.
        medallion(cr, c, c - 1, c - 1, hex(0xc0392b));
        ink::ellipsePath(cr, c, c - 1, c * 0.32, c * 0.32);
        ink::radialFill(cr, kGold, c, c - 1, c * 0.32);
        ink::stroke(cr, kOutline, 2);
    });
}

// Scroll-like paper panel with lines of help text.
std::vector<uint8_t> helpPanel() {
    // Tall enough that the last line's descenders stay inside the inner frame.
    const int w = 440, h = 128;
    return png(w, h, [&](cairo_t* cr) {
        // The shadow is the paper's rectangle moved 4 pixels right and down. It is painted first,
        // and the paper is kept 10 pixels smaller than the picture on the far sides to leave it
        // room.
        ink::roundedRectPath(cr, 6, 6, w - 12, h - 12, 12);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        ink::roundedRectPath(cr, 2, 2, w - 12, h - 12, 12);
        // The gradient ends at h - 10, the bottom edge of the paper (2 + h - 12), so both colours
        // are reached exactly at its edges.
        setVerticalGradient(cr, 2, h - 10, {{0, hex(0xfbf0d4)}, {1, hex(0xe6cfa0)}});
        cairo_fill_preserve(cr);
        ink::stroke(cr, kOutline, 3);
        ink::roundedRectPath(cr, 8, 8, w - 24, h - 24, 8);
        ink::stroke(cr, hex(0xa8322a), 1.5);
        TextStyle head = golden(w - 40);
        head.shadow = false;
        head.outlineWidth = 2.5;
        text(cr, "TRAINING HALL", (w - 10) / 2.0, 28, 17, head);
        TextStyle body;
        body.top = hex(0x3a2414);
        body.bottom = hex(0x3a2414);
        body.outline = hex(0x3a2414);
        // The small help text gets an outline of its own colour and almost no width. A normal
        // outline would thicken the strokes and fill in the letters at size 10.5.
        body.outlineWidth = 0.01;
        body.shadow = false;
        body.maxWidth = w - 44;
        // Lines are 21 apart, at 55, 76 and 97. The inner frame ends at 8 + 104 = 112, so a fourth
        // line at 118 would need a taller panel. body.maxWidth limits each line, this longest one
        // included, to 396 pixels.
        text(cr, "Pad: walk, jump, crouch.  Buttons: kick, heavy, light, guard.", (w - 10) / 2.0, 55, 10.5,
             body);
        text(cr, "Tap a side twice, walk and attack: SPECIAL!", (w - 10) / 2.0, 76, 10.5, body);
        text(cr, "Press FIGHT! when you are ready.", (w - 10) / 2.0, 97, 10.5, body);
    });
}

// A hint with an arrow, blinking over the pad or the buttons.
std::vector<uint8_t> guide(const std::string& word, bool arrowsSideways) {
    // The picture is 230 by 64, with the word in a pill in the upper part. The 24 pixels on either
    // side and the strip below the pill are left for the arrows.
    const int w = 230, h = 64;
    return png(w, h, [&](cairo_t* cr) {
        ink::roundedRectPath(cr, 24, 6, w - 48, 34, 17);
        cairo_set_source_rgba(cr, 0.08, 0.05, 0.05, 0.72);
        cairo_fill_preserve(cr);
        ink::stroke(cr, kGold, 2);
        TextStyle st = golden(w - 70);
        st.shadow = false;
        st.outlineWidth = 2.2;
        text(cr, word, w / 2.0, 23, 13, st);
        // A triangle with the middle of its base at (x, y), pointing along (dx, dy), which must be
        // a unit vector. For (0, 1) the tip is at (x, y + 12) and the base corners are 9 to the
        // left and right.
        auto arrow = [&](double x, double y, double dx, double dy) {
            cairo_new_path(cr);
            cairo_move_to(cr, x + dx * 12, y + dy * 12);
            cairo_line_to(cr, x - dy * 9, y + dx * 9);
            cairo_line_to(cr, x + dy * 9, y - dx * 9);
            cairo_close_path(cr);
            ink::setColor(cr, kOutline);
            cairo_set_line_width(cr, 3);
            cairo_stroke_preserve(cr);
            ink::setColor(cr, kGold);
            cairo_fill(cr);
        };
        if (arrowsSideways) {
            // The side arrows just reach the picture's edges: 12 - 12 = 0 on the left and 218 + 12
            // = 230 on the right. The downward one ends at 50 + 12 = 62 of 64, so none of the
            // three can be made longer without enlarging the picture.
            arrow(12, 23, -1, 0);
            arrow(w - 12, 23, 1, 0);
            arrow(w / 2.0, 50, 0, 1);
        } else {
            // Two downward arrows 55 to either side of the middle, at x = 60 and 170.
            arrow(w / 2.0 - 55, 50, 0, 1);
            arrow(w / 2.0 + 55, 50, 0, 1);
        }
    });
}

// ---- HUD ---------------------------------------------------------------------------------------------

std::vector<uint8_t> bar(int w, int h, const std::vector<std::pair<double, Rgb>>& stops) {
    // Draws the bar in its full state; stops run from top (0) to bottom (1). It fills its
    // rectangle to the edges, since the rounded outline and rim belong to barFrame.
    return png(w, h, [&](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, w, h);
        setVerticalGradient(cr, 0, h, stops);
        cairo_fill(cr);
        // A light strip over the upper part stands for gloss. It starts at y = 1, leaving one row
        // of the base colour above it.
        cairo_rectangle(cr, 0, 1, w, h * 0.3);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
        // Fine segment marks every 10 % so a falling bar reads as a gauge.
        for (int i = 1; i < 10; ++i) {
            // Positions are rounded to whole pixels so that each 1 pixel mark stays sharp instead
            // of being blurred over two columns.
            cairo_rectangle(cr, std::round(w * i / 10.0), 0, 1, h);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
            cairo_fill(cr);
        }
    });
}

// Frame around a bar of w x h: dark well, outline, gold rim.
std::vector<uint8_t> barFrame(int w, int h) {
    // The frame is 6 pixels larger than the bar on each side. The dark well starts at 5 and is w +
    // 2 wide, so a bar laid at (6, 6) keeps one dark pixel around it. The two functions have to be
    // given the same w and h.
    const int fw = w + 12, fh = h + 12;
    return png(fw, fh, [&](cairo_t* cr) {
        ink::roundedRectPath(cr, 1, 1, fw - 2, fh - 2, fh / 2.5);
        ink::flatFill(cr, kOutline);
        ink::roundedRectPath(cr, 3, 3, fw - 6, fh - 6, fh / 3.0);
        setVerticalGradient(cr, 3, fh - 3, {{0, kGold.lighter(0.4)}, {0.5, kGold}, {1, kGold.darker(0.5)}});
        cairo_fill(cr);
        cairo_rectangle(cr, 5, 5, fw - 10, fh - 10);
        setVerticalGradient(cr, 5, fh - 5, {{0, hex(0x1a0a0a)}, {1, hex(0x3a1616)}});
        cairo_fill(cr);
    });
}

// The full orb and its empty slot share picture size, centre and the 8.5 radius, so one can
// replace or cover the other without a shift. Only the full one has a glow, drawn first and
// reaching 13 pixels, to the picture's edge.
std::vector<uint8_t> chargeOrb(bool full) {
    const int s = 26;
    return png(s, s, [&](cairo_t* cr) {
        const double c = s / 2.0;
        if (full) {
            glow(cr, c, c, c, hex(0xffb020), 0.8);
            ink::ellipsePath(cr, c, c, 8.5, 8.5);
            // The inner circle is moved up and left of the centre, which puts the highlight there
            // and makes the flat disc look like a ball.
            cairo_pattern_t* g = cairo_pattern_create_radial(c - 2, c - 3, 1, c, c, 9);
            cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 0.85);
            cairo_pattern_add_color_stop_rgb(g, 0.5, 1, 0.7, 0.15);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.25, 0.05);
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            ink::stroke(cr, kOutline, 2);
        } else {
            ink::ellipsePath(cr, c, c, 8.5, 8.5);
            ink::flatFill(cr, hex(0x2a1e1e), 0.85);
            ink::stroke(cr, kGold.darker(0.3), 2);
        }
    });
}

// Three nested rounded squares, each covering the middle of the last: a 2 pixel outline, a 4 pixel
// gold rim and a dark window 7 pixels in. A frame of 84 leaves a window of 70, one of 92 leaves
// 78.
std::vector<uint8_t> portraitFrame(int s) {
    return png(s, s, [&](cairo_t* cr) {
        ink::roundedRectPath(cr, 1, 1, s - 2, s - 2, 10);
        ink::flatFill(cr, kOutline);
        ink::roundedRectPath(cr, 3, 3, s - 6, s - 6, 9);
        setVerticalGradient(cr, 3, s - 3, {{0, kGold.lighter(0.4)}, {0.5, kGold}, {1, kGold.darker(0.5)}});
        cairo_fill(cr);
        ink::roundedRectPath(cr, 7, 7, s - 14, s - 14, 6);
        setVerticalGradient(cr, 7, s - 7, {{0, hex(0x4a3b52)}, {1, hex(0x1a1420)}});
        cairo_fill(cr);
    });
}

// A strip of ten equal cells, 0 to 9 from left to right, so the cell of digit d starts at x = gw *
// d. Each digit is centred in its own cell, which keeps numbers from jittering as they change.
std::vector<uint8_t> digits(int gw, int gh, const TextStyle& style) {
    return png(gw * 10, gh, [&](cairo_t* cr) {
        for (int d = 0; d < 10; ++d) {
            TextStyle st = style;
            // Replaces whatever limit came with the style, which is why callers can pass golden(0)
            // or fiery(0). Leaving 6 pixels of the cell free keeps outlines from running into the
            // neighbouring digit, so gw must be above 6.
            st.maxWidth = gw - 6;
            text(cr, std::string(1, char('0' + d)), gw * d + gw / 2.0, gh / 2.0, gh * 0.62, st);
        }
    });
}

// A box that typed text is shown in; the active one (where typing goes) has a bright edge.
std::vector<uint8_t> textField(bool active) {
    // Both states have the same size and box, so swapping them moves nothing. The active edge
    // differs in colour and also in width, 3.5 against 2.
    const int w = 300, h = 46;
    return png(w, h, [&](cairo_t* cr) {
        ink::roundedRectPath(cr, 2, 2, w - 4, h - 4, 8);
        cairo_set_source_rgba(cr, 0.08, 0.04, 0.05, 0.92);
        cairo_fill_preserve(cr);
        ink::stroke(cr, active ? kGold : hex(0x7a6a5a), active ? 3.5 : 2);
    });
}

// Printable ASCII from ' ' to '~' in cells of the online page's glyph size, cream on nothing.
std::vector<uint8_t> charMap() {
    // Cell size and column count come from the game's own constants, so the map is cut up by the
    // same numbers it was drawn with. The cell index is the character code minus 32, counted row
    // by row.
    const int gw = game::kOnlineGlyphW, gh = game::kOnlineGlyphH, columns = game::kOnlineGlyphColumns;
    // 126 - 32 + 1 = 95 characters, with both ends counted.
    const int count = '~' - ' ' + 1;
    // Rounds up so that a partly filled last row gets its space: with 16 columns, (95 + 15) / 16
    // gives 6 rows.
    const int rows = (count + columns - 1) / columns;
    return png(gw * columns, gh * rows, [&](cairo_t* cr) {
        TextStyle s;
        s.top = kCream;
        s.bottom = kCream;
        s.outlineWidth = 1.5;
        s.shadow = false;
        s.maxWidth = gw - 1;
        // Starts at 1 because cell 0 is the space character. It stays empty but keeps its place,
        // so the indices after it hold. With 16 columns 'A' (65) has index 33 and lands in row 2,
        // column 1.
        for (int i = 1; i < count; ++i) {
            const double cx = gw * (i % columns) + gw / 2.0, cy = gh * (i / columns) + gh / 2.0;
            text(cr, std::string(1, char(' ' + i)), cx, cy, gh * 0.5, s);
        }
    });
}

// disabled only swaps the colours for greys and can be combined with either pressed state; the job
// list asks for it with pressed false.
std::vector<uint8_t> pauseButton(bool pressed, bool disabled = false) {
    const int s = 54;
    return png(s, s, [&](cairo_t* cr) {
        medallion(cr, s / 2.0, s / 2.0 - 1, s / 2.0 - 1, disabled ? hex(0x5a5a5e) : kRed, pressed);
        const double cy = s / 2.0 - 1 + (pressed ? 1 : 0);
        // With the 1 pixel shift below, the bars cover 19 to 25 and 29 to 35, evenly placed around
        // the middle at 27.
        for (double x : {s / 2.0 - 7, s / 2.0 + 3}) {
            ink::roundedRectPath(cr, x - 1, cy - 10, 6, 20, 2);
            ink::setColor(cr, kOutline);
            cairo_set_line_width(cr, 3);
            cairo_stroke_preserve(cr);
            ink::flatFill(cr, disabled ? hex(0xa8a8a8) : kCream, 1.0, false);
        }
    });
}

// ---- panels, stars, slots ----------------------------------------------------------------------------

// Dark lacquer panel with a gold border and corner knots; `heading` is lettered into its top band.
std::vector<uint8_t> frame(int w, int h, const std::string& heading) {
    return png(w, h, [&](cairo_t* cr) {
        // The shadow lies 4 pixels right of and 6 below the panel and has the same size. That is
        // why the panel ends 6 pixels short of the picture's right and bottom edges.
        ink::roundedRectPath(cr, 6, 8, w - 8, h - 8, 22);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_fill(cr);
        ink::roundedRectPath(cr, 2, 2, w - 8, h - 8, 22);
        ink::flatFill(cr, kOutline);
        // From the outside in, each layer is drawn over the last: outline, gold border, lacquer.
        // The gradient limits repeat the top and bottom of their rectangle (here 5 and 5 + h - 14
        // = h - 9), so change the two together.
        ink::roundedRectPath(cr, 5, 5, w - 14, h - 14, 19);
        setVerticalGradient(cr, 5, h - 9, {{0, kGold.lighter(0.4)}, {0.5, kGold}, {1, kGold.darker(0.5)}});
        cairo_fill(cr);
        ink::roundedRectPath(cr, 11, 11, w - 26, h - 26, 14);
        setVerticalGradient(cr, 11, h - 15, {{0, hex(0x5c1414)}, {0.5, hex(0x3e0e10)}, {1, hex(0x240808)}});
        cairo_fill(cr);
        // Fret pattern band inside the border.
        ink::roundedRectPath(cr, 20, 20, w - 44, h - 44, 8);
        ink::setColor(cr, kGold, 0.45);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Corner knots.
        for (auto [x, y] :
             {std::pair{20.0, 20.0}, {w - 24.0, 20.0}, {20.0, h - 24.0}, {w - 24.0, h - 24.0}}) {
            // A diamond of 9 pixels radius at each corner of the thin gold line, whose rectangle
            // runs from 20 to w - 24 and to h - 24. Moving that line means moving these four
            // points.
            ink::polyPath(cr, x, y, 9, {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}, false);
            ink::flatFill(cr, kGold);
            ink::stroke(cr, kOutline, 1.5);
        }
        // Frames made without a heading leave this band empty. The lettering is centred 3 pixels
        // left of the picture's middle because the panel itself stops short of the right edge.
        if (!heading.empty()) text(cr, heading, (w - 6) / 2.0, 52, 30, golden(w - 90));
    });
}

// The earned star and its empty slot use the same 44 and 19 radii, centre and 5 pixel outline, so
// a filled star exactly covers a slot placed at the same spot.
std::vector<uint8_t> star(bool filled) {
    const int s = ui::kStar;
    return png(s, s, [&](cairo_t* cr) {
        const double c = s / 2.0;
        if (filled) glow(cr, c, c + 2, c, hex(0xffd040), 0.45);
        starPath(cr, c, c + 3, 44, 19);
        ink::setColor(cr, kOutline);
        cairo_set_line_width(cr, 5);
        // Stroked first and kept as the current path; the fill in either branch then hides the
        // inner half of the line.
        cairo_stroke_preserve(cr);
        if (filled) {
            cairo_pattern_t* g = cairo_pattern_create_radial(c - 10, c - 12, 3, c, c, 46);
            cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.98, 0.8);
            cairo_pattern_add_color_stop_rgb(g, 0.45, 1, 0.8, 0.2);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.45, 0.05);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            // A small translucent white star, shifted up and left, reads as a gloss on the gold.
            starPath(cr, c - 4, c - 2, 20, 8);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_fill(cr);
        } else {
            ink::flatFill(cr, hex(0x2a1a1a), 0.9, false);
            starPath(cr, c, c + 3, 38, 16);
            ink::stroke(cr, kGold.darker(0.35), 1.5);
        }
    });
}

std::vector<uint8_t> emptySlot() {
    const int s = ui::kPortrait;
    return png(s, s, [&](cairo_t* cr) {
        // Nested layers as in portraitFrame, but with their own insets of 2, 5 and 10 and larger
        // corners, sized for the portrait slot.
        ink::roundedRectPath(cr, 2, 2, s - 4, s - 4, 14);
        ink::flatFill(cr, kOutline);
        ink::roundedRectPath(cr, 5, 5, s - 10, s - 10, 12);
        setVerticalGradient(cr, 5, s - 5, {{0, kGold.lighter(0.3)}, {1, kGold.darker(0.5)}});
        cairo_fill(cr);
        ink::roundedRectPath(cr, 10, 10, s - 20, s - 20, 9);
        setVerticalGradient(cr, 10, s - 10, {{0, hex(0x3a2a40)}, {1, hex(0x140e18)}});
        cairo_fill(cr);
        // Faint head-and-shoulders silhouette and a plus sign.
        const double c = s / 2.0;
        ink::ellipsePath(cr, c, c - 8, 20, 22);
        // Starts the shoulders as a separate piece of the same path. Head and shoulders are then
        // tinted by one fill and get the same faint white.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, c - 44, s - 12);
        cairo_curve_to(cr, c - 40, c + 22, c + 40, c + 22, c + 44, s - 12);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.09);
        cairo_fill(cr);
        // Both arms of the plus are stroked together in each pass, dark at 14 and then gold at 8.
        // Finishing one arm before the other would put a dark edge across the crossing.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_new_path(cr);
            cairo_move_to(cr, c - 20, c);
            cairo_line_to(cr, c + 20, c);
            cairo_move_to(cr, c, c - 20);
            cairo_line_to(cr, c, c + 20);
            if (pass == 0) {
                ink::setColor(cr, kOutline);
                cairo_set_line_width(cr, 14);
            } else {
                ink::setColor(cr, kGold);
                cairo_set_line_width(cr, 8);
            }
            cairo_stroke(cr);
        }
    });
}

// ---- full-screen pictures ----------------------------------------------------------------------------

std::vector<uint8_t> versusBackground() {
    return jpg(800, 480, [&](cairo_t* cr) {
        // Diagonal split: the player's blue side bottom-left, the opponent's red side top-right.
        cairo_rectangle(cr, 0, 0, 800, 480);
        setVerticalGradient(cr, 0, 480, {{0, hex(0x0c1c3c)}, {1, hex(0x1c4c8c)}});
        cairo_fill(cr);
        // The split runs from (250, 480) to (550, 0) in picture space.
        cairo_move_to(cr, 550, 0);
        // The red side is a four-cornered area laid over the full blue picture, so the slanted
        // edge from (550, 0) to (250, 480) is the only border between the two.
        cairo_line_to(cr, 800, 0);
        cairo_line_to(cr, 800, 480);
        cairo_line_to(cr, 250, 480);
        cairo_close_path(cr);
        setVerticalGradient(cr, 0, 480, {{0, hex(0x8c1a12)}, {1, hex(0x3a0808)}});
        cairo_fill(cr);
        // Speed rays from the centre.
        Rng rng(42);
        for (int i = 0; i < 64; ++i) {
            // 64 rays are 0.098 radians apart. The random shift of up to 0.03 either way and the
            // varying width keep them from looking like a regular wheel.
            const double a = i * 2 * M_PI / 64 + rng.range(-0.03, 0.03);
            const double w = rng.range(0.012, 0.03);
            cairo_new_path(cr);
            cairo_move_to(cr, 400, 240);
            // A length of 900 is well past the corners, which are about 466 from the centre, so
            // the outer ends of the rays are never seen.
            cairo_line_to(cr, 400 + 900 * std::cos(a - w), 240 + 900 * std::sin(a - w));
            cairo_line_to(cr, 400 + 900 * std::cos(a + w), 240 + 900 * std::sin(a + w));
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.03, 0.09));
            cairo_fill(cr);
        }
        // A lightning seam along the split.
        cairo_new_path(cr);
        cairo_move_to(cr, 555, -5);
        double x = 555, y = -5;
        // The zigzag walks down in steps of 18 to 40 and starts and ends outside the picture, so
        // neither end of the line shows. The step must stay above zero or the loop would not
        // finish.
        while (y < 485) {
            y += rng.range(18, 40);
            // Follows the split with a sideways jitter of up to 14: at y = 240 the line is at 555
            // - 150 = 405, near the split's 400. The slope of 300 over 480 has to match the red
            // area above.
            x = 555 - (y / 480.0) * 300 + rng.range(-14, 14);
            cairo_line_to(cr, x, y);
        }
        ink::setColor(cr, hex(0xffe9a0), 0.35);
        cairo_set_line_width(cr, 16);
        // The path is kept so that the thin bright core runs exactly inside the wide faint glow.
        cairo_stroke_preserve(cr);
        ink::setColor(cr, hex(0xfffbe6));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // Floor bands where the portraits stand.
        glow(cr, 133, 330, 180, hex(0x60a0ff), 0.35);
        // The red glow mirrors the blue one through the picture's centre (133 + 667 = 800, 330 +
        // 150 = 480).
        glow(cr, 667, 150, 180, hex(0xff7040), 0.35);
        glow(cr, 400, 240, 150, hex(0xffd070), 0.6);
        text(cr, "VS", 400, 240, 110, fiery(0));
    });
}

std::vector<uint8_t> menuBackground() {
    return jpg(800, 480, [&](cairo_t* cr) {
        // The scene is painted from back to front: sky, sun, ridges and mist, pagoda, pine, birds,
        // petals, shadow. Moving a block changes what covers what. The sky fills the whole
        // picture, as the JPEG needs.
        verticalGradient(cr, 0, 0, 800, 480,
                         {{0, hex(0x2a1846)},
                          {0.35, hex(0x8a3a5a)},
                          {0.62, hex(0xf08a4a)},
                          {0.75, hex(0xffc070)},
                          {1, hex(0xffd890)}});
        glow(cr, 520, 300, 260, hex(0xffe0a0), 0.7);
        ink::ellipsePath(cr, 520, 300, 70, 70);
        ink::flatFill(cr, hex(0xfff0c8), 0.95, false);
        // Layered mountains, lighter with distance.
        const Rgb far = hex(0x9a5a78), mid = hex(0x5a2e54), near = hex(0x2a1430);
        paint::ridgePath(cr, 800, 330, 120, 480, 11);
        // Only the far ridge is slightly see-through, so a little of the sunset colours it; the
        // two nearer ones are solid.
        ink::flatFill(cr, far, 0.9, false);
        paint::ridgePath(cr, 800, 380, 110, 480, 12);
        ink::flatFill(cr, mid, 1.0, false);
        // Mist between the ridges.
        cairo_rectangle(cr, 0, 300, 800, 110);
        // The mist fades to nothing at 300 and 410, the edges of its rectangle, so no border is
        // visible. It is thickest at 70 percent of the way down, y = 377.
        cairo_pattern_t* mist = cairo_pattern_create_linear(0, 300, 0, 410);
        cairo_pattern_add_color_stop_rgba(mist, 0, 1, 0.82, 0.64, 0);
        cairo_pattern_add_color_stop_rgba(mist, 0.7, 1, 0.82, 0.64, 0.35);
        cairo_pattern_add_color_stop_rgba(mist, 1, 1, 0.82, 0.64, 0);
        cairo_set_source(cr, mist);
        cairo_fill(cr);
        cairo_pattern_destroy(mist);
        // Drawn after the mist, so the nearest ridge stays dark and clear while the ones behind it
        // are veiled.
        paint::ridgePath(cr, 800, 440, 60, 480, 13, 0.6);
        ink::flatFill(cr, near, 1.0, false);
        // A pagoda on the right crag: five tiers, each a lit body under an up-swept roof.
        const double px = 690, base = 398;
        for (int f = 0; f < 5; ++f) {
            // Tiers shrink by 7 and rise by 34: widths 58, 51, 44, 37, 30 with feet at 398, 364,
            // 330, 296, 262. A foot 34 higher falls inside the roof below, which spans from 40 to
            // about 24 above its own foot, so the tower has no gaps.
            const double w = 58 - f * 7, y = base - f * 34;
            cairo_new_path(cr);
            cairo_rectangle(cr, px - w * 0.3, y - 26, w * 0.6, 26);
            ink::flatFill(cr, near, 1.0, false);
            // Three lit windows, left, middle and right; their spacing shrinks with the tier while
            // their size stays 5 by 9.
            for (int k = -1; k <= 1; ++k) {
                cairo_new_path(cr);
                cairo_rectangle(cr, px + k * w * 0.18 - 2.5, y - 20, 5, 9);
                ink::flatFill(cr, hex(0xffc868), 0.9, false);
            }
            cairo_new_path(cr);
            // One closed outline from the left eave tip up over the roof, down to the right tip
            // and back along the underside. The tips lie at y - 30, above the lowest part of the
            // underside, which gives the up-swept look.
            cairo_move_to(cr, px - w * 0.95, y - 30);
            cairo_curve_to(cr, px - w * 0.7, y - 28, px - w * 0.5, y - 34, px - w * 0.35, y - 40);
            cairo_line_to(cr, px + w * 0.35, y - 40);
            cairo_curve_to(cr, px + w * 0.5, y - 34, px + w * 0.7, y - 28, px + w * 0.95, y - 30);
            cairo_curve_to(cr, px + w * 0.7, y - 22, px + w * 0.5, y - 24, px + w * 0.4, y - 24);
            cairo_line_to(cr, px - w * 0.4, y - 24);
            cairo_curve_to(cr, px - w * 0.5, y - 24, px - w * 0.7, y - 22, px - w * 0.95, y - 30);
            cairo_close_path(cr);
            ink::flatFill(cr, near, 1.0, false);
        }
        cairo_new_path(cr);
        // The spire spans 194 to 228 and so overlaps the top roof, which begins at 262 - 40 = 222.
        // Its height and that of the rings are fixed numbers for five tiers and have to be changed
        // along with the loop above.
        cairo_rectangle(cr, px - 2, base - 204, 4, 34);
        ink::flatFill(cr, near, 1.0, false);
        for (int k = 0; k < 3; ++k) {
            ink::ellipsePath(cr, px, base - 178 - k * 8, 5 - k, 2.5);
            ink::flatFill(cr, near, 1.0, false);
        }
        glow(cr, px, base - 60, 90, hex(0xffb050), 0.18);
        // A wind-bent pine on the left crag: trunk, boughs, flat clouds of needles.
        Rng rng(5);
        cairo_new_path(cr);
        cairo_move_to(cr, 40, 480);
        cairo_curve_to(cr, 70, 400, 20, 330, 90, 250);
        cairo_curve_to(cr, 120, 215, 160, 205, 210, 190);
        ink::setColor(cr, near);
        cairo_set_line_width(cr, 16);
        cairo_stroke(cr);
        for (auto [x0, y0, x1, y1] : {std::tuple{75.0, 300.0, 150.0, 290.0},
                                      {90.0, 250.0, 40.0, 215.0},
                                      {150.0, 205.0, 250.0, 215.0}}) {
            cairo_new_path(cr);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            // The boughs take only a new width; the dark colour set for the trunk is still the
            // current source.
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
        }
        for (auto [x, y, r] : {std::tuple{150.0, 282.0, 46.0},
                               {45.0, 205.0, 40.0},
                               {120.0, 196.0, 52.0},
                               {235.0, 204.0, 44.0},
                               {195.0, 180.0, 36.0}}) {
            for (int k = 0; k < 7; ++k) {
                // Seven flat ellipses side by side make one cloud of needles. The two minus signs
                // cancel, so the outer ones hang lower: 6 pixels at either end (k = 0 and 6), none
                // in the middle, plus a small random shift.
                ink::ellipsePath(cr, x + (k - 3) * r * 0.28, y - std::abs(k - 3) * -2.0 + rng.range(-3, 3),
                                 r * 0.42, r * 0.2);
                ink::flatFill(cr, near, 1.0, false);
            }
        }
        // Cranes crossing the sun.
        for (auto [x, y, s] : {std::tuple{440.0, 220.0, 1.0}, {480.0, 200.0, 0.8}, {505.0, 236.0, 0.7}}) {
            cairo_new_path(cr);
            cairo_move_to(cr, x - 16 * s, y - 6 * s);
            cairo_curve_to(cr, x - 8 * s, y - 8 * s, x - 3 * s, y - 2 * s, x, y);
            cairo_curve_to(cr, x + 3 * s, y - 2 * s, x + 8 * s, y - 10 * s, x + 18 * s, y - 9 * s);
            ink::setColor(cr, near);
            // The line thins with the bird's scale, from 2.5 down to 1.75, so that smaller birds
            // look farther away rather than heavier.
            cairo_set_line_width(cr, 2.5 * s);
            cairo_stroke(cr);
        }
        // Drifting petals.
        for (int i = 0; i < 40; ++i) {
            const double x = rng.range(0, 800), y = rng.range(0, 420);
            ink::ellipsePath(cr, x, y, rng.range(2, 4), rng.range(1.2, 2.2));
            ink::flatFill(cr, hex(0xffc8d8), rng.range(0.5, 0.9), false);
        }
        // Ground shadow along the bottom edge.
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 420, 800, 60);
        // Fades in from nothing at 420 to 0.8 at the bottom edge. The gradient starts exactly
        // where the rectangle does, so no line shows across the picture.
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, 420, 0, 480);
        cairo_pattern_add_color_stop_rgba(shade, 0, 0.06, 0.03, 0.06, 0);
        cairo_pattern_add_color_stop_rgba(shade, 1, 0.06, 0.03, 0.06, 0.8);
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
    });
}

std::vector<uint8_t> gameTitle() {
    const int w = 600, h = 170;
    return png(w, h, [&](cairo_t* cr) {
        // Red seal circle behind the words.
        glow(cr, w / 2.0, 78, 150, hex(0xff7030), 0.35);
        TextStyle big = fiery(w - 20);
        big.outlineWidth = 6;
        text(cr, "KUNG FU DUEL", w / 2.0, 74, 66, big);
        // Ribbon with the subtitle.
        cairo_new_path(cr);
        // The ribbon's ends are notched 14 pixels deep at half height, x = 134 and 466. Between
        // the notches there are 332 pixels, which is why the subtitle below is limited to 320.
        cairo_move_to(cr, 120, 124);
        cairo_line_to(cr, 480, 124);
        cairo_line_to(cr, 466, 140);
        cairo_line_to(cr, 480, 156);
        cairo_line_to(cr, 120, 156);
        cairo_line_to(cr, 134, 140);
        cairo_close_path(cr);
        ink::flatFill(cr, kLacquer);
        ink::stroke(cr, kOutline, 3);
        TextStyle sub = golden(320);
        sub.shadow = false;
        sub.outlineWidth = 2;
        text(cr, "TWELVE MASTERS  ONE CHAMPION", w / 2.0, 140, 14, sub);
    });
}

// The main menu's notice that progress is not being saved: a dark lacquer strip, the headline in gold and
// the reason below it in cream.
std::vector<uint8_t> notSavedBanner(const char* reason) {
    // Only the reason varies. Its line is set at size 11 with the same 480 pixel limit as the
    // headline, so keep new reasons short enough to stay readable.
    const int w = 520, h = 60;
    return png(w, h, [&](cairo_t* cr) {
        ink::roundedRectPath(cr, 3, 3, w - 6, h - 6, 12);
        cairo_set_source_rgba(cr, 0.10, 0.05, 0.05, 0.88);
        cairo_fill_preserve(cr);
        ink::stroke(cr, kGold, 3);
        TextStyle head = golden(w - 40);
        head.outlineWidth = 2.5;
        text(cr, "PROGRESS IS NOT BEING SAVED", w / 2.0, 21, 16, head);
        TextStyle small;
        small.top = kCream;
        small.bottom = kCream;
        small.outlineWidth = 1.5;
        small.shadow = false;
        small.maxWidth = w - 40;
        text(cr, reason, w / 2.0, 43, 11, small);
    });
}

}  // namespace

// Lists each picture as a file path with a function that makes its bytes. Nothing is drawn here:
// the functions run when the caller invokes them, after this function has returned, so what they
// capture must be held by value.
std::vector<PictureJob> uiPictureJobs() {
    std::vector<PictureJob> jobs;
    // Capturing jobs by reference is fine here, as add is used only while this function runs and
    // is not stored in a job.
    auto add = [&](std::string path, std::function<std::vector<uint8_t>()> make) {
        jobs.push_back({std::move(path), std::move(make)});
    };
    // Buttons with words, each with a pressed look where a layout shows one.
    struct Word {
        // Path without its ending: the loop below appends .png, and _down.png for the pressed
        // look.
        const char* path;
        const char* word;
        int w, h;
        Rgb body;
        // False means that no _down picture is produced, as for PLAY and BACK, so a layout must
        // not ask for one.
        bool pressedLook;
    };
    const Word words[] = {
        {"MainScene/start", "START", 250, 80, kRed, true},
        {"MainScene/challenge", "CHALLENGE", 250, 80, kBlue, true},
        // Lower than the two mode buttons: it fits under them, above the screen's bottom edge.
        {"MainScene/versus", "VERSUS", 230, 54, kPlum, true},
        {"play", "PLAY", 190, 70, kJade, false},
        {"back", "BACK", 190, 70, kBrown, false},
        {"PauseLayer/resume", "RESUME", 240, 76, kJade, true},
        {"PauseLayer/menu", "MENU", 240, 76, kBrown, true},
        {"EndScene/continue", "CONTINUE", 240, 76, kRed, true},
        {"EndScene/restart", "RESTART", 220, 76, kJade, true},
        {"EndScene/menu", "MENU", 220, 76, kBrown, true},
        {"EndScene/rematch", "REMATCH", 220, 76, kJade, true},
        {"ControllerScene/fightButton", "FIGHT!", 180, 70, kRed, true},
        {"MainScene/controls", "CONTROLS", 170, 56, kSteel, true},
        {"ControlsEditor/minus", "-", 56, 56, kSteel, true},
        {"ControlsEditor/plus", "+", 56, 56, kSteel, true},
        {"ControlsEditor/motionOff", "REDUCE MOTION: OFF", 300, 60, kBrown, true},
        {"ControlsEditor/motionOn", "REDUCE MOTION: ON", 300, 60, kJade, true},
        {"ControlsEditor/reset", "RESET", 170, 60, kBrown, true},
        {"ControlsEditor/done", "DONE", 170, 60, kJade, true},
        {"OnlineScene/twoPlayers", "TWO PLAYERS HERE", 320, 70, kPlum, true},
        {"OnlineScene/online", "ONLINE", 320, 70, kBlue, true},
        {"OnlineScene/host", "HOST", 170, 60, kRed, true},
        {"OnlineScene/join", "JOIN", 170, 60, kBlue, true},
        {"OnlineScene/back", "BACK", 190, 64, kBrown, true},
    };
    for (const Word& b : words) {
        // The entry is copied into the job because the table is a local. The copy holds pointers
        // to string literals, which last as long as the program.
        add(std::string(b.path) + ".png", [b] { return button(b.word, b.w, b.h, b.body, false); });
        if (b.pressedLook)
            add(std::string(b.path) + "_down.png", [b] { return button(b.word, b.w, b.h, b.body, true); });
    }
    // The versus and online pages.
    add("OnlineScene/versusTitle.png",
        [] { return title("VERSUS", 400, 96, 50, golden(380), kLacquer, 0.9, 40); });
    add("OnlineScene/onlineTitle.png",
        [] { return title("PLAY ONLINE", 440, 90, 44, golden(420), kLacquer, 0.9, 41); });
    // Small captions without strokes: the alpha of 0 means kOutline and the seed leave no trace.
    // The text limit is the width less 20, so a 440 wide hint has 420 for its words.
    auto caption = [&](const char* path, const char* words, int w, uint64_t seed) {
        add(path, [words, w, seed] {
            TextStyle s = label(w - 20);
            s.outlineWidth = 2.5;
            return title(words, w, 36, 16, s, kOutline, 0.0, seed);
        });
    };
    caption("OnlineScene/portLabel.png", "PORT", 140, 42);
    caption("OnlineScene/addressLabel.png", "ADDRESS", 140, 43);
    caption("OnlineScene/hostHint.png", "WAIT FOR THE OTHER GAME ON THIS UDP PORT", 440, 44);
    caption("OnlineScene/joinHint.png", "THE HOST'S NAME OR ADDRESS AND ITS PORT: HOST:PORT", 440, 45);
    add(game::kOnlineFieldPicture, [] { return textField(false); });
    add(game::kOnlineActiveFieldPicture, [] { return textField(true); });
    add("OnlineScene/waiting.png", [] {
        TextStyle s = golden(500);
        s.outlineWidth = 3;
        return title("WAITING FOR THE OTHER PLAYER", 520, 50, 22, s, kLacquer, 0.8, 46);
    });
    add(game::kOnlineCharMap, [] { return charMap(); });
    // An online fight that stopped: the message and the line under it.
    add("EndScene/desync.png", [] { return title("DESYNC", 400, 96, 50, ashen(380), kOutline, 0.8, 47); });
    add("EndScene/opponentLeft.png",
        [] { return title("OPPONENT LEFT", 460, 96, 46, ashen(440), kOutline, 0.8, 48); });
    caption("EndScene/desyncLine.png", "THE TWO GAMES DISAGREED; BOTH REPLAYS WERE KEPT", 440, 49);
    caption("EndScene/opponentLeftLine.png", "THE OTHER GAME LEFT, OR SENT NO WORD FOR 3 SECONDS", 440, 50);
    // Intro titles: at most 200 wide so that they start and end off screen.
    add(game::kReadyPicture, [] {
        // The limit of 184 leaves 8 pixels free on either side of the 200 wide picture for the
        // thick outline.
        TextStyle s = golden(184);
        s.outlineWidth = 5;
        // The last argument switches on the dark ink band, as for the FIGHT! and K.O. pictures.
        return title("READY", 200, 96, 46, s, hex(0x2a6cb0), 0.9, 1, true);
    });
    add(game::kFightPicture, [] {
        TextStyle s = fiery(184);
        s.outlineWidth = 5;
        return title("FIGHT!", 200, 96, 50, s, hex(0xb3261e), 0.95, 2, true);
    });
    add("EndScene/gameOver.png",
        [] { return title("GAME OVER", 440, 96, 50, ashen(420), kOutline, 0.8, 3); });
    add("EndScene/youLost.png", [] { return title("YOU LOST", 400, 96, 50, ashen(380), kOutline, 0.8, 4); });
    add("EndScene/victory.png", [] { return title("VICTORY!", 400, 96, 50, golden(380), kLacquer, 0.9, 5); });
    add("EndScene/player1Wins.png",
        [] { return title("PLAYER 1 WINS", 460, 96, 46, golden(440), kLacquer, 0.9, 30); });
    add("EndScene/player2Wins.png",
        [] { return title("PLAYER 2 WINS", 460, 96, 46, golden(440), kLacquer, 0.9, 31); });
    add("EndScene/draw.png", [] { return title("DRAW", 400, 96, 50, ashen(380), kOutline, 0.8, 32); });
    for (int p = 1; p <= 2; ++p) {
        // Built once per player and copied into both jobs below, because this string is gone by
        // the time they run.
        const std::string who = "PLAYER " + std::to_string(p);
        // A dark band with a gold edge, laid over the select screen's heading between its two buttons.
        add(p == 1 ? game::kPlayer1PickPicture : game::kPlayer2PickPicture, [who] {
            const int w = 350, h = 46;
            return png(w, h, [&](cairo_t* cr) {
                ink::roundedRectPath(cr, 2, 2, w - 4, h - 4, 10);
                // Fully opaque, unlike the other bands, so the heading beneath does not show
                // through.
                cairo_set_source_rgba(cr, 0.16, 0.06, 0.05, 1.0);
                cairo_fill_preserve(cr);
                ink::stroke(cr, kGold, 2.5);
                TextStyle s = golden(w - 30);
                s.outlineWidth = 3;
                text(cr, who + " PICKS", w / 2.0, h / 2.0, 22, s);
            });
        });
        add(p == 1 ? game::kPlayer1TagPicture : game::kPlayer2TagPicture, [who, p] {
            TextStyle s = fiery(200);
            s.outlineWidth = 4;
            return title(who, 220, 56, 30, s, kOutline, 0.0, uint64_t(35 + p));
        });
    }
    add("EndScene/levelClear.png",
        [] { return title("LEVEL CLEAR!", 440, 90, 44, golden(420), kLacquer, 0.9, 6); });
    add("EndScene/unlocked.png", [] {
        TextStyle s = fiery(220);
        s.outlineWidth = 3;
        return title("UNLOCKED", 240, 44, 22, s, kOutline, 0.0, 7);
    });
    add("EndScene/nextHero.png", [] {
        TextStyle s = label(340);
        s.outlineWidth = 2.5;
        return title("YOUR NEXT HERO STEPS IN", 360, 34, 15, s, kOutline, 0.0, 10);
    });
    add("EndScene/challengeOver.png", [] {
        TextStyle s = label(340);
        s.outlineWidth = 2.5;
        return title("YOUR WHOLE TEAM HAS FALLEN", 360, 34, 15, s, kOutline, 0.0, 11);
    });
    add("EndScene/maxCombo.png", [] {
        TextStyle s = label(200);
        s.outlineWidth = 3;
        return title("MAX COMBO", 220, 44, 22, s, kOutline, 0.0, 8);
    });
    add(game::kEditorHintPicture, [] {
        TextStyle s = label(440);
        s.outlineWidth = 2.5;
        return title("DRAG THE PAD AND THE BUTTONS", 460, 36, 16, s, kOutline, 0.0, 12);
    });
    add(game::kEditorSizePicture, [] {
        TextStyle s = label(110);
        s.outlineWidth = 2.5;
        return title("SIZE %", 120, 40, 18, s, kOutline, 0.0, 13);
    });
    add(game::kEditorOpacityPicture, [] {
        TextStyle s = label(180);
        s.outlineWidth = 2.5;
        return title("IDLE OPACITY %", 190, 40, 16, s, kOutline, 0.0, 14);
    });
    // One picture per challenge level, counted from 1 up to and including the game's own constant.
    // Raising that constant adds pictures here without further edits.
    for (int level = 1; level <= game::kChallengeLevels; ++level)
        add(game::challengeLevelPicture(level), [level] {
            TextStyle s = golden(122);
            s.outlineWidth = 3;
            return title("LEVEL " + std::to_string(level), 130, 36, 17, s, kOutline, 0.0,
                         uint64_t(20 + level));
        });
    add(game::kKnockOutPicture, [] {
        TextStyle s = fiery(340);
        s.outlineWidth = 7;
        return title("K.O.", 340, 150, 96, s, hex(0xb3261e), 0.95, 15, true);
    });
    // An empty heading leaves the top band free; only the pause frame has its word built in.
    add("EndScene/frame.png", [] { return frame(540, 400, ""); });
    add("EndScene/frameSmall.png", [] { return frame(480, 300, ""); });
    add("EndScene/star.png", [] { return star(true); });
    add("EndScene/starSlot.png", [] { return star(false); });
    add("EndScene/heroFrame.png", [] { return portraitFrame(92); });
    add("EndScene/digits.png", [] { return digits(ui::kEndGlyphW, ui::kEndGlyphH, golden(0)); });
    add("PauseLayer/frame.png", [] { return frame(380, 400, "PAUSED"); });
    // Switches of the main menu and the empty team slot.
    add(game::kMusicOnPicture, [] { return switchIcon(true, true); });
    add(game::kMusicOffPicture, [] { return switchIcon(true, false); });
    add(game::kSoundOnPicture, [] { return switchIcon(false, true); });
    add(game::kSoundOffPicture, [] { return switchIcon(false, false); });
    add(game::kEmptyTeamSlot, [] { return emptySlot(); });
    // HUD.
    add("FightScene/hpBar.png", [] {
        return bar(ui::kHpBarW, ui::kHpBarH, {{0, hex(0xfff080)}, {0.45, hex(0xffb020)}, {1, hex(0xd04010)}});
    });
    add("FightScene/mpBar.png", [] {
        return bar(ui::kMpBarW, ui::kMpBarH, {{0, hex(0xb0f0ff)}, {0.5, hex(0x30a0f0)}, {1, hex(0x1040a0)}});
    });
    // Takes the same size constants as the bar picture, so the frame follows when the bar is
    // resized.
    add("FightScene/hpFrame.png", [] { return barFrame(ui::kHpBarW, ui::kHpBarH); });
    add("FightScene/mpFrame.png", [] { return barFrame(ui::kMpBarW, ui::kMpBarH); });
    add("FightScene/charge.png", [] { return chargeOrb(true); });
    add("FightScene/chargeSlot.png", [] { return chargeOrb(false); });
    add("FightScene/portraitFrame.png", [] { return portraitFrame(84); });
    add("FightScene/pause.png", [] { return pauseButton(false); });
    add("FightScene/pause_down.png", [] { return pauseButton(true); });
    add("FightScene/pause_off.png", [] { return pauseButton(false, true); });
    add("FightScene/combo.png", [] {
        TextStyle s = fiery(124);
        s.outlineWidth = 3;
        return title("COMBO", 130, 36, 20, s, kOutline, 0.0, 9);
    });
    add("FightScene/comboDigits.png", [] {
        TextStyle s = fiery(0);
        s.outlineWidth = 4;
        return digits(ui::kComboGlyphW, ui::kComboGlyphH, s);
    });
    // Controller.
    add("ControllerScene/pad.png", [] { return padPicture(); });
    add("ControllerScene/knob.png", [] { return knob(); });
    // The order must match the indices of actionButton: kick, heavy, light, guard. Swapping two
    // names here would put the wrong picture under a name without any error.
    const char* actions[] = {"ti", "zhongji", "qingji", "fangyu"};
    for (int i = 0; i < 4; ++i) {
        add(std::string("ControllerScene/") + actions[i] + ".png", [i] { return actionButton(i, false); });
        add(std::string("ControllerScene/") + actions[i] + "_down.png",
            [i] { return actionButton(i, true); });
    }
    add("ControllerScene/introduce.png", [] { return helpPanel(); });
    add("ControllerScene/guideMove.png", [] { return guide("DRAG TO MOVE", true); });
    add("ControllerScene/guideAtk.png", [] { return guide("TAP TO ATTACK", false); });
    // Full-screen pictures.
    add(game::kVersusBackground, [] { return versusBackground(); });
    // The ending has to agree with the encoder: menuBackground goes through jpg, while the other
    // pictures named here by a literal path go through png.
    add("MainScene/MainSceneBg.jpg", [] { return menuBackground(); });
    add("MainScene/title.png", [] { return gameTitle(); });
    add(game::kNotSavedUnreadablePicture,
        [] { return notSavedBanner("The settings file cannot be read. It is left as it is."); });
    add(game::kNotSavedInUsePicture,
        [] { return notSavedBanner("Another game is using the same data folder."); });
    return jobs;
}

}  // namespace screens
