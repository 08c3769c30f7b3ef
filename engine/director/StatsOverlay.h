// Frame statistics drawn over the scene: frames per second (green) and last frame's draw calls (white).
#pragma once

#include <cstdint>

namespace eng {

class Renderer;

class StatsOverlay {
public:
    // Draws in the bottom-left corner with solid rectangles (a 3 x 5 digit font), so every backend shows it.
    void draw(Renderer& renderer, int lastDrawCalls);

private:
    void drawNumber(Renderer& renderer, int value, float x, float y, uint8_t r, uint8_t g, uint8_t b);

    double _windowStart = -1;
    int _framesInWindow = 0;
    int _fps = 0;
};

}  // namespace eng
