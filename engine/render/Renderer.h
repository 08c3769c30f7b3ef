// Drawing interface used by nodes; backends map the 800 x 480 y-up design space onto their output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawState.h"
#include "engine/render/Texture.h"

namespace eng {

// One mesh vertex: position in design space, texture coordinate normalised over the whole texture
// (0,0 = top-left pixel corner, 1,1 = bottom-right), colour multiplied with the texel.
struct Vertex2D {
    Vec2 position;
    Vec2 texCoord;
    Color4B color{255, 255, 255, 255};
};

// Counters of one frame (reset by beginFrame).
struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
    int solidRects = 0;
    int triangles = 0;
};

class Renderer {
public:
    static constexpr float kDesignWidth = 800.f;
    static constexpr float kDesignHeight = 480.f;

    virtual ~Renderer() = default;

    // Starts a frame cleared to `clear`; endFrame shows it (window) or keeps it (offscreen).
    virtual void beginFrame(Color4B clear = Color4B{0, 0, 0, 255}) = 0;
    virtual void endFrame() = 0;

    // Draws the picture rectangle `srcPixels` (pixel units, origin at the picture's top-left corner)
    // stretched over the quad (0,0)-(quadSize) of a local y-up space mapped into design space by
    // `quadToWorld`. Local (0,0) is the bottom-left corner of the source rectangle. Colour and
    // opacity of `state` modulate the texels. Mirroring comes from a negative scale in the transform.
    virtual void drawTexture(Texture* texture, const Rect& srcPixels, const AffineTransform& quadToWorld,
                             Size quadSize, const DrawState& state) = 0;
    // Whole picture over (0,0)-(content size) of the node.
    void drawTexture(Texture* texture, const AffineTransform& nodeToWorld, const DrawState& state);

    // Axis-aligned rectangle in design space, blended by colour.a.
    virtual void drawSolidRect(const Rect& world, Color4B color) = 0;

    // Triangle list (3 indices per triangle); `texture` may be nullptr for vertex colours only.
    virtual void drawTriangles(Texture* texture, const std::vector<Vertex2D>& vertices,
                               const std::vector<int>& indices) = 0;

    // Redirects drawing into a render target texture (Texture::createRenderTarget) until popRenderTarget.
    // While a target is bound, design space maps onto the target's pixels with the same exact fit;
    // a freshly bound target starts cleared to transparent black.
    virtual void pushRenderTarget(Texture* target) = 0;
    virtual void popRenderTarget() = 0;

    // Writes the last finished frame as an 800 x 480 PNG; false (and one log line) on failure.
    virtual bool saveScreenshot(const std::string& path) = 0;

    // True when showing a frame waits for the display's refresh (vsync), which then paces the loop.
    virtual bool presentWaitsForDisplay() const { return false; }

    // The redraw check (tests): a renderer that draws frames in part compares each of them on its output
    // with the same frame drawn whole there; a difference logs one error and is counted.
    virtual void setRedrawCheck(bool) {}
    virtual uint64_t redrawCheckMisses() const { return 0; }

    // Counters of the frame being drawn, or of the last one after endFrame.
    const RenderStats& stats() const { return _stats; }

    // The design area mapped onto the whole output (exact fit: x and y stretched independently).
    void setDesignSize(Size size) { _designSize = size; }
    Size designSize() const { return _designSize; }

protected:
    RenderStats _stats;
    Size _designSize{kDesignWidth, kDesignHeight};
};

}  // namespace eng
