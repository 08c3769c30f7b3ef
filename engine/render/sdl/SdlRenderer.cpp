// SdlRenderer: sprites through SDL_RenderCopyEx (position, scale, rotation, mirroring), sheared quads and
// meshes through SDL_RenderGeometry, exact fit of the design area onto the output.
// The shear test is made in output pixels, so a rotated sprite in a window stretched unevenly (which
// shears it) goes through SDL_RenderGeometry too. A GPU window records the frame and draws it at its end,
// only where it differs from the frame on screen: into the window itself where the window keeps its
// pixels between frames (EGL's preserved swap), else into a kept copy of the screen that is then shown.
// Limits: one renderer per window; single-threaded.
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <SDL_egl.h>
#include <dlfcn.h>
#endif

#include "engine/log/Log.h"
#include "engine/render/sdl/SdlTextureData.h"

namespace eng {

namespace {
constexpr double kRadToDeg = 57.29577951308232;

// Edges rounded to whole pixels, so that stretched outputs neither lose nor double a row to float error
// and neighbouring rectangles meet without gaps.
SDL_FRect snapped(float left, float top, float right, float bottom) {
    const float l = std::round(left), t = std::round(top);
    return SDL_FRect{l, t, std::round(right) - l, std::round(bottom) - t};
}
// Asks the EGL surface SDL's renderer draws to (its context is current) to keep its pixels when it is
// shown, as EGL's preserved swap promises. False where the window is not drawn through EGL (GLX, other
// systems) or its configuration cannot keep them.
bool askWindowToKeepPixels() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Only the EGL library SDL loaded: never loaded here for this.
    void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!egl) egl = dlopen("libEGL.so", RTLD_NOW | RTLD_NOLOAD);
    if (!egl) return false;
    auto getDisplay = reinterpret_cast<EGLDisplay (*)()>(dlsym(egl, "eglGetCurrentDisplay"));
    auto getSurface = reinterpret_cast<EGLSurface (*)(EGLint)>(dlsym(egl, "eglGetCurrentSurface"));
    auto setAttrib = reinterpret_cast<EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint)>(
        dlsym(egl, "eglSurfaceAttrib"));
    auto query = reinterpret_cast<EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint*)>(
        dlsym(egl, "eglQuerySurface"));
    bool kept = false;
    if (getDisplay && getSurface && setAttrib && query) {
        const EGLDisplay display = getDisplay();
        const EGLSurface surface = getSurface(EGL_DRAW);
        EGLint behaviour = 0;
        kept = display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE &&
               setAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) &&
               query(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
    }
    dlclose(egl);
    return kept;
#else
    return false;
#endif
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    std::unique_ptr<SdlRenderer> result(new SdlRenderer());
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    result->_renderer = SDL_CreateRenderer(window, -1, flags);
    if (!result->_renderer) result->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!result->_renderer) {
        ENG_LOGE("render", "cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(result->_renderer, &info) == 0) {
        result->_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        result->_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    result->_window = window;
    result->_recording = true;
    result->_windowCanKeep = !result->_software && askWindowToKeepPixels();
    result->_windowKeeps = result->_windowCanKeep;
    result->setPartialRedraw(true);
    SDL_GetRendererOutputSize(result->_renderer, &result->_outW, &result->_outH);
    result->updateMapping(result->_outW, result->_outH);
    return result;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int pixelsWide, int pixelsHigh) {
    std::unique_ptr<SdlRenderer> result(new SdlRenderer());
    result->_surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelsWide, pixelsHigh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!result->_surface) {
        ENG_LOGE("render", "cannot create a %dx%d offscreen surface: %s", pixelsWide, pixelsHigh,
                 SDL_GetError());
        return nullptr;
    }
    result->_renderer = SDL_CreateSoftwareRenderer(result->_surface);
    if (!result->_renderer) {
        ENG_LOGE("render", "cannot create the software renderer: %s", SDL_GetError());
        return nullptr;  // the destructor frees the surface
    }
    result->_software = true;
    result->_outW = pixelsWide;
    result->_outH = pixelsHigh;
    result->updateMapping(pixelsWide, pixelsHigh);
    return result;
}

