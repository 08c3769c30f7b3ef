// A renderer for tests that draws nothing; test renderers override only the calls they record.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace testsupport {

class NullRenderer : public eng::Renderer {
public:
    void beginFrame(eng::Color4B) override {}
    void endFrame() override {}
    using eng::Renderer::drawTexture;
    void drawTexture(eng::Texture*, const eng::Rect&, const eng::AffineTransform&, eng::Size,
                     const eng::DrawState&) override {}
    void drawSolidRect(const eng::Rect&, eng::Color4B) override {}
    void drawTriangles(eng::Texture*, const std::vector<eng::Vertex2D>&, const std::vector<int>&) override {}
    void pushRenderTarget(eng::Texture*) override {}
    void popRenderTarget() override {}
    bool saveScreenshot(const std::string&) override { return false; }
};

}  // namespace testsupport
