// Independent of the engine: the review sheet shows what the rig itself produces.
#include "tools/assetgen/heroes/PoseRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace heroes {

namespace {

// Picture multiplied by a tint, in premultiplied pixels.
std::shared_ptr<cairo_surface_t> tinted(cairo_surface_t* src, const Rgb& t) {
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo may still hold drawing that has not reached the pixels, so the source is flushed
    // before its memory is read directly.
    cairo_surface_flush(src);
    const int ss = cairo_image_surface_get_stride(src), ds = cairo_image_surface_get_stride(out);
    const unsigned char* sp = cairo_image_surface_get_data(src);
    unsigned char* dp = cairo_image_surface_get_data(out);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(sp + y * ss);
        auto* d = reinterpret_cast<uint32_t*>(dp + y * ds);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = s[x];
            const uint32_t a = v >> 24;
            // Tint components must lie in 0..1: each product then stays at or below the alpha, as
            // premultiplied ARGB32 requires, and fits its 8 bits. Fractions are cut off, so 201
            // with a tint of 0.5 gives 100.
            const uint32_t r = static_cast<uint32_t>(((v >> 16) & 0xff) * t.r);
            const uint32_t g = static_cast<uint32_t>(((v >> 8) & 0xff) * t.g);
            const uint32_t b = static_cast<uint32_t>((v & 0xff) * t.b);
            d[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells cairo that the pixels were written behind its back, before the copy serves as a
    // source.
    cairo_surface_mark_dirty(out);
    return {out, cairo_surface_destroy};
}

}  // namespace

// The pointer leads into the caller's map and is valid as long as that entry lives; null means no
// picture has this name.
const Picture* PoseRenderer::find(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

// Works in a single pass, so a parent must have a lower index than its children; otherwise a child
// would copy a matrix that is not built yet.
std::vector<cairo_matrix_t> PoseRenderer::worldMatrices(const std::vector<BoneState>& bones) const {
    std::vector<cairo_matrix_t> m(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneInfo info = boneInfo(static_cast<int>(i), look_);
        if (info.parent < 0)
            cairo_matrix_init_identity(&m[i]);
        else
            m[i] = m[info.parent];
        const BoneState& b = bones[i];
        // Cairo applies the last added step first: a point is scaled, then turned, then moved to
        // the bone's place in its parent.
        cairo_matrix_translate(&m[i], b.x, b.y);
        cairo_matrix_rotate(&m[i], b.angle * M_PI / 180.0);
        cairo_matrix_scale(&m[i], b.scaleX, b.scaleY);
    }
    return m;
}

void PoseRenderer::draw(cairo_t* cr, const std::vector<BoneState>& bones) const {
    const auto world = worldMatrices(bones);
    std::vector<int> order(bones.size());
    std::iota(order.begin(), order.end(), 0);
    // Bones of equal z keep their index order, so the higher index is painted on top.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return boneInfo(a, look_).z < boneInfo(b, look_).z; });
    for (int i : order) {
        const BoneState& b = bones[i];
        if (!b.visible || b.picture.empty()) continue;
        const Picture* pic = find(b.picture);
        if (!pic || pic->empty()) continue;
        cairo_save(cr);
        cairo_transform(cr, &world[i]);
        if (b.tint.r < 1 || b.tint.g < 1 || b.tint.b < 1) {
            auto t = tinted(pic->surface(), b.tint);
            // The origin moves to the picture's top left corner and y is flipped, because surface
            // rows run downward while bone space has y up.
            cairo_translate(cr, -pic->pivotX(), pic->pivotY());
            cairo_scale(cr, 1, -1);
            cairo_set_source_surface(cr, t.get(), 0, 0);
            cairo_paint_with_alpha(cr, b.opacity / 255.0);
        } else {
            pic->drawOnBone(cr, b.opacity / 255.0);
        }
        cairo_restore(cr);
    }
}

void PoseRenderer::boneToFloor(const std::vector<BoneState>& bones, int bone, double& x, double& y) const {
    const auto world = worldMatrices(bones);
    cairo_matrix_transform_point(&world[bone], &x, &y);
}

std::vector<double> PoseRenderer::bounds(const std::vector<BoneState>& bones, bool bodyOnly) const {
    const auto world = worldMatrices(bones);
    // The box starts inside out, so the first corner sets all four sides. If no bone qualifies it
    // is returned that way, with min 1e9 and max -1e9.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneState& b = bones[i];
        if (bodyOnly && i >= kWeaponBone) continue;
        if (!b.visible || b.picture.empty()) continue;
        const Picture* pic = find(b.picture);
        if (!pic || pic->empty()) continue;
        // All four corners are needed, since a turned picture can reach furthest with any of them.
        const double cx[] = {-pic->pivotX(), pic->width() - pic->pivotX()};
        const double cy[] = {pic->pivotY() - pic->height(), pic->pivotY()};
        for (double px : cx)
            for (double py : cy) {
                double x = px, y = py;
                cairo_matrix_transform_point(&world[i], &x, &y);
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    }
    return {x0, y0, x1, y1};
}

}  // namespace heroes
