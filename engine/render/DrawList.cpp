// DrawList: records draw calls and plays them back.
#include "engine/render/DrawList.h"

namespace eng {

DrawList::~DrawList() {
    clear();
}

void DrawList::clear() {
    for (Command& command : _commands) {
        if (command.texture) command.texture->release();
    }
    _commands.clear();
    _meshes.clear();
}

DrawList::Command& DrawList::push(Kind kind, Texture* texture) {
    if (texture) texture->retain();
    Command& command = _commands.emplace_back();
    command.kind = kind;
    command.texture = texture;
    return command;
}

void DrawList::addTexture(Texture* texture, const Rect& srcPixels, const AffineTransform& quadToWorld,
                          Size quadSize, const DrawState& state) {
    Command& command = push(Kind::Texture, texture);
    command.rect = srcPixels;
    command.transform = quadToWorld;
    command.size = quadSize;
    command.state = state;
}

void DrawList::addSolidRect(const Rect& world, Color4B color) {
    Command& command = push(Kind::SolidRect, nullptr);
    command.rect = world;
    command.color = color;
}

void DrawList::addTriangles(Texture* texture, const std::vector<Vertex2D>& vertices,
                            const std::vector<int>& indices) {
    Command& command = push(Kind::Triangles, texture);
    command.mesh = int(_meshes.size());
    _meshes.push_back(Mesh{vertices, indices});
}

void DrawList::addPushTarget(Texture* target) {
    push(Kind::PushTarget, target);
}

void DrawList::addPopTarget() {
    push(Kind::PopTarget, nullptr);
}

void DrawList::replay(Renderer& renderer) const {
    renderer.beginFrame(_clearColor);
    for (const Command& command : _commands) {
        switch (command.kind) {
            case Kind::Texture:
                renderer.drawTexture(command.texture, command.rect, command.transform, command.size,
                                     command.state);
                break;
            case Kind::SolidRect:
                renderer.drawSolidRect(command.rect, command.color);
                break;
            case Kind::Triangles:
                renderer.drawTriangles(command.texture, _meshes[command.mesh].vertices,
                                       _meshes[command.mesh].indices);
                break;
            case Kind::PushTarget:
                renderer.pushRenderTarget(command.texture);
                break;
            case Kind::PopTarget:
                renderer.popRenderTarget();
                break;
        }
    }
    renderer.endFrame();
}

}  // namespace eng
