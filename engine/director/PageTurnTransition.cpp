// PageTurnTransition: the outgoing scene is drawn into a render target each frame and shown as a strip
// mesh (SDL_RenderGeometry in the SDL backend) curling around a vertical fold that sweeps right to left.
// Limits: the fold is vertical (no corner curl); the page's back is plain paper (never the page mirrored).
#include "engine/director/PageTurnTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace eng {

namespace {
constexpr int kColumns = 80;
constexpr float kPi = 3.14159265f;
constexpr float kRadius = 60;             // of the curl, in points
constexpr float kLiftPerPoint = 0.0008f;  // enlargement of the lifted page per point of height
}  // namespace

PageTurnTransition* PageTurnTransition::create(float seconds, Scene* incoming) {
    auto* transition = new PageTurnTransition();
    if (!transition->initWithDuration(seconds, incoming)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

PageTurnTransition::~PageTurnTransition() {
    if (_page) _page->release();
}

void PageTurnTransition::buildPageMesh(float progress, Size size, std::vector<Vertex2D>& vertices,
                                       std::vector<int>& indices, std::vector<int>* backIndices) {
    vertices.clear();
    indices.clear();
    if (backIndices) backIndices->clear();
    const float w = size.width, h = size.height, midY = h * 0.5f;
    // The fold starts at the right edge and ends one radius left of the screen, where even the
    // top of the cylinder is out of sight.
    const float fold = w - std::clamp(progress, 0.0f, 1.0f) * (w + kRadius);
    for (int i = 0; i <= kColumns; ++i) {
        const float x = w * float(i) / kColumns;
        const float past = x - fold;
        float mappedX = x, lift = 0;
        uint8_t shade = 255;
        if (past > 0) {
            const float angle = past / kRadius;
            if (angle < kPi) {
                mappedX = fold + kRadius * std::sin(angle);
                lift = kRadius * (1 - std::cos(angle));
                shade = uint8_t(255 * (0.65f + 0.35f * std::cos(angle * 0.5f)));
            } else {
                // Back of the page, lying flat on top of it, one diameter up.
                mappedX = fold - (past - kPi * kRadius);
                lift = 2 * kRadius;
                shade = 215;
            }
        }
        const float grow = 1 + lift * kLiftPerPoint;
        const float u = float(i) / kColumns;
        const Color4B color{shade, shade, shade, 255};
        vertices.push_back(Vertex2D{Vec2(mappedX, midY + (h - midY) * grow), Vec2(u, 0), color});
        vertices.push_back(Vertex2D{Vec2(mappedX, midY - midY * grow), Vec2(u, 1), color});
    }
    // Columns left to right: the wrapped part comes last and so lies over the flat part.
    for (int i = 0; i < kColumns; ++i) {
        const int top = 2 * i, bottom = 2 * i + 1, nextTop = 2 * i + 2, nextBottom = 2 * i + 3;
        // A column whose middle has turned past upright shows the back of the page.
        const float middle = w * (float(i) + 0.5f) / kColumns - fold;
        std::vector<int>& into = backIndices && middle > kRadius * kPi / 2 ? *backIndices : indices;
        into.insert(into.end(), {top, bottom, nextBottom, top, nextBottom, nextTop});
    }
}

void PageTurnTransition::drawTransition(Renderer& renderer, const AffineTransform& parentToWorld,
                                        const DrawState& parent, float progress) {
    const Size size = renderer.designSize();
    if (!_page) {
        _page = Texture::createRenderTarget(int(size.width), int(size.height));
        _page->retain();
    }
    if (outScene()) {
        renderer.pushRenderTarget(_page);
        renderer.drawSolidRect(Rect(0, 0, size.width, size.height), Color4B{0, 0, 0, 255});
        outScene()->visit(renderer, parentToWorld, parent);
        renderer.popRenderTarget();
    }
    if (inScene()) inScene()->visit(renderer, parentToWorld, parent);
    if (!outScene()) return;
    buildPageMesh(progress, size, _vertices, _indices, &_backIndices);
    if (!_indices.empty()) renderer.drawTriangles(_page, _vertices, _indices);
    if (_backIndices.empty()) return;
    // The back is plain paper, shaded like the page's curl.
    _backVertices = _vertices;
    for (Vertex2D& v : _backVertices) {
        const unsigned shade = v.color.r;
        v.color =
            Color4B{uint8_t(240 * shade / 255), uint8_t(230 * shade / 255), uint8_t(208 * shade / 255), 255};
    }
    renderer.drawTriangles(nullptr, _backVertices, _backIndices);
}

}  // namespace eng
