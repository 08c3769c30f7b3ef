// PlainFrame: the engine's mapping of a quad (design space y-up, exact fit, RenderCopyEx for rotated or
// mirrored quads, geometry for sheared ones) worked out once per recorded call, so that drawing is only
// SDL calls. Limits: no render targets. Depends on SDL2 and the engine's SDL texture data.
#include "sdl/PlainFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlTextureData.h"

namespace bench {

namespace {

constexpr double kRadToDeg = 57.29577951308232;

// Rounds the four edges and takes the size from them, so two quads that share an edge still meet
// after rounding, with no gap or overlap. Edges at 10.4 and 20.6 give x = 10 and a width of 11,
// though the unrounded width is 10.2.
SDL_FRect snapped(float left, float top, float right, float bottom) {
    const float l = std::round(left), t = std::round(top);
    return SDL_FRect{l, t, std::round(right) - l, std::round(bottom) - t};
}

// Receives the replayed frame and writes the plain calls.
class Converter : public eng::Renderer {
public:
    Converter(PlainFrame& out, int outW, int outH)
        : _out(out),
          _outW(outW),
          _outH(outH),
          _sx(float(outW) / kDesignWidth),
          _sy(float(outH) / kDesignHeight) {}

    // Stays empty while every call could be converted. A later failure replaces an earlier
    // message, and load() reads it once the replay is over.
    std::string error;

    // Emptying the list lets a second load() replace the first frame; the textures already made
    // stay cached.
    void beginFrame(eng::Color4B clear) override {
        _out.ops().clear();
        _out.setClear(SDL_Color{clear.r, clear.g, clear.b, clear.a});
    }
    void endFrame() override {}

