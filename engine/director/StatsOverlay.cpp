// StatsOverlay: frame rate over half-second windows of the steady clock.
#include "engine/director/StatsOverlay.h"

#include <cmath>
#include <string>

#include "engine/clock/Clock.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
// Rows of each digit, top first; bit 2 is the left column.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr float kCell = 3;  // points per font pixel
}  // namespace

// Negative values are shown as 0, which also keeps a minus sign from being used as an index into
// the digit table.
void StatsOverlay::drawNumber(Renderer& renderer, int value, float x, float y, uint8_t r, uint8_t g,
                              uint8_t b) {
    const std::string text = std::to_string(value < 0 ? 0 : value);
    for (char ch : text) {
        const uint8_t* rows = kDigits[ch - '0'];
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The mask runs 4, 2, 1 from left to right, so a row value of 6 fills the left and
                // middle cells.
                if (rows[row] & (4 >> col)) {
                    // Row 0 is the top of the digit and y grows upwards, hence 4 - row.
                    renderer.drawSolidRect(Rect(x + col * kCell, y + (4 - row) * kCell, kCell, kCell),
                                           Color4B{r, g, b, 255});
                }
            }
        }
        // Three columns plus one blank.
        x += 4 * kCell;
    }
}

void StatsOverlay::draw(Renderer& renderer, int lastDrawCalls) {
    const double now = Clock::steadySeconds();
    if (_windowStart < 0) _windowStart = now;
    ++_framesInWindow;
    if (now - _windowStart >= 0.5) {
        // Dividing by the time really elapsed keeps a late window honest: 31 frames in 0.52 s give
        // 60. Until the first window closes the overlay shows 0.
        _fps = int(std::lround(_framesInWindow / (now - _windowStart)));
        _windowStart = now;
        _framesInWindow = 0;
    }
    renderer.drawSolidRect(Rect(0, 0, 27 * kCell, 7 * kCell), Color4B{0, 0, 0, 160});
    drawNumber(renderer, _fps, kCell, kCell, 80, 255, 80);
    // Three digits from cell 1 take 12 cells, so this number starts at cell 13.
    drawNumber(renderer, lastDrawCalls, 13 * kCell, kCell, 255, 255, 255);
}

}  // namespace eng
