// Select map: 25 x 15 cells of 32 x 32 pixels (800 x 480). Layer "background" is the painted select screen
// cut into 375 unique tiles; layer "trim" lays a gold fret band along the top and bottom rows from a small
// second tileset. Points are written in TMX pixels (y down); the game reads them as x, 480 - y.
// Layout (screen points, y up): twelve portraits (128 px at 0.9 scale) in a 4 x 3 grid on the left, the
// preview spot on a pedestal on the right above the three team slots (0.7 scale), Back bottom left, Play
// bottom right, the heading between them.
#include "tools/assetgen/screens/SelectMap.h"

#include <cmath>
#include <string>

#include "game/assets/AssetCatalog.h"
#include "tools/assetgen/screens/Canvas.h"
#include "tools/assetgen/screens/Paint.h"
#include "tools/assetgen/screens/Rng.h"

namespace screens {

using namespace paint;
namespace ink = heroes::ink;

namespace {

constexpr int kCols = 25, kRows = 15, kTile = 32;
constexpr double kMapH = kRows * kTile;

struct Point {
    double x, y;  // screen points, y up
};

// Portrait centres, row-major from the top left: hero ids 0..11.
Point portrait(int i) {
    const double xs[] = {80, 202, 324, 446}, ys[] = {392, 270, 148};
    return {xs[i % 4], ys[i / 4]};
}
constexpr Point kPreview{656, 262};
constexpr Point kSlots[] = {{565, 136}, {656, 136}, {747, 136}};
constexpr Point kPlay{656, 56}, kBack{110, 56};

double down(double yUp) {
    return kMapH - yUp;
}

void auspiciousCloud(cairo_t* cr, double x, double y, double s, const Rgb& c, double alpha) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, s, M_PI, 2 * M_PI);
    cairo_arc(cr, x + 1.6 * s, y, 0.6 * s, M_PI, 2 * M_PI);
    cairo_arc_negative(cr, x + 1.6 * s, y, 0.25 * s, 0, M_PI);
    cairo_move_to(cr, x - s, y);
    cairo_arc_negative(cr, x - 0.4 * s, y, 0.6 * s, M_PI, 0);
    ink::setColor(cr, c, alpha);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

std::vector<uint8_t> background() {
    Canvas canvas(800, 480);
    cairo_t* cr = canvas.cr();
    verticalGradient(cr, 0, 0, 800, 480, {{0, hex(0x4a1014)}, {0.6, hex(0x2c080c)}, {1, hex(0x160406)}});
    Rng rng(601);
    for (int i = 0; i < 26; ++i)
        auspiciousCloud(cr, rng.range(0, 800), rng.range(20, 470), rng.range(10, 22), kGold, 0.12);
    // Left panel behind the portrait grid, with a backplate for each portrait.
    ink::roundedRectPath(cr, 8, 18, 502, 384, 16);
    cairo_set_source_rgba(cr, 0.04, 0.01, 0.02, 0.55);
    cairo_fill_preserve(cr);
    ink::stroke(cr, kGold, 2);
    ink::roundedRectPath(cr, 14, 24, 490, 372, 12);
    ink::stroke(cr, kGold.darker(0.4), 1);
    for (int i = 0; i < 12; ++i) {
        const Point p = portrait(i);
        ink::roundedRectPath(cr, p.x - 61, down(p.y) - 61, 122, 122, 10);
        setVerticalGradient(cr, down(p.y) - 61, down(p.y) + 61,
                            {{0, kGold.lighter(0.3)}, {1, kGold.darker(0.5)}});
        cairo_fill(cr);
        ink::roundedRectPath(cr, p.x - 58, down(p.y) - 58, 116, 116, 8);
        ink::flatFill(cr, kOutline, 1.0, false);
    }
    // Right panel: a lit stage for the preview, a step for the team slots.
    ink::roundedRectPath(cr, 514, 18, 280, 384, 16);
    cairo_set_source_rgba(cr, 0.04, 0.01, 0.02, 0.45);
    cairo_fill_preserve(cr);
    ink::stroke(cr, kGold, 2);
    const double feet = down(kPreview.y - 35);
    cairo_new_path(cr);
    cairo_move_to(cr, kPreview.x - 40, 20);
    cairo_line_to(cr, kPreview.x + 40, 20);
    cairo_line_to(cr, kPreview.x + 110, feet);
    cairo_line_to(cr, kPreview.x - 110, feet);
    cairo_close_path(cr);
    cairo_pattern_t* beam = cairo_pattern_create_linear(0, 20, 0, feet);
    cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.92, 0.7, 0.28);
    cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.92, 0.7, 0.06);
    cairo_set_source(cr, beam);
    cairo_fill(cr);
    cairo_pattern_destroy(beam);
    glow(cr, kPreview.x, feet, 120, hex(0xffd890), 0.35);
    ink::ellipsePath(cr, kPreview.x, feet + 6, 92, 20);
    ink::flatFill(cr, hex(0x3a2a2a));
    ink::stroke(cr, kOutline, 2.5);
    ink::ellipsePath(cr, kPreview.x, feet, 92, 20);
    ink::radialFill(cr, hex(0x8a8278), kPreview.x, feet, 92);
    ink::stroke(cr, kGold, 2.5);
    ink::ellipsePath(cr, kPreview.x, feet, 70, 13);
    ink::stroke(cr, kGold.darker(0.3), 1.5);
    // Stone stairs below the pedestal (the team slots stand on them in challenge mode).
    const double top = down(kSlots[0].y) - 50, bottom = down(kSlots[0].y) + 50;
    for (int tier = 0; tier < 2; ++tier) {
        const double x0 = 517 + (1 - tier) * 22, x1 = 791 - (1 - tier) * 22;
        const double y0 = top + tier * 40, y1 = tier == 0 ? top + 40 : bottom;
        cairo_new_path(cr);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        setVerticalGradient(
            cr, y0, y1,
            {{0, hex(0x6a5e58)}, {0.12, hex(0x8a7e76)}, {0.14, hex(0x5a4e48)}, {1, hex(0x2e2624)}});
        cairo_fill_preserve(cr);
        ink::stroke(cr, kOutline, 2);
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0 + 6);
        cairo_line_to(cr, x1, y0 + 6);
        ink::setColor(cr, kGold, 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Heading between the two buttons.
    TextStyle head;
    head.top = hex(0xfffbe6);
    head.bottom = hex(0xe0a020);
    head.outline = hex(0x2a1606);
    head.serif = true;
    head.maxWidth = 330;
    head.outlineWidth = 3;
    text(cr, "CHOOSE YOUR FIGHTER", 382, down(kPlay.y), 22, head);
    return canvas.png();
}

