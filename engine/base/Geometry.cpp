// Geometry helpers. Rectangles are closed: edges belong to them, so empty rectangles still touch.
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Measures points, tests and joins rectangles, and maps them through affine transforms. The two
// rectangle tests sort their edges first and so accept negative sizes, while unionWithRect takes
// the origin as the lower corner. The transform functions share the column layout in which (a, b)
// and (c, d) are the images of the axes. Results are returned by value and the operands stay
// unchanged.
float Vec2::length() const {
    return std::sqrt(x * x + y * y);
}

float Vec2::distance(const Vec2& o) const {
    return (*this - o).length();
}

bool Rect::containsPoint(const Vec2& p) const {
    // A width of -4 at x = 10 covers 6 to 10, so the ends are sorted before comparing.
    const float x0 = std::min(getMinX(), getMaxX()), x1 = std::max(getMinX(), getMaxX());
    const float y0 = std::min(getMinY(), getMaxY()), y1 = std::max(getMinY(), getMaxY());
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

bool Rect::intersectsRect(const Rect& r) const {
    // Normalise negative sizes so a rectangle given "backwards" still works.
    const float ax0 = std::min(getMinX(), getMaxX()), ax1 = std::max(getMinX(), getMaxX());
    const float ay0 = std::min(getMinY(), getMaxY()), ay1 = std::max(getMinY(), getMaxY());
    const float bx0 = std::min(r.getMinX(), r.getMaxX()), bx1 = std::max(r.getMinX(), r.getMaxX());
    const float by0 = std::min(r.getMinY(), r.getMaxY()), by1 = std::max(r.getMinY(), r.getMaxY());
    // Closed ranges meet when each starts no later than the other ends: 0..10 and 10..20 pass
    // because 10 <= 10.
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

Rect Rect::unionWithRect(const Rect& r) const {
    // Sizes must not be negative here. An empty rectangle still counts as a point: (0, 0, 0, 0)
    // joined with (10, 10, 5, 5) gives (0, 0, 15, 15).
    const float x0 = std::min(getMinX(), r.getMinX());
    const float y0 = std::min(getMinY(), r.getMinY());
    const float x1 = std::max(getMaxX(), r.getMaxX());
    const float y1 = std::max(getMaxY(), r.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // After a turn or a mirroring any corner can be the outermost, so all four are mapped. A
    // quarter turn (a=0, b=1, c=-1, d=0) takes (0, 0, 4, 2) to (-2, 0, 2, 4).
    const Vec2 p0 = apply({r.getMinX(), r.getMinY()});
    const Vec2 p1 = apply({r.getMaxX(), r.getMinY()});
    const Vec2 p2 = apply({r.getMinX(), r.getMaxY()});
    const Vec2 p3 = apply({r.getMaxX(), r.getMaxY()});
    const float x0 = std::min({p0.x, p1.x, p2.x, p3.x}), x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    const float y0 = std::min({p0.y, p1.y, p2.y, p3.y}), y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

// Order matters: scaling by 2 and then moving by 5 gives tx = 5, while moving first gives tx = 10.
AffineTransform AffineTransform::concat(const AffineTransform& t1, const AffineTransform& t2) {
    // Point p: t2(t1(p)).
    return {t2.a * t1.a + t2.c * t1.b,           t2.b * t1.a + t2.d * t1.b,
            t2.a * t1.c + t2.c * t1.d,           t2.b * t1.c + t2.d * t1.d,
            t2.a * t1.tx + t2.c * t1.ty + t2.tx, t2.b * t1.tx + t2.d * t1.ty + t2.ty};
}

AffineTransform AffineTransform::invert() const {
    const float det = a * d - b * c;
    if (det == 0) return identity();
    const float inv = 1.0f / det;
    // The offset is the negated translation passed through the inverted axes: scale 2 with tx = 6
    // has det = 4 and inverts to scale 0.5 with tx = -3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

bool AffineTransform::hasShear() const {
    // Columns (a,b) and (c,d) are the images of the x and y axes; no shear when they stay perpendicular.
    const float dot = a * c + b * d;
    // The tolerance grows with the area factor, so rounding in a large scaled rotation does not
    // count as shear; the floor keeps it above zero for flattened transforms.
    const float scale = std::fabs(a * d - b * c);
    return std::fabs(dot) > 1e-5f * std::max(scale, 1e-6f);
}

}  // namespace eng
