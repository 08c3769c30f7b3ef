// Portraits reuse the fighter's own pictures on a badge in its colours, so they match the fighter.
#include "tools/assetgen/heroes/PortraitPainter.h"

#include <cmath>

#include "tools/assetgen/heroes/Ink.h"
#include "tools/assetgen/heroes/PoseRenderer.h"

namespace heroes {

std::shared_ptr<cairo_surface_t> PortraitPainter::paint(const HeroKit& kit) {
    const HeroLook& look = kit.look();
    const bool boss = look.id == 12;
    const bool faceLeft = look.id >= 6;
    const double S = kSize;
    std::shared_ptr<cairo_surface_t> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize),
                                             cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());

    // badge
    ink::roundedRectPath(cr, 3, 3, S - 6, S - 6, 16);
    cairo_pattern_t* bg = cairo_pattern_create_radial(S * 0.5, S * 0.42, 4, S * 0.5, S * 0.5, S * 0.75);
    const Rgb inner = boss ? Rgb::hex(0x3a1630) : look.pal.cloth2.mix(look.pal.accent, 0.35).lighter(0.25);
    const Rgb outer = boss ? Rgb::hex(0x07040a) : look.pal.cloth.mix(look.pal.accent, 0.2).darker(0.45);
    cairo_pattern_add_color_stop_rgb(bg, 0, inner.r, inner.g, inner.b);
    cairo_pattern_add_color_stop_rgb(bg, 1, outer.r, outer.g, outer.b);
    cairo_set_source(cr, bg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bg);
    cairo_save(cr);
    cairo_clip_preserve(cr);

    // the fighter: the stance with the arms lowered, drawn big so the head fills the picture
    Pose pose = kit.poses().stance(0);
    pose.lean = 0;
    pose.headTilt = 2;
    pose.armF = Limb::bent(12, 25);
    pose.armB = Limb::bent(-8, 25);
    pose.weaponShown = false;  // a blade or staff would cover the face
    if (boss) pose.tint = {0.16, 0.13, 0.2};
    const auto bones = kit.rig().solve(pose);
    PoseRenderer renderer(look, kit.pictures());
    const double r = look.body.headR;
    double hx = 1.5, hy = look.body.neck + r;  // head centre in the head bone's space
    renderer.boneToFloor(bones, kHead, hx, hy);
    const double scale = 58.0 / (2.3 * r);
    cairo_save(cr);
    cairo_translate(cr, S / 2, S * 0.46);
    if (faceLeft) cairo_scale(cr, -1, 1);
    cairo_scale(cr, scale, -scale);
    cairo_translate(cr, -hx - 0.1 * r, -hy);
    renderer.draw(cr, bones);
    if (boss) {
        // only the eye glows out of the dark
        double ex = 1.5 + 0.62 * r, ey = look.body.neck + r + 0.08 * r;
        renderer.boneToFloor(bones, kHead, ex, ey);
        cairo_pattern_t* g = cairo_pattern_create_radial(ex, ey, 0, ex, ey, 0.6 * r);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.5, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.25, 1, 0.1, 0.05, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0, 0, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, ex, ey, 0.6 * r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    cairo_restore(cr);

    if (boss) {
        // half hidden: a shadow sweeps over the far side, with a mist at the bottom
        cairo_pattern_t* shade = cairo_pattern_create_linear(faceLeft ? S : 0, 0, faceLeft ? 0 : S, 0);
        cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(shade, 0.45, 0, 0, 0, 0.15);
        cairo_pattern_add_color_stop_rgba(shade, 0.7, 0.02, 0, 0.03, 0.9);
        cairo_pattern_add_color_stop_rgba(shade, 1, 0.02, 0, 0.03, 1);
        cairo_set_source(cr, shade);
        cairo_paint(cr);
        cairo_pattern_destroy(shade);
        cairo_pattern_t* mist = cairo_pattern_create_linear(0, S, 0, S * 0.55);
        cairo_pattern_add_color_stop_rgba(mist, 0, 0.1, 0.02, 0.08, 0.95);
        cairo_pattern_add_color_stop_rgba(mist, 1, 0.1, 0.02, 0.08, 0);
        cairo_set_source(cr, mist);
        cairo_paint(cr);
        cairo_pattern_destroy(mist);
    } else {
        // a soft shade at the bottom keeps the shoulders from ending abruptly
        cairo_pattern_t* low = cairo_pattern_create_linear(0, S, 0, S * 0.7);
        cairo_pattern_add_color_stop_rgba(low, 0, outer.r, outer.g, outer.b, 0.85);
        cairo_pattern_add_color_stop_rgba(low, 1, outer.r, outer.g, outer.b, 0);
        cairo_set_source(cr, low);
        cairo_paint(cr);
        cairo_pattern_destroy(low);
    }
    cairo_restore(cr);

    // frame
    cairo_new_path(cr);
    ink::roundedRectPath(cr, 3, 3, S - 6, S - 6, 16);
    ink::stroke(cr, look.pal.outline, 4.5);
    cairo_new_path(cr);
    ink::roundedRectPath(cr, 6.5, 6.5, S - 13, S - 13, 12.5);
    const Rgb rim = boss ? Rgb::hex(0x6a1a2a) : look.pal.trim.mix({1, 1, 1}, 0.35);
    ink::stroke(cr, rim, 1.6);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace heroes
