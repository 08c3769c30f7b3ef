// A renderer for tests that records the textured quads it is asked to draw.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

struct DrawnQuad {
    eng::Texture* texture;
    eng::Rect src;
    eng::AffineTransform quadToWorld;
    eng::Size size;
    eng::DrawState state;
};

class RecordingRenderer : public eng::Renderer {
public:
    std::vector<DrawnQuad> quads;

    void beginFrame(eng::Color4B) override { quads.clear(); }
    void endFrame() override {}
    void drawTexture(eng::Texture* texture, const eng::Rect& src, const eng::AffineTransform& quadToWorld,
                     eng::Size size, const eng::DrawState& state) override {
        quads.push_back({texture, src, quadToWorld, size, state});
    }
    void drawSolidRect(const eng::Rect&, eng::Color4B) override {}
    void drawTriangles(eng::Texture*, const std::vector<eng::Vertex2D>&, const std::vector<int>&) override {}
    void pushRenderTarget(eng::Texture*) override {}
    void popRenderTarget() override {}
    bool saveScreenshot(const std::string&) override { return false; }
};