SdlRenderer::~SdlRenderer() {
    _lastFrame.clear();
    _shownFrame.clear();
    if (_kept) SDL_DestroyTexture(_kept);
    _screenshotRenderer.reset();
    if (_renderer) {
        SdlTextureData::forgetRenderer(_renderer);
        SDL_DestroyRenderer(_renderer);
    }
    if (_surface) SDL_FreeSurface(_surface);
}

const char* SdlRenderer::backendName() const {
    SDL_RendererInfo info;
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0) return info.name;
    return "none";
}

void SdlRenderer::setPartialRedraw(bool enabled) {
#ifdef __EMSCRIPTEN__
    // Not tried in browsers yet: the web build draws whole frames.
    enabled = false;
#endif
    _partial = enabled && _window && !_software;
    _keptValid = false;
}

void SdlRenderer::setWindowKeepsPixels(bool enabled) {
    _windowKeeps = enabled && _windowCanKeep;
    _keptValid = false;
}

void SdlRenderer::updateMapping(int pixelsWide, int pixelsHigh) {
    _sx = float(pixelsWide) / _designSize.width;
    _sy = float(pixelsHigh) / _designSize.height;
}

SDL_Texture* SdlRenderer::deviceTexture(Texture* texture, bool exact) {
    auto* data = static_cast<SdlTextureData*>(texture->data());
    if (!data) {
        if (!texture->isRenderTarget()) return nullptr;
        texture->setData(std::make_unique<SdlTextureData>(nullptr));
        data = static_cast<SdlTextureData*>(texture->data());
    }
    if (texture->isRenderTarget()) exact = false;
    if (SDL_Texture* made = data->deviceTexture(_renderer, exact)) return made;
    SDL_Texture* made = nullptr;
    // On the GPU the device copy is all that is drawn; the decoded pixels would only take memory. The
    // software renderers (headless screenshots among them) keep them.
    const bool keepPixels = !_window || _software;
    if (texture->isRenderTarget()) {
        made = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 texture->getPixelsWide(), texture->getPixelsHigh());
    } else {
        if (data->decodeFailed()) return nullptr;  // logged when it failed
        std::string error;
        SDL_Surface* kept = keepPixels ? data->decoded(&error) : data->surface();
        if (kept) {
            made = SDL_CreateTextureFromSurface(_renderer, kept);
        } else if (!data->decodeFailed()) {
            // A picture not decoded yet or whose pixels went after their upload to the window's GPU
            // renderer (the screenshot's renderer then makes its own copy): decoded for this upload only.
            SDL_Surface* again = data->decodeAgain(&error);
            if (again) {
                made = SDL_CreateTextureFromSurface(_renderer, again);
                SDL_FreeSurface(again);
            }
        }
        if (data->decodeFailed()) {
            ENG_LOGE("render", "cannot decode picture %s: %s", texture->getPath().c_str(), error.c_str());
            return nullptr;
        }
    }
    if (!made) {
        ENG_LOGE("render", "cannot upload picture %s: %s", texture->getPath().c_str(), SDL_GetError());
        return nullptr;
    }
    if (!keepPixels) data->dropSurface();
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    // Smooth sampling, so scaled and rotated sprites are not blocky on the screen nor in screenshots. A
    // copy at one texel per pixel on whole pixels samples texel centres, where smooth and nearest give the
    // same pixels: those draw from a nearest copy, which the GPU (Mesa's software GPU above all) and
    // SDL's software renderer draw far faster.
    SDL_SetTextureScaleMode(made, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    data->setDeviceTexture(_renderer, made, exact);
    return made;
}

void SdlRenderer::beginFrame(Color4B clear) {
    _stats = RenderStats{};
    while (!_targets.empty()) popRenderTarget();
    _deferredTargets = 0;
    if (_window) SDL_GetRendererOutputSize(_renderer, &_outW, &_outH);
    updateMapping(_outW, _outH);
    if (_recording) {
        // The frame shown so far is what a partial redraw compares the new one with.
        if (_partial) _shownFrame.swap(_lastFrame);
        _lastFrame.clear();
        _lastFrame.setClearColor(clear);
    }
    _clear = clear;
    if (_partial) return;  // drawn at the end of the frame
    _clearPending = ClearPending::Whole;
}

