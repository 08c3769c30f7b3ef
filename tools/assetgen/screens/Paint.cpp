// Shared strokes of the screen pictures. Text uses cairo's own font selection with the DejaVu faces, and
// refuses to draw when fontconfig would hand a substitute for them.
#include "tools/assetgen/screens/Paint.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string>

#include "tools/assetgen/screens/Rng.h"

namespace screens::paint {

namespace {

// The family fontconfig gives for `wanted` in bold, or "" when it finds nothing.
std::string matchedFamily(const char* wanted) {
    // Both patterns made here belong to this function and are destroyed before it returns; a null
    // from the parser leaves nothing to free.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wanted));
    if (!pattern) return "";
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    // The two substitutions must precede FcFontMatch: they apply the configured rules and fill in
    // defaults. The match is a nearest font, not an exact one, so the caller has to compare the
    // returned name.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string family;
    FcChar8* name = nullptr;
    // The name points into the match's own storage, so it is copied before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
        family = reinterpret_cast<const char*>(name);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

// Every word of the game is lettered in the one DejaVu family (Debian's fonts-dejavu-core): a missing face
// would silently become some unrelated font, so the pictures are not drawn at all then.
void requireDejaVu() {
    // The lookup runs once per process and its outcome stays in the static string. The throw sits
    // outside call_once: an exception leaving it would keep the flag unset and repeat the lookup,
    // whereas now each later call throws the same message.
    static std::once_flag once;
    static std::string problem;
    std::call_once(once, [] {
        for (const char* face : {"DejaVu Sans", "DejaVu Serif"}) {
            const std::string got = matchedFamily(face);
            if (got != face)
                problem += std::string(problem.empty() ? "" : "; ") + "font '" + face +
                           "' is not installed (" +
                           (got.empty() ? "no font found" : "fontconfig offers '" + got + "'") +
                           "): install fonts-dejavu-core";
        }
    });
    if (!problem.empty()) throw std::runtime_error(problem);
}

// Changes the context's font state for good, so both callers wrap it in cairo_save and
// cairo_restore.
void selectFont(cairo_t* cr, double size, bool serif) {
    requireDejaVu();
    cairo_select_font_face(cr, serif ? "DejaVu Serif" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    // The requested size is a cap height, cairo's is the em: a size of 73 asks for an em of 100.
    cairo_set_font_size(cr, size / 0.73);  // DejaVu capitals are about 0.73 of the em
    cairo_font_options_t* o = cairo_font_options_create();
    // Without hinting, outlines and metrics are not rounded to the pixel grid, so measured widths
    // scale smoothly with the size.
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

}  // namespace

// Returns the width of the ink, not the advance: side bearings and trailing spaces do not count.
double textWidth(cairo_t* cr, const std::string& s, double size, bool serif) {
    cairo_save(cr);
    selectFont(cr, size, serif);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_restore(cr);
    return e.width;
}

// Measures first, moves the origin to the centre, then paints back to front: shadow, outline,
// gradient fill.
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, const TextStyle& style) {
    cairo_save(cr);
    selectFont(cr, size, style.serif);
    cairo_text_extents_t e, cap;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_text_extents(cr, "H", &cap);
    // Ink 300 wide with a maxWidth of 240 gives 0.8; the height stays. The outline is not part of
    // the measured width, so it reaches a little past maxWidth.
    const double squeeze = (style.maxWidth > 0 && e.width > style.maxWidth) ? style.maxWidth / e.width : 1.0;
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, squeeze, 1.0);
    // Centres the ink, not the advance: a bearing of 2 and a width of 100 give x = -52, so the ink
    // runs from -50 to 50. The height comes from "H" instead of the string, so descenders do not
    // shift the baseline.
    const double x = -(e.x_bearing + e.width / 2), y = -cap.y_bearing / 2;
    const double ow = style.outlineWidth > 0 ? style.outlineWidth : size * 0.1;
    if (style.shadow) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + size * 0.05, y + size * 0.07);
        cairo_text_path(cr, s.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_set_line_width(cr, 2 * ow);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    heroes::ink::setColor(cr, style.outline);
    // A stroke straddles the letter's edge and the fill covers its inner half, so twice the width
    // leaves ow visible outside.
    cairo_set_line_width(cr, 2 * ow);
    cairo_stroke_preserve(cr);
    // Runs from cap top to baseline; descenders below it keep the bottom colour, as cairo pads
    // gradients.
    setVerticalGradient(cr, y + cap.y_bearing, y,
                        {{0, style.top}, {0.55, style.top.mix(style.bottom, 0.5)}, {1, style.bottom}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void setVerticalGradient(cairo_t* cr, double y0, double y1, const std::vector<std::pair<double, Rgb>>& stops,
                         double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgba(g, at, c.r, c.g, c.b, alpha);
    // The context takes its own reference to the pattern, so ours can be dropped at once.
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
}

void verticalGradient(cairo_t* cr, double x, double y, double w, double h,
                      const std::vector<std::pair<double, Rgb>>& stops) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    setVerticalGradient(cr, y, y + h, stops);
    cairo_fill(cr);
}

void plaque(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& body,
            bool pressed) {
    using namespace heroes::ink;
    // Both states stay inside the same box, so their pictures can be swapped in place. With h = 60
    // the outline spans 1.5 to 54.5 normally and 4.5 to 58.5 pressed, while the shadow ends at 60
    // in both.
    const Rgb b = pressed ? body.darker(0.22) : body;
    const double drop = pressed ? 1.0 : 4.0;
    // Shadow under the plaque; pressed plaques sit lower, on their shadow.
    roundedRectPath(cr, x + 1, y + 1 + drop, w - 2, h - 2 - drop + 1, radius);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    const double top = y + (pressed ? 3.0 : 0.0), hh = h - drop - (pressed ? 2.0 : 0.0);
    roundedRectPath(cr, x + 1.5, top + 1.5, w - 3, hh - 3, radius);
    flatFill(cr, kOutline);
    roundedRectPath(cr, x + 3.5, top + 3.5, w - 7, hh - 7, radius - 2);
    setVerticalGradient(cr, top, top + hh, {{0, kGold.lighter(0.45)}, {0.5, kGold}, {1, kGold.darker(0.45)}});
    cairo_fill(cr);
    roundedRectPath(cr, x + 7, top + 7, w - 14, hh - 14, std::max(2.0, radius - 5));
    setVerticalGradient(cr, top + 7, top + hh - 7, {{0, b.lighter(0.3)}, {0.48, b}, {1, b.darker(0.35)}});
    cairo_fill_preserve(cr);
    stroke(cr, kOutline.mix(b, 0.3), 1.4);
    // Gloss on the upper half.
    roundedRectPath(cr, x + 10, top + 9, w - 20, (hh - 18) * 0.42, std::max(2.0, radius - 8));
    // The gloss needs w above 20 and hh above 18 to have any area.
    cairo_pattern_t* gl = cairo_pattern_create_linear(0, top + 9, 0, top + 9 + (hh - 18) * 0.42);
    cairo_pattern_add_color_stop_rgba(gl, 0, 1, 1, 1, pressed ? 0.12 : 0.32);
    cairo_pattern_add_color_stop_rgba(gl, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, gl);
    cairo_fill(cr);
    cairo_pattern_destroy(gl);
}

void medallion(cairo_t* cr, double cx, double cy, double r, const Rgb& body, bool pressed) {
    using namespace heroes::ink;
    const Rgb b = pressed ? body.darker(0.25) : body;
    // Unpressed, the shadow ends at cy + r + 2.5, so the canvas needs room below the circle.
    ellipsePath(cr, cx + 1.5, cy + (pressed ? 1.5 : 3.5), r - 1, r - 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    const double c = cy + (pressed ? 1.0 : 0.0);
    const double rr = r - 3;
    ellipsePath(cr, cx, c, rr, rr);
    flatFill(cr, kOutline);
    ellipsePath(cr, cx, c, rr - 2, rr - 2);
    setVerticalGradient(cr, c - rr, c + rr,
                        {{0, kGold.lighter(0.45)}, {0.5, kGold}, {1, kGold.darker(0.45)}});
    cairo_fill(cr);
    ellipsePath(cr, cx, c, rr - 6, rr - 6);
    // The small circle lies up and to the left, which puts the highlight there.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - rr * 0.3, c - rr * 0.35, rr * 0.1, cx, c, rr);
    const Rgb l = b.lighter(0.35), d = b.darker(0.4);
    cairo_pattern_add_color_stop_rgb(g, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(g, 0.6, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    stroke(cr, kOutline.mix(b, 0.3), 1.4);
    // Gloss crescent.
    ellipsePath(cr, cx, c - rr * 0.38, rr * 0.62, rr * 0.36);
    // The ellipse spans c - 0.74 rr to c - 0.02 rr, so the white has all but faded at its lower
    // edge.
    cairo_pattern_t* gl = cairo_pattern_create_linear(0, c - rr * 0.74, 0, c);
    cairo_pattern_add_color_stop_rgba(gl, 0, 1, 1, 1, pressed ? 0.12 : 0.3);
    cairo_pattern_add_color_stop_rgba(gl, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, gl);
    cairo_fill(cr);
    cairo_pattern_destroy(gl);
}

// Adds a subpath without clearing the current path; the caller paints it.
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Y grows downward, so -90 degrees is the top point; steps of 36 degrees alternate outer
        // and inner corners.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2 == 0) ? rOuter : rInner;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void ridgePath(cairo_t* cr, double w, double baseY, double amplitude, double bottom, uint64_t seed,
               double roughness) {
    // Midpoint displacement over 2^k + 1 points.
    const int n = 257;
    std::vector<double> h(n, 0.0);
    Rng rng(seed);
    h[0] = rng.range(0.2, 0.8);
    h[n - 1] = rng.range(0.2, 0.8);
    double spread = 0.6;
    // The first pass sets h[128] from both ends, the next h[64] and h[192], down to the odd
    // indices. n - 1 must be a power of two, so that both neighbours are already set and in range.
    for (int step = n - 1; step > 1; step /= 2) {
        for (int i = step / 2; i < n; i += step)
            h[i] = (h[i - step / 2] + h[i + step / 2]) / 2 + (rng.uniform() - 0.5) * spread;
        spread *= roughness;
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 0, bottom);
    // Clamping keeps the ridge between baseY and 1.2 amplitudes above it.
    for (int i = 0; i < n; ++i)
        cairo_line_to(cr, w * i / (n - 1), baseY - amplitude * std::clamp(h[i], 0.0, 1.2));
    cairo_line_to(cr, w, bottom);
    cairo_close_path(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.4, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    // Drops leftover points, which the arc would otherwise join with a line.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace screens::paint
