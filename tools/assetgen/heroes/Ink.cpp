// Cairo paths and fills used by every hero picture, so that all fighters share one style.
#include "tools/assetgen/heroes/Ink.h"

#include <cmath>
#include <vector>

namespace heroes::ink {

// Builds cairo paths and paints them with flat colours, gradients and outlines. Path functions
// append to the current path without clearing it, so several shapes can be gathered before one
// fill. Fills can keep the path for a following stroke, and a stroke drops it unless told
// otherwise. The gradient fills share one helper that also releases the pattern, while
// outlinedUnion() combines all of this by replaying its shape callbacks.
void setColor(cairo_t* cr, const Rgb& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void limbPath(cairo_t* cr, double length, double r0, double r1) {
    cairo_new_sub_path(cr);
    // y is up in bone space, so angles run counter-clockwise on screen as well as in the maths.
    cairo_arc(cr, 0, 0, r0, 0, M_PI);
    // Cairo joins the end of the first arc to the start of this one with a straight line, which
    // forms one side; closing the path forms the other.
    cairo_arc(cr, 0, -length, r1, M_PI, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restoring the scale before any stroke keeps the pen round; the path already added keeps its
    // ellipse shape. Both radii must be non-zero, since cairo rejects a scale of 0.
    cairo_restore(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A radius beyond half the shorter side would make the corner arcs overlap: a 10 by 4 box
    // asked for radius 3 gets 2.
    const double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

namespace {

// Fills the path with the pattern (keeping the path if asked) and releases the pattern.
void fillWith(cairo_t* cr, cairo_pattern_t* g, bool preserve) {
    cairo_set_source(cr, g);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    // The context holds its own reference while the pattern is its source, so this gives up the
    // one passed in. Callers must not use the pattern afterwards.
    cairo_pattern_destroy(g);
}

void gradientFill(cairo_t* cr, cairo_pattern_t* g, const Rgb& base, bool preserve) {
    const Rgb stops[] = {base.darker(0.18), base.lighter(0.28), base, base.darker(0.32)};
    // The highlight sits about a third of the way across, and the far end is darker than the near
    // one, which makes a flat shape look round.
    const double at[] = {0.0, 0.32, 0.62, 1.0};
    for (int i = 0; i < 4; ++i)
        cairo_pattern_add_color_stop_rgb(g, at[i], stops[i].r, stops[i].g, stops[i].b);
    fillWith(cr, g, preserve);
}

}  // namespace

void shadeFill(cairo_t* cr, const Rgb& base, double x0, double x1, bool preserve) {
    gradientFill(cr, cairo_pattern_create_linear(x0, 0, x1, 0), base, preserve);
}

void shadeFillY(cairo_t* cr, const Rgb& base, double y0, double y1, bool preserve) {
    // Light from above: in bone space y1 is the top.
    gradientFill(cr, cairo_pattern_create_linear(0, y1, 0, y0), base, preserve);
}

void radialFill(cairo_t* cr, const Rgb& base, double cx, double cy, double r, bool preserve) {
    // The outer circle is 1.15 times the radius, so a round shape's edge stops short of the
    // darkest colour.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx + 0.25 * r, cy + 0.3 * r, 0.05 * r, cx, cy, 1.15 * r);
    const Rgb light = base.lighter(0.3), dark = base.darker(0.3);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    fillWith(cr, g, preserve);
}

void polyPath(cairo_t* cr, double cx, double cy, double r,
              std::initializer_list<std::pair<double, double>> pts, bool smooth) {
    std::vector<std::pair<double, double>> p;
    for (auto [x, y] : pts) p.emplace_back(cx + x * r, cy + y * r);
    const size_t n = p.size();
    // Fewer than three points add nothing to the path.
    if (n < 3) return;
    cairo_new_sub_path(cr);
    if (!smooth) {
        cairo_move_to(cr, p[0].first, p[0].second);
        for (size_t i = 1; i < n; ++i) cairo_line_to(cr, p[i].first, p[i].second);
        cairo_close_path(cr);
        return;
    }
    // Quadratic-looking curves through the edge midpoints, with the given points as controls.
    auto mid = [&](size_t i) {
        const auto& a = p[i % n];
        const auto& b = p[(i + 1) % n];
        return std::pair{(a.first + b.first) / 2, (a.second + b.second) / 2};
    };
    auto m0 = mid(0);
    cairo_move_to(cr, m0.first, m0.second);
    // Runs to n inclusive: the last step rounds point 0 and ends on the first midpoint, closing
    // the loop without a corner.
    for (size_t i = 1; i <= n; ++i) {
        const auto& c = p[i % n];
        auto m = mid(i);
        auto prev = mid(i - 1);
        // Writes a quadratic curve as a cubic, with handles two thirds of the way to the control
        // point: from 0 to 6 with control 3, the handles are 2 and 4.
        cairo_curve_to(cr, prev.first + (c.first - prev.first) * 2 / 3,
                       prev.second + (c.second - prev.second) * 2 / 3, m.first + (c.first - m.first) * 2 / 3,
                       m.second + (c.second - m.second) * 2 / 3, m.first, m.second);
    }
    cairo_close_path(cr);
}

void flatFill(cairo_t* cr, const Rgb& base, double alpha, bool preserve) {
    setColor(cr, base, alpha);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
}

void stroke(cairo_t* cr, const Rgb& c, double width, bool preserve) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    if (preserve)
        cairo_stroke_preserve(cr);
    else
        cairo_stroke(cr);
}

void outlinedUnion(cairo_t* cr, const Rgb& outline, std::initializer_list<std::function<void()>> shapes,
                   const std::function<void()>& fill, double width) {
    cairo_new_path(cr);
    for (const auto& shape : shapes) shape();
    // Half of the doubled stroke lies inside the shapes. The fills below hide it, along with
    // outlines where shapes overlap, leaving `width` outside.
    stroke(cr, outline, 2 * width);
    for (const auto& shape : shapes) {
        cairo_new_path(cr);
        shape();
        fill();
    }
    cairo_new_path(cr);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& c, double width) {
    // Discards any path in progress, so finish a shape before adding detail lines.
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    stroke(cr, c, width);
}

}  // namespace heroes::ink