void SdlRenderer::settleClear(bool covered) {
    if (_clearPending == ClearPending::None) return;
    // The first draw writing every pixel of the output without blending makes the clear invisible:
    // skipping it saves the GPU a pass over the whole screen.
    if (!covered) {
        SDL_SetRenderDrawColor(_renderer, _clear.r, _clear.g, _clear.b, _clear.a);
        if (_clearPending == ClearPending::Whole) {
            SDL_RenderClear(_renderer);
        } else {
            // SDL's clear ignores the clip: the area alone is filled.
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            const SDL_Rect area{_clearArea.x, _clearArea.y, _clearArea.w, _clearArea.h};
            SDL_RenderFillRect(_renderer, &area);
        }
    }
    _clearPending = ClearPending::None;
}

void SdlRenderer::endFrame() {
    while (!_targets.empty()) popRenderTarget();
    settleClear(false);
    if (_partial) {
        while (_deferredTargets > 0) popRenderTarget();
        drawRecordedFrame();
        // Kept no longer than the frame: the pictures only it showed may go.
        _shownFrame.clear();
    }
    if (_window) {
        SDL_RenderPresent(_renderer);
    } else {
        SDL_RenderFlush(_renderer);
    }
}

bool SdlRenderer::keepCopy() {
    if (_kept && (_keptW != _outW || _keptH != _outH)) {
        SDL_DestroyTexture(_kept);
        _kept = nullptr;
    }
    if (!_kept) {
        _keptValid = false;
        _kept =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _outW, _outH);
        if (!_kept) {
            ENG_LOGW("render", "no copy of the screen (%s): whole frames are drawn", SDL_GetError());
            _partial = false;
            return false;
        }
        _keptW = _outW;
        _keptH = _outH;
        SDL_SetTextureBlendMode(_kept, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_kept, SDL_ScaleModeNearest);
    }
    return true;
}

void SdlRenderer::drawWhole(SDL_Texture* into) {
    SDL_SetRenderTarget(_renderer, into);
    _clearPending = ClearPending::Whole;
    _lastFrame.replayInto(*this, PixelArea{0, 0, _outW, _outH}, PixelMapping{_designSize, _outW, _outH});
    while (!_targets.empty()) popRenderTarget();
    settleClear(false);
    if (into) SDL_SetRenderTarget(_renderer, nullptr);
}

void SdlRenderer::drawAreas(SDL_Texture* into, const std::vector<PixelArea>& areas) {
    const PixelMapping mapping{_designSize, _outW, _outH};
    SDL_SetRenderTarget(_renderer, into);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    for (const PixelArea& area : areas) {
        const SDL_Rect clip{area.x, area.y, area.w, area.h};
        SDL_RenderSetClipRect(_renderer, &clip);
        // The clear of the frame, in this area only.
        _clearPending = ClearPending::Area;
        _clearArea = area;
        _lastFrame.replayInto(*this, area, mapping);
        settleClear(false);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (into) SDL_SetRenderTarget(_renderer, nullptr);
}

void SdlRenderer::drawRecordedFrame() {
    _replaying = true;
    const PixelMapping mapping{_designSize, _outW, _outH};
    std::vector<PixelArea> areas;
    const bool inPart = _lastFrame.changedAreas(_shownFrame, mapping, DrawList::kMostChangedAreas, areas);
    const bool keptFits = _keptValid && _keptW == _outW && _keptH == _outH && (_windowKeeps || _kept);
    if (_windowKeeps) {
        // The window holds the last frame: only what changed is drawn, straight into it.
        if (inPart && keptFits) {
            drawAreas(nullptr, areas);
            if (_check) checkPartialFrame(nullptr);
            ++_partialFrames;
        } else {
            drawWhole(nullptr);
            ++_wholeFrames;
        }
        _keptValid = true;
        _keptW = _outW;
        _keptH = _outH;
    } else if (!inPart) {
        // Most of the screen changed (a scrolling stage): straight into the window; the copy is stale.
        drawWhole(nullptr);
        _keptValid = false;
        ++_wholeFrames;
    } else if (!keptFits) {
        // Small changes again: the whole frame once into the copy, which the next frames patch.
        if (keepCopy()) {
            drawWhole(_kept);
            _keptValid = true;
            SDL_RenderCopy(_renderer, _kept, nullptr, nullptr);
        } else {
            drawWhole(nullptr);
        }
        ++_wholeFrames;
    } else {
        drawAreas(_kept, areas);
        if (_check) checkPartialFrame(_kept);
        SDL_RenderCopy(_renderer, _kept, nullptr, nullptr);
        ++_partialFrames;
    }
    _replaying = false;
}

bool SdlRenderer::readOutput(SDL_Texture* from, std::vector<uint32_t>& pixels) {
    pixels.assign(size_t(_outW) * size_t(_outH), 0);
    SDL_SetRenderTarget(_renderer, from);
    const bool read =
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), _outW * 4) == 0;
    if (from) SDL_SetRenderTarget(_renderer, nullptr);
    // The window's alpha channel is whatever blending left there; the screen shows colour only.
    for (uint32_t& p : pixels) p &= 0x00ffffffu;
    return read;
}