// Four 32 x 32 trim tiles: top band, bottom band, left corner knot, right corner knot.
std::vector<uint8_t> trim() {
    Canvas canvas(4 * kTile, kTile);
    cairo_t* cr = canvas.cr();
    auto band = [&](double x0, bool top) {
        const double y = top ? 2 : 22;
        cairo_new_path(cr);
        cairo_rectangle(cr, x0, y, kTile, 8);
        ink::flatFill(cr, kOutline, 0.9, false);
        cairo_new_path(cr);
        cairo_rectangle(cr, x0, y + 1.5, kTile, 5);
        setVerticalGradient(cr, y, y + 8, {{0, kGold.lighter(0.4)}, {1, kGold.darker(0.4)}});
        cairo_fill(cr);
        // A fret hook per tile.
        cairo_new_path(cr);
        cairo_move_to(cr, x0 + 6, y + 4);
        cairo_line_to(cr, x0 + 16, y + 4);
        cairo_move_to(cr, x0 + 20, y + 4);
        cairo_line_to(cr, x0 + 28, y + 4);
        ink::setColor(cr, kOutline, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
    band(0, true);
    band(kTile, false);
    for (int k = 0; k < 2; ++k) {
        const double cx = (2 + k) * kTile + 16;
        ink::polyPath(cr, cx, 16, 12, {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}, false);
        ink::flatFill(cr, kGold);
        ink::stroke(cr, kOutline, 2);
        ink::ellipsePath(cr, cx, 16, 3.5, 3.5);
        ink::flatFill(cr, kLacquer, 1.0, false);
    }
    return canvas.png();
}

std::string csv(const std::vector<int>& gids) {
    std::string s = "\n";
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            s += std::to_string(gids[r * kCols + c]);
            if (r != kRows - 1 || c != kCols - 1) s += ",";
        }
        s += "\n";
    }
    return s;
}

