// Names are lettered in light colours with a dark edge on a clear ground, so they read on any screen.
#include "tools/assetgen/heroes/HeroNames.h"

#include <cairo.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "tools/assetgen/heroes/AtlasPacker.h"

namespace heroes {

// Holds the fighters' names and styles and letters them into PNG bytes. A request checks the hero
// id, builds one or two text lines with size and colour, and hands them to letter(). That measures
// the lines on a scratch surface, sizes the picture from the result, then draws each line as a
// dark stroke under a light fill. Measuring and drawing must use the same font setup, or the
// centring would be off.
const std::vector<HeroName>& heroNames() {
    // Built once on the first call; C++ guards that first call, which matters because heroes are
    // generated in parallel. The position in the list is the hero id, so reordering rows gives
    // fighters the wrong names.
    static const std::vector<HeroName> names = {
        {"Hei Lanfeng", "Night katana: low, quick draws"},
        {"Tie Shanbo", "Great sword: rooted, wide arcs"},
        {"Zui Laoqiu", "Drunken gourd: lurches and frost"},
        {"Tian Mangzi", "Farmer's fists: stance and stamps"},
        {"Jin Feiyan", "Flying feet: high kicks, light steps"},
        {"Lei Zhaohu", "Nunchaku: whips from high"},
        {"Ku Liangge", "Reaper's sickle: hooks from low"},
        {"Hua Yuelin", "Dancing fan: sweeps on one leg"},
        {"Bai Wenchuan", "Boxer's guard: jabs and chains"},
        {"Huo Dachen", "Broadsword: heavy lunges, fire"},
        {"Lan Qiuyue", "Crescent sickle: wheels and waves"},
        {"Kong Xinghui", "Monk's staff: thrusts, golden palm"},
        {"Zhen Tiehou", "Iron warlord: the floor shakes"},
    };
    return names;
}

namespace {

struct Line {
    std::string text;
    double size;
    double r, g, b;
};

// Lines centred one under the other on a picture just big enough for them.
std::vector<uint8_t> letter(const std::vector<Line>& lines) {
    // Used for both measuring and drawing. With hinting off, advances are not rounded to whole
    // pixels, so the measured widths hold on the final surface.
    auto face = [](cairo_t* cr, double size) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, size);
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cr, o);
        cairo_font_options_destroy(o);
    };
    // Measure on a scratch surface.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> scratch(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1), cairo_surface_destroy);
    cairo_t* m = cairo_create(scratch.get());
    // Starts at 6 for a margin of 3 above and 3 below. The card adds 22 * 1.25 and 13 * 1.25,
    // giving 49.75, rounded up to 50 pixels.
    double width = 0, height = 6;
    std::vector<double> widths;
    for (const Line& l : lines) {
        face(m, l.size);
        cairo_text_extents_t e;
        cairo_text_extents(m, l.text.c_str(), &e);
        widths.push_back(e.x_advance);
        width = std::max(width, e.x_advance);
        height += l.size * 1.25;
    }
    cairo_destroy(m);
    const int w = static_cast<int>(std::ceil(width)) + 8, h = static_cast<int>(std::ceil(height));
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    double y = 3;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        face(cr, l.size);
        // Moves from the line's top to its baseline: the card's baselines are at 25 and 43.5.
        y += l.size;
        cairo_move_to(cr, (w - widths[i]) / 2, y);
        cairo_text_path(cr, l.text.c_str());
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0.08, 0.06, 0.1, 0.92);
        cairo_set_line_width(cr, std::max(2.5, l.size * 0.2));
        // Stroke before fill: the fill then covers the inner half of the stroke and leaves the
        // dark edge outside the letters.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, l.r, l.g, l.b);
        cairo_fill(cr);
        y += l.size * 0.25;
    }
    cairo_destroy(cr);
    return encodePng(surface.get());
}

const HeroName& nameOf(int heroId) {
    if (heroId < 0 || heroId >= static_cast<int>(heroNames().size()))
        throw std::runtime_error("no hero " + std::to_string(heroId));
    return heroNames()[static_cast<size_t>(heroId)];
}

}  // namespace

std::vector<uint8_t> paintNameCard(int heroId) {
    const HeroName& n = nameOf(heroId);
    return letter({{n.name, 22, 1.0, 0.86, 0.42}, {n.style, 13, 0.96, 0.94, 0.9}});
}

std::vector<uint8_t> paintNameLabel(int heroId) {
    return letter({{nameOf(heroId).name, 14, 1.0, 0.92, 0.7}});
}

}  // namespace heroes
