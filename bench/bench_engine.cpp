// bench_engine: a scene of 500 sprites running moves and fades at 800 x 480 in the software renderer.
// Prints the engine's update time (scheduler + actions) and draw time per frame, the time a plain SDL
// loop takes for the same quads, and the ratio. Targets: update under 0.2 ms, draw within 1.3x of the
// plain loop. Measures wall time, so it is a benchmark, not a test.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FrameTime.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "sdl/PlainSdlLoop.h"

namespace {

constexpr int kSprites = 500;
// Warm-up steps do the full work of a frame but record nothing, so 660 steps run and the 6 rounds
// of 100 give 600 samples per series.
constexpr int kWarmupFrames = 60;
constexpr int kRounds = 6;
constexpr int kFramesPerRound = 100;
constexpr int kWidth = 800, kHeight = 480;

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy because sorting reorders it. The list must not be empty. For an even count it picks
// the upper middle value, so 600 samples give index 300.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return sum / double(values.size());
}

// Fills a disc centred on 15.5, the middle of pixels 0 to 31. Pixel (16, 0) gives 0.25 + 240.25 =
// 240.5, within 256, and is set; corner (0, 0) gives 480.5 and keeps what the constructor left
// there.
eng::Image makePicture() {
    eng::Image image(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float dx = x - 15.5f, dy = y - 15.5f;
            if (dx * dx + dy * dy <= 16 * 16)
                image.setPixel(x, y, eng::Color4B{uint8_t(x * 8), 180, uint8_t(y * 8), 255});
        }
    }
    return image;
}

// The fixed seed makes each run draw the same sequence. Dropping the low 8 bits leaves 24, which a
// float holds exactly, so the result stays in [0, 1) and never rounds up to 1.
struct Random {
    uint32_t state = 12345;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

// The quads the plain loop draws for the scene as it is now (the engine's own mapping, done by hand).
std::vector<bench::PlainQuad> plainQuads(const std::vector<eng::Sprite*>& sprites) {
    std::vector<bench::PlainQuad> quads;
    quads.reserve(sprites.size());
    for (const eng::Sprite* s : sprites) {
        const eng::Vec2 p = s->getPosition();
        // A mirrored sprite has a negative x scale, so the width takes its absolute value and the
        // flip travels as a separate flag.
        const float w = 32 * std::fabs(s->getScaleX()), h = 32 * s->getScaleY();
        // The scene's y axis points up and the quad's points down, and positions are centres. At
        // scale 1 a sprite at (100, 100) gets its top left corner at (84, 364).
        quads.push_back(bench::PlainQuad{std::round(p.x - w / 2), std::round(kHeight - p.y - h / 2), w, h,
                                         s->getOpacity(), s->getScaleX() < 0});
    }
    return quads;
}

}  // namespace

