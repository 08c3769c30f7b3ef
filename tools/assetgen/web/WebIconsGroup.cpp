// Asset group "webicons": the web app's icons, Web/icon-192.png, Web/icon-512.png and
// Web/icon-maskable-512.png (the whole square filled, the picture inside the middle 80 %, as launchers
// cut maskable icons to any shape). The first hero's portrait on a lacquer-red medallion with a gold rim.
// The web build copies them into the site; the game itself never loads them.
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>

#include "tools/assetgen/Generator.h"
#include "tools/assetgen/heroes/AtlasPacker.h"
#include "tools/assetgen/heroes/HeroKit.h"
#include "tools/assetgen/heroes/PortraitPainter.h"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The plain icon is the medallion alone; the maskable one keeps it inside the safe zone on a dark square.
std::vector<uint8_t> paintIcon(cairo_surface_t* portrait, int size, bool maskable) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), &cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    const double c = size / 2.0;
    if (maskable) {
        cairo_set_source_rgb(cr, 0.08, 0.02, 0.02);
        cairo_paint(cr);
    }
    const double radius = (maskable ? 0.40 : 0.48) * size;
    // Gold rim, then the red disc with light from the top left.
    cairo_arc(cr, c, c, radius, 0, 2 * M_PI);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, 0, size, size);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.86, 0.45);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.62, 0.42, 0.10);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    const double inner = radius * 0.92;
    cairo_arc(cr, c, c, inner, 0, 2 * M_PI);
    cairo_pattern_t* red =
        cairo_pattern_create_radial(c - inner * 0.35, c - inner * 0.4, inner * 0.1, c, c, inner);
    cairo_pattern_add_color_stop_rgb(red, 0, 0.86, 0.18, 0.12);
    cairo_pattern_add_color_stop_rgb(red, 1, 0.40, 0.04, 0.04);
    cairo_set_source(cr, red);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(red);
    // The middle of the portrait (without its frame) fills the disc, clipped to it.
    cairo_clip(cr);
    const double half = heroes::PortraitPainter::kSize / 2.0;
    const double scale = inner / (half * 0.8);
    cairo_translate(cr, c, c);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, portrait, -half, -half);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    return heroes::encodePng(surface.get());
}

void generateWebIcons(const assetgen::GenContext& ctx) {
    const heroes::HeroKit kit(heroes::heroLooks().front());
    auto portrait = heroes::PortraitPainter::paint(kit);
    ctx.writeFile("Web/icon-192.png", paintIcon(portrait.get(), 192, false));
    ctx.writeFile("Web/icon-512.png", paintIcon(portrait.get(), 512, false));
    ctx.writeFile("Web/icon-maskable-512.png", paintIcon(portrait.get(), 512, true));
}

const assetgen::GroupRegistration webIconsGroupRegistration{"webicons", &generateWebIcons};

}  // namespace
