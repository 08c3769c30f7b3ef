// Pictures of the menus, the HUD, the controller, the pause overlay and the result screens.
#pragma once

#include <vector>

#include "tools/assetgen/screens/PictureJob.h"

namespace screens {

// Every interface picture, in a fixed order.
std::vector<PictureJob> uiPictureJobs();

// Sizes the layouts rely on (points = pixels).
namespace ui {
inline constexpr int kPortrait = 128;     // portraits and the empty team slot
inline constexpr int kPadSize = 192;      // controller pad diameter
inline constexpr int kKnobSize = 84;      // controller knob
inline constexpr int kActionButton = 96;  // the four controller buttons
inline constexpr int kHpBarW = 268, kHpBarH = 18;
inline constexpr int kMpBarW = 176, kMpBarH = 10;
inline constexpr int kComboGlyphW = 34, kComboGlyphH = 56;
inline constexpr int kEndGlyphW = 30, kEndGlyphH = 46;
inline constexpr int kStar = 100;
}  // namespace ui

}  // namespace screens
