// Shared drawing strokes of the hero painters: limb shapes, soft cylinder shading and dark outlines.
#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <utility>

#include "tools/assetgen/heroes/Rgb.h"

namespace heroes::ink {

inline constexpr double kOutline = 2.2;  // outline width in points, the same on every picture

void setColor(cairo_t* cr, const Rgb& c, double alpha = 1.0);
// Tapered capsule from (0, 0) down to (0, -length), radius r0 at the top and r1 at the bottom.
void limbPath(cairo_t* cr, double length, double r0, double r1);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
// Fills the current path with a cylinder gradient across x0..x1 (light from the viewer's upper left).
void shadeFill(cairo_t* cr, const Rgb& base, double x0, double x1, bool preserve = true);
// Same along y (for shapes that are long in x, such as weapons and feet).
void shadeFillY(cairo_t* cr, const Rgb& base, double y0, double y1, bool preserve = true);
// Radial gradient centred a little above-front of (cx, cy).
void radialFill(cairo_t* cr, const Rgb& base, double cx, double cy, double r, bool preserve = true);
// Polygon through points given in units of `r` around (cx, cy); smooth = rounded corners.
void polyPath(cairo_t* cr, double cx, double cy, double r,
              std::initializer_list<std::pair<double, double>> pts, bool smooth = true);
void flatFill(cairo_t* cr, const Rgb& base, double alpha = 1.0, bool preserve = true);
void stroke(cairo_t* cr, const Rgb& c, double width = kOutline, bool preserve = false);
// Paints a union of shapes with one outline around all of them: every shape is stroked at double width,
// then each is filled on top (separately, so that overlapping shapes never cancel out).
// `fill` is called once per shape with that shape's path set on `cr` and must consume it.
void outlinedUnion(cairo_t* cr, const Rgb& outline, std::initializer_list<std::function<void()>> shapes,
                   const std::function<void()>& fill, double width = kOutline);
// Line strokes for details (folds, seams).
void line(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& c, double width);

}  // namespace heroes::ink
