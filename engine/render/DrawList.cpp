// DrawList: records draw calls and plays them back.
#include "engine/render/DrawList.h"

namespace eng {

// Records draw calls as a list of commands that can be compared with another list and replayed on
// a Renderer. Each add method goes through push(), which retains the command's texture; clear()
// releases it again, and the destructor relies on clear() for that. Triangle data lives in a
// separate mesh list that commands refer to by index, so both lists must be emptied together.
// Between recording and clear() the textures stay retained, and replay() can run any number of
// times.
DrawList::~DrawList() {
    clear();
}

// Releases each texture before the commands holding the pointers go away, one release for each
// retain in push(). The clear colour is kept.
void DrawList::clear() {
    for (Command& command : _commands) {
        if (command.texture) command.texture->release();
    }
    _commands.clear();
    _meshes.clear();
}

// A null texture is allowed and skips the retain, as clear() skips its release. Callers fill in
// the returned command straight away; do not hold the reference across another push.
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
    // The index is the mesh count before the new mesh is added, so the third mesh gets 2. Taking
    // it after the push_back would point one past the end.
    command.mesh = int(_meshes.size());
    _meshes.push_back(Mesh{vertices, indices});
}

void DrawList::addPushTarget(Texture* target) {
    push(Kind::PushTarget, target);
}

void DrawList::addPopTarget() {
    push(Kind::PopTarget, nullptr);
}

// Compares what was recorded, in order: the same calls in another order count as different.
// Textures are compared by pointer, so a change to a texture's pixels goes unnoticed here.
bool DrawList::sameAs(const DrawList& other) const {
    if (!(_clearColor == other._clearColor) || _commands.size() != other._commands.size()) return false;
    for (size_t i = 0; i < _commands.size(); ++i) {
        const Command& a = _commands[i];
        const Command& b = other._commands[i];
        if (a.kind != b.kind || a.texture != b.texture) return false;
        switch (a.kind) {
            case Kind::Texture:
                // Only opacity and colour of the state are compared; any other field that affects
                // drawing has to be added here, or two differing lists would count as the same.
                if (!(a.rect == b.rect) || !(a.transform == b.transform) || !(a.size == b.size) ||
                    a.state.opacity != b.state.opacity || !(a.state.color == b.state.color))
                    return false;
                break;
            case Kind::SolidRect:
                if (!(a.rect == b.rect) || !(a.color == b.color)) return false;
                break;
            case Kind::Triangles: {
                const Mesh& ma = _meshes[size_t(a.mesh)];
                const Mesh& mb = other._meshes[size_t(b.mesh)];
                // Equal vertex counts must be established first, because the loop uses one index
                // for both meshes.
                if (ma.indices != mb.indices || ma.vertices.size() != mb.vertices.size()) return false;
                for (size_t v = 0; v < ma.vertices.size(); ++v) {
                    const Vertex2D& va = ma.vertices[v];
                    const Vertex2D& vb = mb.vertices[v];
                    if (!(va.position == vb.position) || !(va.texCoord == vb.texCoord) ||
                        !(va.color == vb.color))
                        return false;
                }
                break;
            }
            // Nothing more to compare: the target was already checked as the command's texture.
            case Kind::PushTarget:
            case Kind::PopTarget:
                break;
        }
    }
    return true;
}

// Plays the commands in recorded order between beginFrame and endFrame. Order matters, since a
// draw lands on whichever target was pushed last; pushes and pops are passed on as recorded,
// without checking that they pair up.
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
