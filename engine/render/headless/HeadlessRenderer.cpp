// HeadlessRenderer: records the frame; the software renderer draws it only for screenshots.
#include "engine/render/headless/HeadlessRenderer.h"

#include "engine/render/sdl/SdlRenderer.h"

namespace eng {

// Defined here, where SdlRenderer is a complete type: the header only forward-declares it, and
// destroying the unique_ptr member needs the full class.
HeadlessRenderer::HeadlessRenderer() = default;
HeadlessRenderer::~HeadlessRenderer() = default;

void HeadlessRenderer::beginFrame(Color4B clear) {
    _stats = RenderStats{};
    _frame.clear();
    _frame.setClearColor(clear);
    // A target still open from an unfinished frame is forgotten with its list, so endFrame adds no
    // pop for it.
    _targetDepth = 0;
}

void HeadlessRenderer::endFrame() {
    while (_targetDepth > 0) popRenderTarget();
    ++_frames;
}

void HeadlessRenderer::drawTexture(Texture* texture, const Rect& srcPixels,
                                   const AffineTransform& quadToWorld, Size quadSize,
                                   const DrawState& state) {
    if (!texture || state.opacity == 0 || quadSize.width == 0 || quadSize.height == 0) return;
    ++_stats.quads;
    ++_stats.drawCalls;
    // A sheared quad counts as two triangles, as SdlRenderer draws it, but the test sees only the
    // transform, not the output's stretch.
    if (quadToWorld.hasShear()) _stats.triangles += 2;
    _frame.addTexture(texture, srcPixels, quadToWorld, quadSize, state);
}

void HeadlessRenderer::drawSolidRect(const Rect& world, Color4B color) {
    if (color.a == 0) return;
    ++_stats.solidRects;
    ++_stats.drawCalls;
    _frame.addSolidRect(world, color);
}

void HeadlessRenderer::drawTriangles(Texture* texture, const std::vector<Vertex2D>& vertices,
                                     const std::vector<int>& indices) {
    if (vertices.empty() || indices.size() < 3) return;
    ++_stats.drawCalls;
    // Integer division drops an incomplete triangle: 7 indices count as 2.
    _stats.triangles += int(indices.size() / 3);
    _frame.addTriangles(texture, vertices, indices);
}

void HeadlessRenderer::pushRenderTarget(Texture* target) {
    if (!target) return;
    ++_targetDepth;
    _frame.addPushTarget(target);
}

void HeadlessRenderer::popRenderTarget() {
    // An unmatched pop is ignored, so the depth stays at zero or above and the list gets no pop
    // without its push.
    if (_targetDepth == 0) return;
    --_targetDepth;
    _frame.addPopTarget();
}

bool HeadlessRenderer::readPixels(Image& out) {
    if (!_pixels) _pixels = SdlRenderer::createOffscreen(int(kDesignWidth), int(kDesignHeight));
    if (!_pixels) return false;
    // Set before replaying, because SdlRenderer derives its scale when a frame begins: 800 pixels
    // over a 1600-wide design give 0.5.
    _pixels->setDesignSize(_designSize);
    _frame.replay(*_pixels);
    return _pixels->readFrame(out);
}

bool HeadlessRenderer::saveScreenshot(const std::string& path) {
    if (!_pixels) _pixels = SdlRenderer::createOffscreen(int(kDesignWidth), int(kDesignHeight));
    if (!_pixels) return false;
    _pixels->setDesignSize(_designSize);
    _frame.replay(*_pixels);
    // The surface already has the screenshot's size, so SdlRenderer writes it without scaling.
    return _pixels->saveScreenshot(path);
}

}  // namespace eng
