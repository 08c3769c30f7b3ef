// Opacity and tint cascaded from parent nodes to the node being drawn.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

namespace eng {

struct DrawState {
    uint8_t opacity = 255;
    Color3B color{255, 255, 255};
};

}  // namespace eng
