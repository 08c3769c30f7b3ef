// Painting on a padded canvas and trimming to the visible pixels keeps the atlases small.
#include "tools/assetgen/heroes/Picture.h"

#include <cmath>
#include <cstdint>

namespace heroes {

namespace {

// Takes over the one reference that a cairo create call returns, so a surface passed here must not
// also be destroyed by hand.
std::shared_ptr<cairo_surface_t> own(cairo_surface_t* s) {
    return {s, cairo_surface_destroy};
}

}  // namespace

Picture Picture::paint(std::string name, double x0, double y0, double x1, double y1,
                       const std::function<void(cairo_t*)>& draw) {
    const int pad = 3;
    const int w = static_cast<int>(std::ceil(x1 - x0)) + 2 * pad;
    const int h = static_cast<int>(std::ceil(y1 - y0)) + 2 * pad;
    // Canvas pixel of the bone origin, rounded so that it falls on a whole pixel; the padding
    // absorbs the rounding. With y1 = 20, py is 23 and bone height 20 lands at canvas y 3.
    const double px = std::round(-x0) + pad, py = std::round(y1) + pad;
    auto canvas = own(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(canvas.get());
    cairo_translate(cr, px, py);
    // Flips y about the bone origin, which works only because the translation comes first.
    cairo_scale(cr, 1, -1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(canvas.get());

    // Trim to the pixels with any coverage, keeping one clear pixel so that filtering never bleeds.
    const unsigned char* data = cairo_image_surface_get_data(canvas.get());
    const int stride = cairo_image_surface_get_stride(canvas.get());
    // The bounds start inverted, so maxX stays -1 when no pixel is covered.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // ARGB32 pixels are native-endian 32-bit words, so the shift yields alpha on any byte
            // order.
            if ((row[x] >> 24) == 0) continue;
            if (x < minX) minX = x;
            if (x > maxX) maxX = x;
            if (y < minY) minY = y;
            if (y > maxY) maxY = y;
        }
    }
    Picture pic;
    pic.name_ = std::move(name);
    // A blank drawing keeps its name but has no surface, so its size is 0 and drawOnBone does
    // nothing.
    if (maxX < 0) return pic;
    minX = std::max(0, minX - 1);
    minY = std::max(0, minY - 1);
    maxX = std::min(w - 1, maxX + 1);
    maxY = std::min(h - 1, maxY + 1);
    auto trimmed = own(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, maxX - minX + 1, maxY - minY + 1));
    cairo_t* tc = cairo_create(trimmed.get());
    cairo_set_source_surface(tc, canvas.get(), -minX, -minY);
    cairo_set_operator(tc, CAIRO_OPERATOR_SOURCE);
    cairo_paint(tc);
    cairo_destroy(tc);
    cairo_surface_flush(trimmed.get());
    pic.surface_ = trimmed;
    // Trimming moves the top-left corner, so the pivot moves with it: px = 23 and minX = 5 give
    // 18.
    pic.pivotX_ = px - minX;
    pic.pivotY_ = py - minY;
    return pic;
}

int Picture::width() const {
    return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0;
}
int Picture::height() const {
    return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0;
}

void Picture::drawOnBone(cairo_t* cr, double opacity) const {
    if (!surface_) return;
    cairo_save(cr);
    // Puts the top-left corner at (-pivotX_, pivotY_) in y-up space; after the flip, the pivot
    // pixel lands on the bone origin.
    cairo_translate(cr, -pivotX_, pivotY_);
    cairo_scale(cr, 1, -1);
    cairo_set_source_surface(cr, surface_.get(), 0, 0);
    // The filter belongs to the current source pattern, so it must be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    if (opacity >= 1.0)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
}

}  // namespace heroes