    using eng::Renderer::drawTexture;
    // Turns the quad's two axes into output pixels, then picks the cheapest SDL call that can show
    // the result: geometry for a sheared quad, a rotated or mirrored copy, or a plain copy.
    void drawTexture(eng::Texture* texture, const eng::Rect& src, const eng::AffineTransform& m,
                     eng::Size quad, const eng::DrawState& state) override {
        if (!texture || state.opacity == 0 || quad.width == 0 || quad.height == 0) return;
        // (ux, uy) is one design unit along the quad's width, in output pixels. (fx, fy) is one
        // unit down its height: y is negated for the y-down output, and the axis is reversed to
        // point at the picture's bottom.
        const float ux = _sx * m.a, uy = -_sy * m.b;
        const float fx = -_sx * m.c, fy = _sy * m.d;
        const float halfW = quad.width * 0.5f, halfH = quad.height * 0.5f;
        // The quad's centre rather than its corner, because SDL turns a copy about the middle of
        // its destination when no pivot is given.
        const float cx = px(m.a * halfW + m.c * halfH + m.tx);
        const float cy = py(m.b * halfW + m.d * halfH + m.ty);
        const float lenU = std::hypot(ux, uy), lenF = std::hypot(fx, fy);
        // The dot product is zero for perpendicular axes. Scaling the limit by both lengths makes
        // it a limit on the angle, whatever the quad's size.
        const bool sheared = std::fabs(ux * fx + uy * fy) > 1e-4f * lenU * lenF;
        // As a careful program does it: a copy at one texel per pixel on whole pixels samples the nearest
        // texel (the same pixels as smooth sampling, for less work) and is cut at the output's edges;
        // everything else samples smoothly.
        auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
        // A 64-texel-wide source drawn 64 pixels wide on whole pixels passes; at 1.5 times the
        // size it covers 96 and fails. A quad mirrored left to right can pass too, but fy > 0
        // rules out one that is upside down.
        const bool exact = !sheared && std::fabs(uy) < 1e-4f * lenU && std::fabs(fx) < 1e-4f * lenF &&
                           std::fabs(lenU * quad.width - src.size.width) < 1e-3f &&
                           std::fabs(lenF * quad.height - src.size.height) < 1e-3f && whole(src.origin.x) &&
                           whole(src.origin.y) && whole(src.size.width) && whole(src.size.height) &&
                           whole(cx - lenU * halfW) && whole(cy - lenF * halfH) && fy > 0;
        SDL_Texture* device = deviceFor(texture, exact);
        if (!device) return;
        PlainFrame::Op op;
        op.texture = device;
        if (sheared) {
            const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
            const float u0 = src.origin.x / tw, u1 = (src.origin.x + src.size.width) / tw;
            const float v0 = src.origin.y / th, v1 = (src.origin.y + src.size.height) / th;
            // Corners run from the bottom left in y-up space while v grows downwards in the
            // picture, so the bottom corners take v1 and the top ones v0.
            const eng::Vec2 corners[4] = {
                {0, 0}, {quad.width, 0}, {quad.width, quad.height}, {0, quad.height}};
            const SDL_FPoint uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
            op.kind = PlainFrame::Op::Kind::Geometry;
            for (int i = 0; i < 4; ++i) {
                const eng::Vec2 p = m.apply(corners[i]);
                op.vertices.push_back(SDL_Vertex{
                    SDL_FPoint{px(p.x), py(p.y)},
                    SDL_Color{state.color.r, state.color.g, state.color.b, state.opacity}, uvs[i]});
            }
            op.indices = {0, 1, 2, 0, 2, 3};
            _out.ops().push_back(std::move(op));
            return;
        }
        float dirX = ux, dirY = uy;
        // A negative cross product means the quad is mirrored. With a = -1, d = 1 the direction
        // reverses to angle 0 and only the flip remains; with a = 1, d = -1 it becomes the flip
        // plus a half turn, which is the same as upside down.
        if (ux * fy - uy * fx < 0) {
            op.flip = SDL_FLIP_HORIZONTAL;
            dirX = -ux;
            dirY = -uy;
        }
        op.angle = std::atan2(dirY, dirX) * kRadToDeg;
        // Removes rounding noise, so that an upright quad is recorded as a plain Copy.
        if (std::fabs(op.angle) < 1e-3) op.angle = 0;
        const float w = lenU * quad.width, h = lenF * quad.height;
        op.dst = snapped(cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f);
        op.src = SDL_Rect{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)),
                          int(std::lround(src.size.width)), int(std::lround(src.size.height))};
        op.mod = SDL_Color{state.color.r, state.color.g, state.color.b, state.opacity};
        op.kind = (op.angle == 0 && op.flip == SDL_FLIP_NONE) ? PlainFrame::Op::Kind::Copy
                                                              : PlainFrame::Op::Kind::CopyEx;
        // Source and destination can be cut by the same amounts only because one texel is one
        // pixel here. A 64-wide copy at x = -10 loses 10 on the left: the source starts 10 texels
        // later and both become 54 wide, at x = 0. A copy wholly outside is not recorded.
        if (exact && op.kind == PlainFrame::Op::Kind::Copy) {
            const int left = std::max(0, -int(op.dst.x)), top = std::max(0, -int(op.dst.y));
            const int right = std::max(0, int(op.dst.x + op.dst.w) - _outW);
            const int bottom = std::max(0, int(op.dst.y + op.dst.h) - _outH);
            if (left + right >= op.src.w || top + bottom >= op.src.h) return;
            op.src =
                SDL_Rect{op.src.x + left, op.src.y + top, op.src.w - left - right, op.src.h - top - bottom};
            op.dst =
                SDL_FRect{op.dst.x + float(left), op.dst.y + float(top), float(op.src.w), float(op.src.h)};
        }
        _out.ops().push_back(std::move(op));
    }

    void drawSolidRect(const eng::Rect& world, eng::Color4B color) override {
        if (color.a == 0) return;
        PlainFrame::Op op;
        op.kind = PlainFrame::Op::Kind::Fill;
        // World y points up, so getMaxY() is the top edge in the output.
        op.dst = snapped(px(world.getMinX()), py(world.getMaxY()), px(world.getMaxX()), py(world.getMinY()));
        op.mod = SDL_Color{color.r, color.g, color.b, color.a};
        op.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        _out.ops().push_back(std::move(op));
    }

    // Positions are taken as design-space points with no further transform, and the texture is
    // sampled smoothly.
    void drawTriangles(eng::Texture* texture, const std::vector<eng::Vertex2D>& vertices,
                       const std::vector<int>& indices) override {
        if (vertices.empty() || indices.size() < 3) return;
        PlainFrame::Op op;
        op.kind = PlainFrame::Op::Kind::Geometry;
        op.texture = texture ? deviceFor(texture) : nullptr;
        for (const eng::Vertex2D& v : vertices)
            op.vertices.push_back(SDL_Vertex{SDL_FPoint{px(v.position.x), py(v.position.y)},
                                             SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a},
                                             SDL_FPoint{v.texCoord.x, v.texCoord.y}});
        // Drops an incomplete last triangle: 8 indices become 6.
        op.indices.assign(indices.begin(), indices.begin() + long(indices.size() / 3 * 3));
        _out.ops().push_back(std::move(op));
    }

    // Drawing into a texture cannot be expressed as an Op, so the message makes load() fail for
    // the whole frame.
    void pushRenderTarget(eng::Texture*) override { error = "the frame draws into a render target"; }
    void popRenderTarget() override {}
    bool saveScreenshot(const std::string&) override { return false; }

