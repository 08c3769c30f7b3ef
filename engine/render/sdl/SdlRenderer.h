// Renderer on an SDL_Renderer: a window (GPU where available, software otherwise) or an offscreen surface.
#pragma once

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

private:
    SdlRenderer() = default;
    // The device copy of `texture`, made on first use; `exact`: the copy sampling the nearest texel.
    SDL_Texture* deviceTexture(Texture* texture, bool exact = false);
    void updateMapping(int pixelsWide, int pixelsHigh);
    // Cuts an exact (one texel per pixel) upright copy to the output; false when nothing is left.
    bool clipToOutput(SDL_Rect& src, SDL_FRect& dst) const;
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
    std::unique_ptr<SdlRenderer> _screenshotRenderer;
};

}  // namespace eng