std::string num(double v) {
    // Whole numbers print without a fraction; the layout keeps to whole points.
    return std::to_string(static_cast<long>(std::lround(v)));
}

std::string mapText() {
    const int trimFirst = kCols * kRows + 1;
    std::vector<int> bg(kCols * kRows), band(kCols * kRows, 0);
    for (int i = 0; i < kCols * kRows; ++i) bg[i] = 1 + i;
    for (int c = 0; c < kCols; ++c) {
        band[c] = trimFirst + 0;
        band[(kRows - 1) * kCols + c] = trimFirst + 1;
    }
    band[0] = band[kCols - 1] = trimFirst + 2;
    band[(kRows - 1) * kCols] = band[kRows * kCols - 1] = trimFirst + 3;

    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" "
         "width=\"" +
         std::to_string(kCols) + "\" height=\"" + std::to_string(kRows) +
         "\" tilewidth=\"32\" tileheight=\"32\" " + "infinite=\"0\" nextlayerid=\"4\" nextobjectid=\"21\">\n";
    s += " <tileset firstgid=\"1\" name=\"selectBg\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"375\" "
         "columns=\"25\">\n  <image source=\"selectBg.png\" width=\"800\" height=\"480\"/>\n </tileset>\n";
    s += " <tileset firstgid=\"" + std::to_string(trimFirst) +
         "\" name=\"selectTrim\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"4\" columns=\"4\">\n"
         "  <image source=\"selectTrim.png\" width=\"128\" height=\"32\"/>\n </tileset>\n";
    s += " <layer id=\"1\" name=\"background\" width=\"25\" height=\"15\">\n  <data encoding=\"csv\">" +
         csv(bg) + "</data>\n </layer>\n";
    s += " <layer id=\"2\" name=\"trim\" width=\"25\" height=\"15\">\n  <data encoding=\"csv\">" + csv(band) +
         "</data>\n </layer>\n";
    s += std::string(" <objectgroup id=\"3\" name=\"") + game::kSelectMapGroup + "\">\n";
    int id = 1;
    auto point = [&](const std::string& name, const std::string& type, Point p) {
        s += "  <object id=\"" + std::to_string(id++) + "\" name=\"" + name + "\"";
        if (!type.empty()) s += " type=\"" + type + "\"";
        s += " x=\"" + num(p.x) + "\" y=\"" + num(down(p.y)) + "\">\n   <point/>\n  </object>\n";
    };
    // "info" carries the number of "e" objects: twelve portraits and the preview spot.
    point("info", "13", {0, kMapH});
    for (int i = 0; i < 12; ++i) point("e" + std::to_string(i + 1), "", portrait(i));
    point("e13", "", kPreview);
    for (int k = 0; k < 3; ++k) point("a" + std::to_string(k + 1), "", kSlots[k]);
    point("play", "", kPlay);
    point("back", "", kBack);
    s += " </objectgroup>\n</map>\n";
    return s;
}

}  // namespace

std::vector<PictureJob> selectMapJobs() {
    return {
        {game::kSelectMap,
         [] {
             const std::string t = mapText();
             return std::vector<uint8_t>(t.begin(), t.end());
         }},
        {"SelectScene/selectBg.png", [] { return background(); }},
        {"SelectScene/selectTrim.png", [] { return trim(); }},
    };
}

}  // namespace screens