void SdlRenderer::checkPartialFrame(SDL_Texture* into) {
    if (!readOutput(into, _checkPart)) return;
    drawWhole(into);
    if (!readOutput(into, _checkWhole)) return;
    for (size_t i = 0; i < _checkWhole.size(); ++i) {
        if (_checkPart[i] == _checkWhole[i]) continue;
        ++_checkMisses;
        ENG_LOGE("render",
                 "redraw check: the %s drawn in part differs from the whole frame at pixel %d,%d (%06x, not "
                 "%06x)",
                 into ? "copy of the screen" : "window", int(i % size_t(_outW)), int(i / size_t(_outW)),
                 unsigned(_checkPart[i]), unsigned(_checkWhole[i]));
        break;
    }
}

void SdlRenderer::countTexture(const AffineTransform& m) {
    ++_stats.quads;
    ++_stats.drawCalls;
    const float ux = _sx * m.a, uy = -_sy * m.b, fx = -_sx * m.c, fy = _sy * m.d;
    if (std::fabs(ux * fx + uy * fy) > 1e-4f * std::hypot(ux, uy) * std::hypot(fx, fy)) _stats.triangles += 2;
}

void SdlRenderer::drawTexture(Texture* texture, const Rect& src, const AffineTransform& m, Size quad,
                              const DrawState& state) {
    if (!texture || state.opacity == 0 || quad.width == 0 || quad.height == 0) return;
    if (deferring()) {
        _lastFrame.addTexture(texture, src, m, quad, state);
        countTexture(m);
        return;
    }
    drawTextureNow(texture, src, m, quad, state);
}

