// A cairo drawing surface of the screen pictures, encoded to PNG or JPEG bytes in memory.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace screens {

// Owns an image surface and a context on it. Opaque canvases (JPEG pictures) have no alpha channel.
class Canvas {
public:
    Canvas(int width, int height, bool opaque = false);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // PNG bytes; throws std::runtime_error when cairo fails.
    std::vector<uint8_t> png() const;
    // Baseline JPEG bytes (4:2:0 chroma, fixed settings, so the same picture gives the same bytes).
    std::vector<uint8_t> jpeg(int quality = 88) const;

    // Decodes JPEG bytes into an opaque canvas (for review pictures); throws on a broken file.
    static std::vector<uint8_t> jpegToPng(const std::vector<uint8_t>& jpeg);

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace screens
