// A renderer for tests that records the textured quads it is asked to draw.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "tests/support/NullRenderer.h"

struct DrawnQuad {
    eng::Texture* texture;
    eng::Rect src;
    eng::AffineTransform quadToWorld;
    eng::Size size;
    eng::DrawState state;
};

class RecordingRenderer : public testsupport::NullRenderer {
public:
    std::vector<DrawnQuad> quads;

    void beginFrame(eng::Color4B) override { quads.clear(); }
    void drawTexture(eng::Texture* texture, const eng::Rect& src, const eng::AffineTransform& quadToWorld,
                     eng::Size size, const eng::DrawState& state) override {
        quads.push_back({texture, src, quadToWorld, size, state});
    }
};
