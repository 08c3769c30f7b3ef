// Packs pictures into one texture atlas (shelves by height, fixed order, so the same pictures give the
// same atlas bytes).
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/assetgen/heroes/Picture.h"

namespace heroes {

struct AtlasSlot {
    int x = 0, y = 0, width = 0, height = 0;
};

class AtlasPacker {
public:
    // Packs every non-empty picture; throws when one is wider than `width`.
    AtlasPacker(const std::map<std::string, Picture>& pictures, int width = 512);

    const std::map<std::string, AtlasSlot>& slots() const { return slots_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The atlas image as PNG bytes.
    std::vector<uint8_t> png() const;

private:
    const std::map<std::string, Picture>& pictures_;
    std::map<std::string, AtlasSlot> slots_;
    int width_, height_ = 0;
};

// PNG bytes of a cairo image surface.
std::vector<uint8_t> encodePng(cairo_surface_t* surface);

}  // namespace heroes
