// The draw calls of one frame, kept (textures retained) so the frame can be drawn again, e.g. for a
// screenshot.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class DrawList {
public:
    DrawList() = default;
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;
    ~DrawList();

    void clear();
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

    std::vector<Command> _commands;
    std::vector<Mesh> _meshes;
    Color4B _clearColor{0, 0, 0, 255};
};

}  // namespace eng
