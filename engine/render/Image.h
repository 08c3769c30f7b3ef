// RGBA pixels in memory (row 0 at the top), with PNG reading and writing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class Image {
public:
    Image() = default;
    Image(int width, int height, Color4B fill = Color4B{0, 0, 0, 0});

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _pixels.empty(); }

    // Out-of-range coordinates read transparent black and write nothing.
    Color4B pixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);
    // Clipped to the image.
    void fillRect(int x, int y, int w, int h, Color4B color);
    const std::vector<Color4B>& pixels() const { return _pixels; }

    // A PNG or JPEG within the limits of PictureHeader.h; nullopt when missing, broken or too large (no
    // log line).
    static std::optional<Image> load(const std::string& path, std::string* error = nullptr);
    bool savePng(const std::string& path, std::string* error = nullptr) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<Color4B> _pixels;
};

}  // namespace eng
