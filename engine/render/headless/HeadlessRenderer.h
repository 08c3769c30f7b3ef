// Renderer without output: counts and keeps the frame's draw calls; pixels only when a screenshot is asked
// for.
#pragma once

#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace eng {

class SdlRenderer;

class HeadlessRenderer : public Renderer {
public:
    HeadlessRenderer();
    ~HeadlessRenderer() override;

    void beginFrame(Color4B clear = Color4B{0, 0, 0, 255}) override;
    void endFrame() override;
    using Renderer::drawTexture;
    void drawTexture(Texture* texture, const Rect& srcPixels, const AffineTransform& quadToWorld,
                     Size quadSize, const DrawState& state) override;
    void drawSolidRect(const Rect& world, Color4B color) override;
    void drawTriangles(Texture* texture, const std::vector<Vertex2D>& vertices,
                       const std::vector<int>& indices) override;
    void pushRenderTarget(Texture* target) override;
    void popRenderTarget() override;
    // Draws the last frame into an 800 x 480 software surface (made on first use) and writes it.
    bool saveScreenshot(const std::string& path) override;
    // Draws the last frame into the same software surface and copies its pixels; false when it cannot.
    bool readPixels(Image& out);

    // Frames finished since creation.
    uint64_t framesDrawn() const { return _frames; }
    const DrawList& lastFrame() const { return _frame; }

private:
    DrawList _frame;
    std::unique_ptr<SdlRenderer> _pixels;
    int _targetDepth = 0;
    uint64_t _frames = 0;
};

}  // namespace eng
