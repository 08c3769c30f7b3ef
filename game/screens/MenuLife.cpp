// MenuLife: soft cloud meshes, flapping birds and window glows, all from the frame count.
#include "game/screens/MenuLife.h"

#include <cmath>
#include <vector>

#include "engine/base/Redraw.h"
#include "engine/render/Renderer.h"

namespace {

constexpr float kPi = 3.14159265f;

void ellipse(std::vector<eng::Vertex2D>& v, std::vector<int>& idx, eng::Vec2 c, float rx, float ry,
             eng::Color4B centre, eng::Color4B rim) {
    const int base = int(v.size()), n = 18;
    v.push_back({c, {0, 0}, centre});
    for (int k = 0; k < n; ++k) {
        const float a = float(k) * 2 * kPi / float(n);
        v.push_back({c + eng::Vec2(std::cos(a) * rx, std::sin(a) * ry), {0, 0}, rim});
    }
    for (int k = 0; k < n; ++k) idx.insert(idx.end(), {base, base + 1 + k, base + 1 + (k + 1) % n});
}

// x that drifts right at `speed` points a frame and comes back in from the left.
float drift(int64_t frame, float start, float speed, float span) {
    const float x = std::fmod(start + float(frame) * speed, span);
    return x - 120;
}

}  // namespace

MenuLife* MenuLife::create() {
    auto* node = new MenuLife();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool MenuLife::init() {
    if (!eng::Node::init()) return false;
    scheduleUpdate();
    return true;
}

void MenuLife::update(float) {
    ++frames;
    // The sky is slow: a new picture every few frames is smooth enough to the eye, and the frames between
    // are not drawn at all, so the menu costs little more than a still screen.
    if (frames % kFramesPerPicture == 0) eng::Redraw::request();
}

void MenuLife::draw(eng::Renderer& renderer, const eng::AffineTransform&, const eng::DrawState& state) {
    // Any redraw between two pictures (a focus frame moving, say) shows the sky of the last one.
    const int64_t shown = frames - frames % kFramesPerPicture;
    std::vector<eng::Vertex2D> v;
    std::vector<int> idx;
    const float fade = float(state.opacity) / 255;
    auto alpha = [fade](int a) { return uint8_t(float(a) * fade); };
    // Clouds: three puffs each, warm-lit from the low sun, at different heights and speeds.
    struct Cloud {
        float start, y, speed, size;
    };
    for (const Cloud& c : {Cloud{40, 430, 0.12f, 1.0f}, Cloud{420, 312, 0.08f, 0.8f},
                           Cloud{760, 455, 0.1f, 0.7f}, Cloud{600, 372, 0.06f, 0.9f}}) {
        const float x = drift(shown, c.start, c.speed, 1040);
        const eng::Color4B centre{255, 226, 205, alpha(105)}, rim{255, 214, 190, 0};
        ellipse(v, idx, {x, c.y}, 60 * c.size, 16 * c.size, centre, rim);
        ellipse(v, idx, {x + 34 * c.size, c.y + 9 * c.size}, 40 * c.size, 15 * c.size, centre, rim);
        ellipse(v, idx, {x - 30 * c.size, c.y + 5 * c.size}, 34 * c.size, 12 * c.size, centre, rim);
    }
    // Birds: a small flock crossing slowly, each flapping at its own pace.
    const float flockX = drift(shown, 200, 0.35f, 1040);
    const eng::Vec2 birds[] = {{0, 0}, {-22, -8}, {-40, 5}, {-58, -4}};
    for (int b = 0; b < 4; ++b) {
        const eng::Vec2 at = eng::Vec2(flockX, 282 + 6 * std::sin(float(shown) * 0.01f)) + birds[b];
        const float flap = std::sin(float(shown) * 0.22f + float(b) * 1.7f) * 5;
        const eng::Color4B ink{40, 22, 30, alpha(200)};
        const int base = int(v.size());
        v.push_back({at, {0, 0}, ink});
        v.push_back({at + eng::Vec2(-9, 2 + flap), {0, 0}, ink});
        v.push_back({at + eng::Vec2(-4, 1), {0, 0}, ink});
        v.push_back({at + eng::Vec2(9, 2 + flap), {0, 0}, ink});
        v.push_back({at + eng::Vec2(4, 1), {0, 0}, ink});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 3, base + 4});
    }
    // The pagoda's windows glow and flicker like lanterns, each on its own beat.
    for (int f = 0; f < 5; ++f) {
        const float w = 58 - float(f) * 7, y = 480 - (398 - float(f) * 34 - 15.5f);
        for (int k = -1; k <= 1; ++k) {
            const float phase = float(f * 3 + k + 1);
            const float flicker = 0.5f + 0.3f * std::sin(float(shown) * 0.13f + phase * 2.1f) +
                                  0.2f * std::sin(float(shown) * 0.41f + phase * 0.7f);
            ellipse(v, idx, {690 + float(k) * w * 0.18f, y}, 13, 12,
                    eng::Color4B{255, 214, 120, alpha(int(200 * flicker))}, eng::Color4B{255, 170, 60, 0});
        }
    }
    renderer.drawTriangles(nullptr, v, idx);
}
