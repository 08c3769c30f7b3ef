// The hero-select map: a TMX tile map whose tile layers draw the select background and whose object group
// "data" places the portraits, the preview, the team slots and the two buttons.
#pragma once

#include <vector>

#include "tools/assetgen/screens/PictureJob.h"

namespace screens {

// The map file and its two tileset pictures.
std::vector<PictureJob> selectMapJobs();

}  // namespace screens
