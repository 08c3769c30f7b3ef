// Draws a solved pose of the rig with its pictures on a cairo context (for review sheets and portraits).
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/heroes/HeroRig.h"
#include "tools/assetgen/heroes/Picture.h"

namespace heroes {

class PoseRenderer {
public:
    PoseRenderer(const HeroLook& look, const std::map<std::string, Picture>& pictures)
        : look_(look), pictures_(pictures) {}

    // `cr`'s current matrix must map floor space (y up, floor at y = 0) to the device.
    void draw(cairo_t* cr, const std::vector<BoneState>& bones) const;
    // Axis-aligned box of the drawn pictures in floor space: {minX, minY, maxX, maxY}.
    std::vector<double> bounds(const std::vector<BoneState>& bones, bool bodyOnly = false) const;

    // Where a point of a bone's own space lands in floor space.
    void boneToFloor(const std::vector<BoneState>& bones, int bone, double& x, double& y) const;

private:
    std::vector<cairo_matrix_t> worldMatrices(const std::vector<BoneState>& bones) const;
    const Picture* find(const std::string& name) const;

    const HeroLook& look_;
    const std::map<std::string, Picture>& pictures_;
};

}  // namespace heroes
