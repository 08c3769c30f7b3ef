// Renderer on an SDL_Renderer: a window (GPU where available, software otherwise) or an offscreen surface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

class SdlRenderer : public Renderer {
public:
    // Accelerated renderer (vsync) for `window`, or the software one when no GPU renderer opens.
    // nullptr (and one log line) when neither works.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync = true);
    // Software renderer drawing into a pixelsWide x pixelsHigh surface of its own.
    static std::unique_ptr<SdlRenderer> createOffscreen(int pixelsWide, int pixelsHigh);
    ~SdlRenderer() override;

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
    bool saveScreenshot(const std::string& path) override;
    bool presentWaitsForDisplay() const override { return _vsync; }

    // Pixels of the output (window drawable or offscreen surface).
    int outputWidth() const { return _outW; }
    int outputHeight() const { return _outH; }
    bool isSoftware() const { return _software; }
    const char* backendName() const;
    // Offscreen only: copies the last finished frame (output size). False for a window.
    bool readFrame(Image& out) const;
    // A GPU window draws only the areas where a frame differs from the last one into a copy of the
    // screen it keeps, then shows the copy (on by default there; software renderers and the web build
    // always draw the whole frame).
    void setPartialRedraw(bool enabled);
    bool isPartialRedraw() const { return _partial; }
    // The kept copy lost its pixels: the next frame is drawn whole.
    void forgetKeptCopy() { _keptValid = false; }
    // The window keeps its own pixels from one frame to the next (EGL's preserved swap, asked for when
    // the renderer is made): frames drawn in part are drawn into the window itself, no copy is kept.
    bool windowKeepsPixels() const { return _windowKeeps; }
    // Off: a copy of the screen is kept even where the window would keep its pixels.
    void setWindowKeepsPixels(bool enabled);
    void setRedrawCheck(bool enabled) override { _check = enabled; }
    uint64_t redrawCheckMisses() const override { return _checkMisses; }
    // Frames drawn since creation: whole, and in part.
    uint64_t wholeFrames() const { return _wholeFrames; }
    uint64_t partialFrames() const { return _partialFrames; }

private:
    SdlRenderer() = default;
    // The device copy of `texture`, made on first use; `exact`: the copy sampling the nearest texel.
    SDL_Texture* deviceTexture(Texture* texture, bool exact = false);
    void updateMapping(int pixelsWide, int pixelsHigh);
    // Cuts an exact (one texel per pixel) upright copy to the output; false when nothing is left.
    bool clipToOutput(SDL_Rect& src, SDL_FRect& dst) const;
    // Whether `dst` covers the whole output (not a render target).
    bool coversOutput(const SDL_FRect& dst) const;
    // The frame's clear, put off to the first draw: done then unless that draw covers the whole output
    // without blending (`covered`).
    void settleClear(bool covered);
    // The recorded frame drawn into the window: whole, or into the kept copy where it changed.
    void drawRecordedFrame();
    void drawWhole(SDL_Texture* into);
    void drawAreas(SDL_Texture* into, const std::vector<PixelArea>& areas);
    bool keepCopy();
    // The redraw check of a frame just drawn in part into `into` (the kept copy, or the window itself):
    // its pixels against the frame drawn whole there, which then stays.
    void checkPartialFrame(SDL_Texture* into);
    bool readOutput(SDL_Texture* from, std::vector<uint32_t>& pixels);
    void countTexture(const AffineTransform& m);
    void drawTextureNow(Texture* texture, const Rect& srcPixels, const AffineTransform& quadToWorld,
                        Size quadSize, const DrawState& state);
    void drawSolidRectNow(const Rect& world, Color4B color);
    void drawTrianglesNow(Texture* texture, const std::vector<Vertex2D>& vertices,
                          const std::vector<int>& indices);
    // Drawing goes to the recording only (a partially redrawn window draws at the end of the frame).
    bool deferring() const { return _partial && !_replaying; }
    float px(float x) const { return x * _sx; }
    float py(float y) const { return (_designSize.height - y) * _sy; }

    SDL_Renderer* _renderer = nullptr;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;  // offscreen target
    bool _software = false;
    bool _vsync = false;  // a window whose renderer presents on the display's refresh
    int _outW = 0, _outH = 0;
    float _sx = 1, _sy = 1;  // design point -> pixel of the current target
    std::vector<Texture*> _targets;
    // A window cannot be read back after it was shown, so its last frame is kept for screenshots.
    DrawList _lastFrame;
    bool _recording = false;
    bool _partial = false;
    bool _replaying = false;
    int _deferredTargets = 0;  // render targets pushed and not popped in the frame being recorded
    Color4B _clear{0, 0, 0, 255};
    enum class ClearPending { None, Whole, Area };
    ClearPending _clearPending = ClearPending::None;
    PixelArea _clearArea;          // a partial redraw's area (the clip)
    DrawList _shownFrame;          // the frame before the one being drawn, while it is drawn
    SDL_Texture* _kept = nullptr;  // the screen as last shown (partial redraws)
    int _keptW = 0, _keptH = 0;
    bool _keptValid = false;
    bool _windowKeeps = false;  // the window's pixels stay between frames: they are the kept copy
    bool _windowCanKeep = false;
    bool _check = false;
    uint64_t _checkMisses = 0;
    std::vector<uint32_t> _checkPart, _checkWhole;
    uint64_t _wholeFrames = 0, _partialFrames = 0;
    std::unique_ptr<SdlRenderer> _screenshotRenderer;
};

}  // namespace eng
