// The fight stages, the training hall and its wooden dummy.
#pragma once

#include <vector>

#include "tools/assetgen/screens/PictureJob.h"

namespace screens {

// Geometry every stage keeps (picture pixels, y down from the top of a 480-high picture).
namespace stage {
inline constexpr int kWidth = 2000, kHeight = 480;
inline constexpr double kFeetY = 440;     // screen y = 40, where the fighters' feet land
inline constexpr double kBackEdge = 318;  // where the floor meets the scenery behind it
inline constexpr int kDummyW = 132, kDummyH = 220;
}  // namespace stage

// 1.jpg .. 4.jpg, TrainingScene/TrainingSceneBg.jpg and muzhuang.png.
std::vector<PictureJob> stageJobs();

}  // namespace screens