void SdlRenderer::drawTextureNow(Texture* texture, const Rect& src, const AffineTransform& m, Size quad,
                                 const DrawState& state) {
    // Pixel-space images of the local axes: u (picture right) and f (picture down = -v).
    const float ux = _sx * m.a, uy = -_sy * m.b;
    const float fx = -_sx * m.c, fy = _sy * m.d;
    const float halfW = quad.width * 0.5f, halfH = quad.height * 0.5f;
    const float cx = px(m.a * halfW + m.c * halfH + m.tx);
    const float cy = py(m.b * halfW + m.d * halfH + m.ty);
    const float lenU = std::hypot(ux, uy), lenF = std::hypot(fx, fy);
    const float dot = ux * fx + uy * fy;
    const bool sheared = std::fabs(dot) > 1e-4f * lenU * lenF;
    // Upright (maybe mirrored), one texel per pixel, on whole pixels: the exact copy draws it.
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
    const bool exact = !sheared && std::fabs(uy) < 1e-4f * lenU && std::fabs(fx) < 1e-4f * lenF &&
                       std::fabs(lenU * quad.width - src.size.width) < 1e-3f &&
                       std::fabs(lenF * quad.height - src.size.height) < 1e-3f && whole(src.origin.x) &&
                       whole(src.origin.y) && whole(src.size.width) && whole(src.size.height) &&
                       whole(cx - lenU * halfW) && whole(cy - lenF * halfH) && fy > 0;
    SDL_Texture* device = deviceTexture(texture, exact);
    if (!device) return;
    if (_replaying) {
        // Recorded and counted already.
    } else {
        if (_recording) _lastFrame.addTexture(texture, src, m, quad, state);
        ++_stats.quads;
        ++_stats.drawCalls;
        if (sheared) _stats.triangles += 2;
    }
    const auto* data = static_cast<const SdlTextureData*>(texture->data());
    const bool opaque = data && data->isOpaque();

    if (sheared) {
        // Sheared: RenderCopyEx cannot express it, so draw the quad as two triangles.
        const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
        const float u0 = src.origin.x / tw, u1 = (src.origin.x + src.size.width) / tw;
        const float vTop = src.origin.y / th, vBottom = (src.origin.y + src.size.height) / th;
        const Color4B c{state.color.r, state.color.g, state.color.b, state.opacity};
        const Vec2 corners[4] = {{0, 0}, {quad.width, 0}, {quad.width, quad.height}, {0, quad.height}};
        const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = m.apply(corners[i]);
            vertices[i].position = SDL_FPoint{px(p.x), py(p.y)};
            vertices[i].color = SDL_Color{c.r, c.g, c.b, c.a};
            vertices[i].tex_coord = SDL_FPoint{uvs[i].x, uvs[i].y};
        }
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        settleClear(false);
        if (opaque) SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(device, 255, 255, 255);
        SDL_SetTextureAlphaMod(device, 255);
        SDL_RenderGeometry(_renderer, device, vertices, 4, indices, 6);
        return;
    }

    // A mirrored quad (negative determinant) is drawn flipped horizontally; the rotation then follows
    // the flipped picture's x axis.
    const float cross = ux * fy - uy * fx;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    float dirX = ux, dirY = uy;
    if (cross < 0) {
        flip = SDL_FLIP_HORIZONTAL;
        dirX = -ux;
        dirY = -uy;
    }
    double angle = std::atan2(dirY, dirX) * kRadToDeg;
    if (std::fabs(angle) < 1e-3) angle = 0;
    const float w = lenU * quad.width, h = lenF * quad.height;
    SDL_FRect dst = snapped(cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f);
    SDL_Rect srcRect{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)),
                     int(std::lround(src.size.width)), int(std::lround(src.size.height))};
    SDL_SetTextureColorMod(device, state.color.r, state.color.g, state.color.b);
    SDL_SetTextureAlphaMod(device, state.opacity);
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        // An opaque picture at full opacity is copied without blending (the same pixels, much less
        // work: the stage fills the whole screen every frame).
        if (opaque)
            SDL_SetTextureBlendMode(device, state.opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (exact && !clipToOutput(srcRect, dst)) return;
        settleClear(opaque && state.opacity == 255 && coversOutput(dst));
        SDL_RenderCopyF(_renderer, device, &srcRect, &dst);
    } else {
        // Rotated copies keep blending: their corners outside the picture must stay transparent.
        settleClear(false);
        if (opaque) SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyExF(_renderer, device, &srcRect, &dst, angle, nullptr, flip);
    }
}

bool SdlRenderer::coversOutput(const SDL_FRect& dst) const {
    // Only the output itself: a render target pushed in the frame clears itself.
    return _targets.empty() && dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= float(_outW) &&
           dst.y + dst.h >= float(_outH);
}

bool SdlRenderer::clipToOutput(SDL_Rect& src, SDL_FRect& dst) const {
    // One texel per pixel on whole pixels: cutting the copy at the output's edges keeps every pixel and
    // spares the GPU the part nobody sees (the stage picture is two and a half screens wide).
    const int outW = _targets.empty() ? _outW : _targets.back()->getPixelsWide();
    const int outH = _targets.empty() ? _outH : _targets.back()->getPixelsHigh();
    const int left = std::max(0, -int(dst.x)), top = std::max(0, -int(dst.y));
    const int right = std::max(0, int(dst.x + dst.w) - outW), bottom = std::max(0, int(dst.y + dst.h) - outH);
    if (left + right >= src.w || top + bottom >= src.h) return false;
    src = SDL_Rect{src.x + left, src.y + top, src.w - left - right, src.h - top - bottom};
    dst = SDL_FRect{dst.x + float(left), dst.y + float(top), float(src.w), float(src.h)};
    return true;
}