private:
    float px(float x) const { return x * _sx; }
    float py(float y) const { return (kDesignHeight - y) * _sy; }
    // Needs the picture's decoded pixels, since the engine's own device textures belong to another
    // renderer. Texture data of another type counts as having no pixels.
    SDL_Texture* deviceFor(eng::Texture* texture, bool exact = false) {
        auto* data = dynamic_cast<eng::SdlTextureData*>(texture->data());
        SDL_Surface* pixels = data ? data->decoded(nullptr) : nullptr;
        if (!pixels) {
            error = "picture " + texture->getPath() + " has no pixels";
            return nullptr;
        }
        return _out.textureFor(pixels, exact);
    }

    PlainFrame& _out;
    int _outW, _outH;
    // Output pixels per design unit, separate for each axis, so the design area is stretched to
    // fill the output.
    float _sx, _sy;
};

}  // namespace

// The renderer is only borrowed; window decides how draw() finishes a frame.
PlainFrame::PlainFrame(SDL_Renderer* renderer, int outW, int outH, bool window)
    : _renderer(renderer), _outW(outW), _outH(outH), _window(window) {}

PlainFrame::~PlainFrame() {
    for (auto& [surface, texture] : _textures) SDL_DestroyTexture(texture);
}

// Sampling is a property of the texture, so a picture drawn both ways gets two textures, and
// draw() never has to switch the mode. Surfaces are told apart by address.
SDL_Texture* PlainFrame::textureFor(SDL_Surface* surface, bool exact) {
    auto found = _textures.find({surface, exact});
    if (found != _textures.end()) return found->second;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // The engine's sampling, on the window and offscreen alike.
        SDL_SetTextureScaleMode(texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    _textures[{surface, exact}] = texture;
    return texture;
}

// On failure the calls converted so far stay in the list, so draw() is meant for a frame that
// loaded.
bool PlainFrame::load(const eng::DrawList& frame, std::string& error) {
    Converter converter(*this, _outW, _outH);
    frame.replay(converter);
    error = converter.error;
    return error.empty();
}

void PlainFrame::draw() {
    SDL_SetRenderDrawColor(_renderer, _clear.r, _clear.g, _clear.b, _clear.a);
    SDL_RenderClear(_renderer);
    for (const Op& op : _ops) {
        switch (op.kind) {
            case Op::Kind::Copy:
            case Op::Kind::CopyEx:
                // Set for every copy, because ops share textures and the tint of the previous one
                // would otherwise remain.
                SDL_SetTextureColorMod(op.texture, op.mod.r, op.mod.g, op.mod.b);
                SDL_SetTextureAlphaMod(op.texture, op.mod.a);
                if (op.kind == Op::Kind::Copy)
                    SDL_RenderCopyF(_renderer, op.texture, &op.src, &op.dst);
                else
                    SDL_RenderCopyExF(_renderer, op.texture, &op.src, &op.dst, op.angle, nullptr, op.flip);
                break;
            case Op::Kind::Geometry:
                if (op.texture) {
                    // Tint and opacity are in the vertices here, so the texture's own are neutral.
                    SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(op.texture, 255);
                } else {
                    // Untextured triangles use the renderer's blend mode, which an opaque fill
                    // before them may have left at none.
                    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
                }
                SDL_RenderGeometry(_renderer, op.texture, op.vertices.data(), int(op.vertices.size()),
                                   op.indices.data(), int(op.indices.size()));
                break;
            case Op::Kind::Fill:
                SDL_SetRenderDrawBlendMode(_renderer, op.blend);
                SDL_SetRenderDrawColor(_renderer, op.mod.r, op.mod.g, op.mod.b, op.mod.a);
                SDL_RenderFillRectF(_renderer, &op.dst);
                break;
        }
    }
    // Without a window there is nothing to present, but SDL may still hold queued calls; the flush
    // carries them out, so the surface is complete and the work falls inside the caller's timing.
    if (_window)
        SDL_RenderPresent(_renderer);
    else
        SDL_RenderFlush(_renderer);
}

}  // namespace bench
