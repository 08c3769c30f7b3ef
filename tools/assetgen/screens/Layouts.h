// The UI layouts (docs/layout-format.md) of the menu, the fight HUD, the controller, pause and results.
#pragma once

#include <vector>

#include "tools/assetgen/screens/PictureJob.h"

namespace screens {

// Controller pad geometry, in the pad's own space (its picture is kPad x kPad, origin bottom-left).
namespace pad {
inline constexpr double kCell = 64;      // a third of the pad
inline constexpr double kReach = 14;     // how far the outer zones reach past the pad's rim
inline constexpr double kCentreX = 128;  // pad centre on screen
inline constexpr double kCentreY = 122;
}  // namespace pad

// One job per layout file; the bytes are the layout's JSON text.
std::vector<PictureJob> layoutJobs();

}  // namespace screens
