// DrawList: records draw calls and plays them back.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

// Records a frame's draw calls as commands and later plays them into a Renderer, or compares two
// recordings to find which output pixels differ. The add methods go through push, which retains
// the texture, and clear, also run on destruction, gives those references back. Triangle data
// lives in a second vector that commands index, so both vectors are cleared and swapped together.
// For a partial redraw, changedAreas pairs up equal commands of two frames, turns the unpaired
// ones into pixel rectangles with pixelBounds and merges them; replayInto then draws the commands
// whose bounds meet one such rectangle.
DrawList::~DrawList() {
    clear();
}

// Releases each texture reference taken in push, then empties both vectors. The clear colour stays
// as it was.
void DrawList::clear() {
    for (Command& command : _commands) {
        if (command.texture) command.texture->release();
    }
    _commands.clear();
    _meshes.clear();
}

// Neither retains nor releases: each texture reference moves with its command, so the list that
// ends up holding a command is the one that releases it.
void DrawList::swap(DrawList& other) noexcept {
    _commands.swap(other._commands);
    _meshes.swap(other._meshes);
    std::swap(_clearColor, other._clearColor);
}

// The returned reference points into _commands, so it holds only until the next push, which may
// move the vector's storage. Callers fill in their fields at once.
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
    // Taken before push_back, so it is the index the new mesh is about to get: 0 for the first
    // mesh, 1 for the second.
    command.mesh = int(_meshes.size());
    _meshes.push_back(Mesh{vertices, indices});
}

void DrawList::addPushTarget(Texture* target) {
    push(Kind::PushTarget, target);
}

void DrawList::addPopTarget() {
    push(Kind::PopTarget, nullptr);
}

// Compares only the fields that the command's kind uses; the rest keep their defaults. Textures
// are compared by pointer.
bool DrawList::sameCommand(size_t index, const DrawList& other, size_t otherIndex) const {
    const Command& a = _commands[index];
    const Command& b = other._commands[otherIndex];
    if (a.kind != b.kind || a.texture != b.texture) return false;
    switch (a.kind) {
        case Kind::Texture:
            return a.rect == b.rect && a.transform == b.transform && a.size == b.size &&
                   a.state.opacity == b.state.opacity && a.state.color == b.state.color;
        case Kind::SolidRect:
            return a.rect == b.rect && a.color == b.color;
        case Kind::Triangles: {
            // The mesh numbers themselves are not compared, since an equal mesh may sit at a
            // different index in the other list.
            const Mesh& ma = _meshes[size_t(a.mesh)];
            const Mesh& mb = other._meshes[size_t(b.mesh)];
            if (ma.indices != mb.indices || ma.vertices.size() != mb.vertices.size()) return false;
            for (size_t v = 0; v < ma.vertices.size(); ++v) {
                const Vertex2D& va = ma.vertices[v];
                const Vertex2D& vb = mb.vertices[v];
                if (!(va.position == vb.position) || !(va.texCoord == vb.texCoord) || !(va.color == vb.color))
                    return false;
            }
            return true;
        }
        case Kind::PushTarget:
        case Kind::PopTarget:
            return true;
    }
    return false;
}

bool DrawList::sameAs(const DrawList& other) const {
    if (!(_clearColor == other._clearColor) || _commands.size() != other._commands.size()) return false;
    for (size_t i = 0; i < _commands.size(); ++i)
        if (!sameCommand(i, other, i)) return false;
    return true;
}

bool DrawList::hasRenderTargets() const {
    return std::any_of(_commands.begin(), _commands.end(), [](const Command& c) {
        return c.kind == Kind::PushTarget || c.kind == Kind::PopTarget;
    });
}

