// The draw calls of one frame, kept (textures retained) so the frame can be drawn again, e.g. for a
// screenshot.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

// A rectangle of output pixels: x, y from the top-left corner.
struct PixelArea {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelArea&) const = default;
};

// How recorded frames map onto output pixels: the design area stretched over the output (exact fit).
struct PixelMapping {
    Size design{Renderer::kDesignWidth, Renderer::kDesignHeight};
    int wide = int(Renderer::kDesignWidth), high = int(Renderer::kDesignHeight);
};

class DrawList {
public:
    // Areas a partial redraw draws apart at most; more are merged.
    static constexpr int kMostChangedAreas = 6;

    DrawList() = default;
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;
    ~DrawList();

    void clear();
    void swap(DrawList& other) noexcept;
    void setClearColor(Color4B color) { _clearColor = color; }
    Color4B clearColor() const { return _clearColor; }

    void addTexture(Texture* texture, const Rect& srcPixels, const AffineTransform& quadToWorld,
                    Size quadSize, const DrawState& state);
    void addSolidRect(const Rect& world, Color4B color);
    void addTriangles(Texture* texture, const std::vector<Vertex2D>& vertices,
                      const std::vector<int>& indices);
    void addPushTarget(Texture* target);
    void addPopTarget();

    // Draws the recorded frame into `renderer`, from beginFrame to endFrame.
    void replay(Renderer& renderer) const;
    size_t size() const { return _commands.size(); }
    // The same calls with the same pictures and values, so the same picture (exact comparison).
    bool sameAs(const DrawList& other) const;

    // The output areas where this frame may differ from `before`: every pixel outside them is covered by
    // the same calls in the same order in both frames, so it is the same pixel. At most `maxAreas`
    // disjoint areas, merged where that costs least; empty when the frames are the same; false when the
    // whole output must be drawn (another clear colour, a render target, or areas covering most of it).
    bool changedAreas(const DrawList& before, const PixelMapping& mapping, int maxAreas,
                      std::vector<PixelArea>& areas) const;
    // The pixels command `index` may touch (with a pixel of margin for smooth sampling), clipped to the
    // output; w == 0 when none.
    PixelArea pixelBounds(size_t index, const PixelMapping& mapping) const;
    // Draws the calls that may touch `area` (frames without render targets), without beginFrame or
    // endFrame: the renderer clips to the area itself.
    void replayInto(Renderer& renderer, const PixelArea& area, const PixelMapping& mapping) const;
    bool hasRenderTargets() const;

private:
    enum class Kind { Texture, SolidRect, Triangles, PushTarget, PopTarget };
    struct Command {
        Kind kind;
        Texture* texture = nullptr;  // retained
        Rect rect;
        AffineTransform transform;
        Size size;
        DrawState state;
        Color4B color;
        int mesh = -1;  // index into _meshes
    };
    struct Mesh {
        std::vector<Vertex2D> vertices;
        std::vector<int> indices;
    };
    Command& push(Kind kind, Texture* texture);
    bool sameCommand(size_t index, const DrawList& other, size_t otherIndex) const;
    void replayCommand(Renderer& renderer, const Command& command) const;

    std::vector<Command> _commands;
    std::vector<Mesh> _meshes;
    Color4B _clearColor{0, 0, 0, 255};
};

}  // namespace eng