void SdlRenderer::drawSolidRect(const Rect& world, Color4B color) {
    if (color.a == 0) return;
    if (!_replaying) {
        if (_recording) _lastFrame.addSolidRect(world, color);
        ++_stats.solidRects;
        ++_stats.drawCalls;
    }
    if (deferring()) return;
    const SDL_FRect rect =
        snapped(px(world.getMinX()), py(world.getMaxY()), px(world.getMaxX()), py(world.getMinY()));
    settleClear(color.a == 255 && coversOutput(rect));
    SDL_SetRenderDrawBlendMode(_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(_renderer, &rect);
}

void SdlRenderer::drawTriangles(Texture* texture, const std::vector<Vertex2D>& vertices,
                                const std::vector<int>& indices) {
    if (vertices.empty() || indices.size() < 3) return;
    if (deferring()) {
        _lastFrame.addTriangles(texture, vertices, indices);
        ++_stats.drawCalls;
        _stats.triangles += int(indices.size() / 3);
        return;
    }
    SDL_Texture* device = texture ? deviceTexture(texture) : nullptr;
    if (texture && !device) return;
    if (!_replaying) {
        if (_recording) _lastFrame.addTriangles(texture, vertices, indices);
        ++_stats.drawCalls;
        _stats.triangles += int(indices.size() / 3);
    }
    settleClear(false);
    std::vector<SDL_Vertex> mapped(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex2D& v = vertices[i];
        mapped[i].position = SDL_FPoint{px(v.position.x), py(v.position.y)};
        mapped[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        mapped[i].tex_coord = SDL_FPoint{v.texCoord.x, v.texCoord.y};
    }
    if (device) {
        const auto* data = static_cast<const SdlTextureData*>(texture->data());
        if (data && data->isOpaque()) SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(device, 255, 255, 255);
        SDL_SetTextureAlphaMod(device, 255);
    } else {
        // Untextured geometry takes the renderer's draw blend mode, which the last solid rectangle left
        // behind (none after an opaque one): vertex alpha would then be ignored.
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(_renderer, device, mapped.data(), int(mapped.size()), indices.data(),
                       int(indices.size() / 3 * 3));
}

void SdlRenderer::pushRenderTarget(Texture* target) {
    if (!target) return;
    if (deferring()) {
        _lastFrame.addPushTarget(target);
        ++_deferredTargets;
        return;
    }
    SDL_Texture* device = deviceTexture(target);
    if (!device) return;
    if (_recording && !_replaying) _lastFrame.addPushTarget(target);
    settleClear(false);
    target->retain();
    _targets.push_back(target);
    SDL_SetRenderTarget(_renderer, device);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    updateMapping(target->getPixelsWide(), target->getPixelsHigh());
}

void SdlRenderer::popRenderTarget() {
    if (deferring()) {
        if (_deferredTargets == 0) return;
        --_deferredTargets;
        _lastFrame.addPopTarget();
        return;
    }
    if (_targets.empty()) return;
    if (_recording && !_replaying) _lastFrame.addPopTarget();
    _targets.back()->release();
    _targets.pop_back();
    if (_targets.empty()) {
        SDL_SetRenderTarget(_renderer, nullptr);
        updateMapping(_outW, _outH);
    } else {
        Texture* target = _targets.back();
        SDL_SetRenderTarget(_renderer, deviceTexture(target));
        updateMapping(target->getPixelsWide(), target->getPixelsHigh());
    }
}

bool SdlRenderer::readFrame(Image& out) const {
    if (!_surface) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(_surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    out = Image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            // The frame is opaque whatever the blending left in the alpha channel.
            out.setPixel(x, y, Color4B{row[4 * x], row[4 * x + 1], row[4 * x + 2], 255});
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    const int wide = int(kDesignWidth), high = int(kDesignHeight);
    if (_window || _outW != wide || _outH != high) {
        // Draw the kept frame again at the screenshot size.
        if (!_screenshotRenderer) _screenshotRenderer = createOffscreen(wide, high);
        if (!_screenshotRenderer) return false;
        _screenshotRenderer->setDesignSize(_designSize);
        if (_window) {
            _lastFrame.replay(*_screenshotRenderer);
        } else {
            // Offscreen at another size: scale the finished pixels.
            SDL_SetSurfaceBlendMode(_surface, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(_surface, nullptr, _screenshotRenderer->_surface, nullptr);
        }
        return _screenshotRenderer->saveScreenshot(path);
    }
    Image frame;
    std::string error;
    if (!readFrame(frame) || !frame.savePng(path, &error)) {
        ENG_LOGE("render", "cannot write screenshot %s: %s", path.c_str(),
                 error.empty() ? SDL_GetError() : error.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