// Gathers the command's corner points in world space, takes their bounding box and scales it to
// pixels. World y grows upwards and pixel y downwards, so maxY gives the top edge. With a design
// height of 640 at scale 1, a rectangle from y 100 to 150 gives top 489 and bottom 541: its 50
// rows plus one on each side.
PixelArea DrawList::pixelBounds(size_t index, const PixelMapping& mapping) const {
    const Command& command = _commands[index];
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    auto add = [&](Vec2 p) {
        // The first point sets the box outright; starting from the zeros would stretch every box
        // to the origin.
        if (!any) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            any = true;
            return;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    switch (command.kind) {
        case Kind::Texture: {
            const Size q = command.size;
            // All four corners are needed because the transform may rotate or skew the quad, and
            // then any of them can be the outermost.
            for (Vec2 corner : {Vec2(0, 0), Vec2(q.width, 0), Vec2(0, q.height), Vec2(q.width, q.height)})
                add(command.transform.apply(corner));
            break;
        }
        case Kind::SolidRect:
            add(command.rect.origin);
            add(Vec2(command.rect.getMaxX(), command.rect.getMaxY()));
            break;
        case Kind::Triangles:
            for (const Vertex2D& v : _meshes[size_t(command.mesh)].vertices) add(v.position);
            break;
        case Kind::PushTarget:
        case Kind::PopTarget:
            return PixelArea{0, 0, mapping.wide, mapping.high};
    }
    // A mesh without vertices or a box with an infinite edge counts as the whole output, which can
    // cost extra drawing but misses no pixel.
    if (!any || !std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
        return PixelArea{0, 0, mapping.wide, mapping.high};
    const float sx = float(mapping.wide) / mapping.design.width,
                sy = float(mapping.high) / mapping.design.height;
    // Rounded outwards with a pixel more on each side: edges snapped to whole pixels and smooth sampling
    // stay inside.
    const double left = std::floor(double(minX) * sx) - 1, right = std::ceil(double(maxX) * sx) + 1;
    const double top = std::floor((double(mapping.design.height) - maxY) * sy) - 1;
    const double bottom = std::ceil((double(mapping.design.height) - minY) * sy) + 1;
    // Clamped while still double: converting a value outside the range of int would be undefined.
    const int l = int(std::clamp(left, 0.0, double(mapping.wide)));
    const int r = int(std::clamp(right, 0.0, double(mapping.wide)));
    const int t = int(std::clamp(top, 0.0, double(mapping.high)));
    const int b = int(std::clamp(bottom, 0.0, double(mapping.high)));
    if (r <= l || b <= t) return PixelArea{};
    return PixelArea{l, t, r - l, b - t};
}

namespace {

PixelArea unite(const PixelArea& a, const PixelArea& b) {
    const int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    const int r = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return PixelArea{l, t, r - l, bottom - t};
}

// Edges are half-open, so areas that only touch do not overlap: x 0..10 and x 10..20 share no
// pixel. An empty PixelArea at the origin overlaps nothing inside the output.
bool overlap(const PixelArea& a, const PixelArea& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

int64_t areaOf(const PixelArea& a) {
    // Widened before multiplying, so the product is computed in 64 bits.
    return int64_t(a.w) * a.h;
}

}  // namespace

bool DrawList::changedAreas(const DrawList& before, const PixelMapping& mapping, int maxAreas,
                            std::vector<PixelArea>& areas) const {
    // Emptied first and filled only at the end, so the caller gets no areas along with a false
    // result.
    areas.clear();
    if (!(_clearColor == before._clearColor) || hasRenderTargets() || before.hasRenderTargets()) return false;
    std::vector<PixelArea> found;
    auto mark = [&](const DrawList& list, size_t index) {
        const PixelArea a = list.pixelBounds(index, mapping);
        if (a.w > 0) found.push_back(a);
    };
    const size_t n = before._commands.size(), m = _commands.size();
    // The same calls at the start and at the end pair up.
    size_t head = 0;
    while (head < n && head < m && sameCommand(head, before, head)) ++head;
    // Limited to what the head left over, so that no call is paired twice. From A A to A A A the
    // head takes two, the tail none, and only the third A is marked.
    size_t tail = 0;
    while (tail < n - head && tail < m - head && sameCommand(m - 1 - tail, before, n - 1 - tail)) ++tail;
    const size_t rows = n - head - tail, cols = m - head - tail;
    if (rows == cols) {
        // As many calls: those at the same place pair up, the others changed.
        for (size_t i = head; i < head + rows; ++i) {
            if (sameCommand(i, before, i)) continue;
            // Both places count: the old call's pixels must lose it and the new call's pixels must
            // gain it.
            mark(before, i);
            mark(*this, i);
        }
    } else if (rows * cols <= 1 << 20) {
        // Calls added or taken away: the longest run of the same calls in the same order pairs up (a
        // pixel outside every unpaired call's bounds sees the same calls in the same order in both).
        std::vector<uint16_t> longest((rows + 1) * (cols + 1), 0);
        auto at = [&](size_t i, size_t j) -> uint16_t& { return longest[i * (cols + 1) + j]; };
        for (size_t i = rows; i-- > 0;)
            for (size_t j = cols; j-- > 0;)
                at(i, j) = sameCommand(head + j, before, head + i) ? uint16_t(at(i + 1, j + 1) + 1)
                                                                   : std::max(at(i + 1, j), at(i, j + 1));
        // Walks forward, dropping the call whose loss keeps the longer run. From P Q R to Q S: P
        // is marked, Q pairs up, R is marked, and the loops below mark S.
        size_t i = 0, j = 0;
        while (i < rows && j < cols) {
            if (sameCommand(head + j, before, head + i)) {
                ++i;
                ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                mark(before, head + i++);
            } else {
                mark(*this, head + j++);
            }
        }
        for (; i < rows; ++i) mark(before, head + i);
        for (; j < cols; ++j) mark(*this, head + j);
    } else {
        // Too many calls for the table: the whole middle is marked, which gives larger areas but
        // still covers every change.
        for (size_t i = head; i < n - tail; ++i) mark(before, i);
        for (size_t j = head; j < m - tail; ++j) mark(*this, j);
    }
    // Overlapping areas become one; then, while there are too many, the pair whose union adds the least.
    for (bool merged = true; merged;) {
        // One merge per pass, then the search starts over, because a union may overlap areas that
        // neither part touched. Each merge removes one area, so the loop ends.
        merged = false;
        for (size_t i = 0; i < found.size() && !merged; ++i)
            for (size_t j = i + 1; j < found.size() && !merged; ++j)
                if (overlap(found[i], found[j])) {
                    found[i] = unite(found[i], found[j]);
                    found.erase(found.begin() + long(j));
                    merged = true;
                }
        // The limit is at least 1, so two or more areas exist here and the starting pair 0, 1 is
        // valid.
        if (!merged && int(found.size()) > std::max(1, maxAreas)) {
            size_t bi = 0, bj = 1;
            int64_t best = INT64_MAX;
            for (size_t i = 0; i < found.size(); ++i)
                for (size_t j = i + 1; j < found.size(); ++j) {
                    // The pixels the union adds beyond its two parts. Two 10 x 10 areas with a gap
                    // of 10 between them in a row: 300 - 200 = 100.
                    const int64_t cost =
                        areaOf(unite(found[i], found[j])) - areaOf(found[i]) - areaOf(found[j]);
                    if (cost < best) {
                        best = cost;
                        bi = i;
                        bj = j;
                    }
                }
            found[bi] = unite(found[bi], found[bj]);
            // bj is greater than bi, so erasing it leaves the united area in place.
            found.erase(found.begin() + long(bj));
            merged = true;
        }
    }
    // The areas are disjoint by now, so the sum counts no pixel twice.
    int64_t total = 0;
    for (const PixelArea& a : found) total += areaOf(a);
    // Most of the output changed: drawing it all is cheaper than redrawing it piece by piece.
    if (total * 4 > int64_t(mapping.wide) * mapping.high * 3) return false;
    areas = std::move(found);
    return true;
}

void DrawList::replayCommand(Renderer& renderer, const Command& command) const {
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

// Keeps the recorded order, since later calls draw over earlier ones. Bounds are worked out anew
// for every command, so the mapping must be the one the area was computed with.
void DrawList::replayInto(Renderer& renderer, const PixelArea& area, const PixelMapping& mapping) const {
    for (size_t i = 0; i < _commands.size(); ++i)
        if (overlap(pixelBounds(i, mapping), area)) replayCommand(renderer, _commands[i]);
}

void DrawList::replay(Renderer& renderer) const {
    renderer.beginFrame(_clearColor);
    for (const Command& command : _commands) replayCommand(renderer, command);
    renderer.endFrame();
}

}  // namespace eng
