// Image: pixel access; file reading and writing are in sdl/ImageFile.cpp.
#include "engine/render/Image.h"

#include <algorithm>

namespace eng {

// Pixels sit in one row-major vector, and pixel and setPixel test bounds before indexing it.
// Negative sizes become 0, leaving the vector empty; _pixels can use the clamped sizes because
// they are declared before it.
Image::Image(int width, int height, Color4B fill)
    : _width(std::max(0, width)), _height(std::max(0, height)), _pixels(size_t(_width) * _height, fill) {}

Color4B Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B{0, 0, 0, 0};
    // Casting y first makes the multiplication run in size_t instead of int.
    return _pixels[size_t(y) * _width + x];
}

void Image::setPixel(int x, int y, Color4B color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[size_t(y) * _width + x] = color;
}

void Image::fillRect(int x, int y, int w, int h, Color4B color) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(_width, x + w), y1 = std::min(_height, y + h);
    for (int row = y0; row < y1; ++row) {
        std::fill(_pixels.begin() + size_t(row) * _width + x0, _pixels.begin() + size_t(row) * _width + x1,
                  color);
    }
}

}  // namespace eng
