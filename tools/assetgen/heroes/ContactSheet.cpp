// Drawn with the tool's own renderer of the rig, independent of the engine.
#include "tools/assetgen/heroes/ContactSheet.h"

#include <cairo.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/heroes/AtlasPacker.h"
#include "tools/assetgen/heroes/HeroNames.h"
#include "tools/assetgen/heroes/PortraitPainter.h"
#include "tools/assetgen/heroes/PoseRenderer.h"

namespace heroes {

namespace {

// Draws a table of fighters, one row per kit and one column per chosen animation frame, followed
// by the portrait in two sizes, and saves it as a PNG. The column widths are added up first,
// because they decide the size of the surface. Each cell then samples its animation and draws the
// pose in the fighters' own space, moved, scaled and flipped to fit the cell.
struct Column {
    const char* animation;
    double frame;
    const char* label;
    double width = 1;  // in cells: effects reach far ahead
};

// The moment of each animation that shows best what it is.
const Column kColumns[] = {
    {"zhunbei", 0, "zhunbei"},
    {"zou", 12, "zou"},
    {"fangun", 15, "fangun"},
    {"kongzhongti", 2, "kongzhongti"},
    {"xia", 8, "xia"},
    {"xiachuji", 2, "xiachuji"},
    {"dao", 7, "dao (falls)"},
    {"dao", 40, "dao (lies)"},
    {"jizhong", 3, "jizhong"},
    {"qingji", 2, "qingji"},
    {"qingji", 8, "qingji (follows)"},
    {"ti", 2, "ti"},
    {"zhongji", 2, "zhongji"},
    {"zhongji", 8, "zhongji (follows)"},
    {"dazhao", 3, "dazhao (charge)"},
    {"dazhao", 8, "dazhao and its effect (frame 8)", 4.0},
    {"fangyu", 8, "fangyu"},
    {"bingdong", 0, "bingdong"},
    {"fly", 8, "fly"},
    {"jingu", 10, "jingu"},
};

// Pixels per point: a cell of 250 by 330 points becomes 137.5 by 181.5 pixels on the sheet.
constexpr double kScale = 0.55;
constexpr double kCellW = 250, kCellH = 330;  // points of the fighters' space
constexpr double kLabelW = 110, kHeaderH = 26;

void text(cairo_t* cr, double x, double y, const std::string& s, double size, double grey = 0.1) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

}  // namespace

void ContactSheet::write(const std::vector<const HeroKit*>& kits, const std::string& path) {
    const int columns = sizeof(kColumns) / sizeof(kColumns[0]);
    const double cw = kCellW * kScale, ch = kCellH * kScale;
    std::vector<double> lefts;
    double x = kLabelW;
    // Columns differ in width, so their left edges are kept for the header and the rows.
    // Afterwards x is the left edge of the portrait area.
    for (const Column& c : kColumns) {
        lefts.push_back(x);
        x += c.width * cw;
    }
    // The 30 spare pixels are 6 before the large portrait, 12 between the two and 12 after the
    // small one.
    const double portraitW = PortraitPainter::kSize + PortraitPainter::kSize * 0.6 + 30;
    const int width = static_cast<int>(x + portraitW);
    const int height = static_cast<int>(kHeaderH + kits.size() * ch);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.8, 0.82, 0.86);
    cairo_paint(cr);
    for (int c = 0; c < columns; ++c) text(cr, lefts[c] + 4, 17, kColumns[c].label, 10);
    text(cr, x + 6, 17, "portrait, and at 0.6", 10);

    for (size_t row = 0; row < kits.size(); ++row) {
        const HeroKit& kit = *kits[row];
        const double top = kHeaderH + row * ch;
        if (row % 2) {
            cairo_rectangle(cr, 0, top, width, ch);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
            cairo_fill(cr);
        }
        text(cr, 8, top + ch / 2, std::to_string(kit.look().id) + " " + kit.look().name, 12);
        // The id serves as an index here, so it must be a valid position in heroNames().
        text(cr, 8, top + ch / 2 + 16, heroNames()[static_cast<size_t>(kit.look().id)].name, 11, 0.3);
        PoseRenderer renderer(kit.look(), kit.pictures());
        // The boss is bigger: draw it at the same scale and let it fill its cells.
        for (int c = 0; c < columns; ++c) {
            const double left = lefts[c], w = kColumns[c].width * cw;
            const double floor = top + ch - 14;
            cairo_save(cr);
            // The clip keeps a long weapon or effect out of the neighbouring cells; cairo_restore
            // lifts it together with the transform.
            cairo_rectangle(cr, left, top, w, ch);
            cairo_clip(cr);
            cairo_rectangle(cr, left, floor, w, 14);
            cairo_set_source_rgb(cr, 0.55, 0.5, 0.46);
            cairo_fill(cr);
            // The offset uses the width of one cell, not of the column, so in the four-cell column
            // the fighter stands as far left as elsewhere and the rest is free for the effect.
            cairo_translate(cr, left + cw * 0.42, floor);
            // Cairo's y axis points down and the fighters' points up from the floor, hence the
            // negative scale.
            cairo_scale(cr, kScale, -kScale);
            renderer.draw(cr, kit.animation(kColumns[c].animation).sample(kColumns[c].frame));
            // The effect is a skeleton of its own, so it is drawn after the pose, in the same
            // space and at the same frame.
            if (std::string(kColumns[c].animation) == "dazhao") kit.specialFx().draw(cr, kColumns[c].frame);
            cairo_restore(cr);
        }
        auto portrait = PortraitPainter::paint(kit);
        const double px = x + 6;
        cairo_set_source_surface(cr, portrait.get(), px, top + (ch - PortraitPainter::kSize) / 2);
        cairo_paint(cr);
        cairo_save(cr);
        // Moving before scaling keeps the offset in sheet pixels; the small portrait is centred in
        // the row like the large one.
        cairo_translate(cr, px + PortraitPainter::kSize + 12, top + (ch - PortraitPainter::kSize * 0.6) / 2);
        cairo_scale(cr, 0.6, 0.6);
        cairo_set_source_surface(cr, portrait.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const auto bytes = encodePng(sheet);
    cairo_surface_destroy(sheet);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write the contact sheet to " + path);
}

}  // namespace heroes
