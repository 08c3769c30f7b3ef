// Demo node: a filled rectangle over its content size (axis aligned; opacity and tint cascade).
#pragma once

#include "engine/scene/Node.h"

namespace demo {

class SolidRect : public eng::Node {
public:
    static SolidRect* create(eng::Size size, eng::Color3B color);
    void draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld,
              const eng::DrawState& state) override;

private:
    SolidRect() = default;
};

}  // namespace demo