int main() {
    const eng::Image picture = makePicture();
    eng::Texture* texture = eng::createTextureFromImage(picture, "bench/ball");
    // The pool is drained after every frame, so the texture and the scene are each held by a
    // retain that the releases at the end balance.
    texture->retain();

    eng::Scene* scene = eng::Scene::create();
    scene->retain();
    std::vector<eng::Sprite*> sprites;
    Random random;
    for (int i = 0; i < kSprites; ++i) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
        sprite->setPosition(40 + random.next() * (kWidth - 80), 40 + random.next() * (kHeight - 80));
        if (i % 4 == 0) sprite->setScaleX(-1);
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    // No director runs this scene, so it is entered by hand here and left by hand after the
    // measurements.
    scene->onEnter();
    for (eng::Sprite* sprite : sprites) {
        const float seconds = 0.5f + random.next() * 2;
        auto* move = eng::MoveBy::create(
            seconds, eng::Vec2((random.next() - 0.5f) * 200, (random.next() - 0.5f) * 120));
        // Each move is followed by its reverse, so sprites return to where they started and the
        // scene does not drift however many frames run.
        sprite->runAction(eng::Forever::create(eng::Sequence::create({move, move->reverse()})));
        // Both fades last as long as one leg of the move, so the two loops of a sprite share a
        // period of 1 to 5 seconds, while sprites differ from each other.
        sprite->runAction(eng::Forever::create(
            eng::Sequence::create({eng::FadeTo::create(seconds, uint8_t(random.next() * 200)),
                                   eng::FadeTo::create(seconds, 255)})));
    }

    auto renderer = eng::SdlRenderer::createOffscreen(kWidth, kHeight);
    eng::HeadlessRenderer headless;
    bench::PlainSdlLoop plain(kWidth, kHeight, picture);
    // The step below uses the renderer without a check, so a failed creation has to end the run
    // here.
    if (!renderer) return 1;

    std::vector<double> update, draw, drawPlain, drawHeadless;
    // Advances the scene once, then draws that same state three ways, so the draw times of a frame
    // are comparable. The step is fixed and does not follow wall time, so a slow machine plays the
    // same animation.
    const auto step = [&](bool measure) {
        auto start = Clock::now();
        eng::Scheduler::instance().update(eng::FRAME_DT);
        eng::ActionManager::instance().update(eng::FRAME_DT);
        const double updateMs = millisSince(start);

        start = Clock::now();
        renderer->beginFrame();
        scene->visit(*renderer, eng::AffineTransform::identity(), eng::DrawState{});
        renderer->endFrame();
        const double drawMs = millisSince(start);

        // Built after the update, to match what the engine just drew, and before the timer starts,
        // so the conversion is not charged to the plain loop.
        const std::vector<bench::PlainQuad> quads = plainQuads(sprites);
        start = Clock::now();
        plain.drawFrame(quads);
        const double plainMs = millisSince(start);

        start = Clock::now();
        headless.beginFrame();
        scene->visit(headless, eng::AffineTransform::identity(), eng::DrawState{});
        headless.endFrame();
        const double headlessMs = millisSince(start);

        // Warm-up frames drain as well, otherwise autoreleased objects would pile up. It sits
        // outside all four timings.
        eng::AutoreleasePool::instance().drain();
        if (!measure) return;
        update.push_back(updateMs);
        draw.push_back(drawMs);
        drawPlain.push_back(plainMs);
        drawHeadless.push_back(headlessMs);
    };
    for (int i = 0; i < kWarmupFrames; ++i) step(false);
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kFramesPerRound; ++i) step(true);
    }

    std::printf("bench_engine: %d sprites with moves and fades, %dx%d, software renderer, %zu frames\n",
                kSprites, kWidth, kHeight, update.size());
    std::printf("  %-34s %8s %8s\n", "", "median", "mean");
    std::printf("  %-34s %8.3f %8.3f ms/frame  (target < 0.2 ms)\n", "update (scheduler + actions)",
                median(update), mean(update));
    std::printf("  %-34s %8.3f %8.3f ms/frame\n", "draw, engine", median(draw), mean(draw));
    std::printf("  %-34s %8.3f %8.3f ms/frame\n", "draw, plain SDL loop", median(drawPlain), mean(drawPlain));
    std::printf("  %-34s %8.3f %8.3f ms/frame\n", "draw, headless (recording only)", median(drawHeadless),
                mean(drawHeadless));
    // These are ratios of the medians and of the means, not a median of per-frame ratios: medians
    // of 2.6 and 2.0 ms print 1.30.
    std::printf("  %-34s %8.2f %8.2f x         (target <= 1.3)\n", "draw ratio engine / plain",
                median(draw) / median(drawPlain), mean(draw) / mean(drawPlain));

    scene->onExit();
    scene->cleanup();
    scene->release();
    texture->release();
    // Runs before main returns, so whatever the pool still holds goes while the renderers, which
    // are locals, still exist.
    eng::AutoreleasePool::instance().drain();
    return 0;
}
