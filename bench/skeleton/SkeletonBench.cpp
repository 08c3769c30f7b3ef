// Skeleton cost per frame: two 15-bone fighters animating (stepping, drawing through the software
// renderer into an offscreen 800 x 480 surface, and both together). Also counts heap allocations per
// stepped frame, which should be zero once the nodes are built.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FrameTime.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonReader.h"

namespace {
// Builds a skeleton from generated JSON, plays it on two nodes and times stepping and drawing
// apart and together. The replaced operator new feeds this counter, which the update benchmark
// reads before and after its loop. Each benchmark sets up its own Stage, but the skeleton data and
// its texture sit in process-wide caches and are registered once. Stepping goes through the shared
// ActionManager, while drawing visits the stage's root with a renderer.
std::atomic<long long> g_allocations{0};
}  // namespace

// Kept out of line so that the compiler does not pair the malloc/free inside with new/delete expressions.
__attribute__((noinline)) void* operator new(std::size_t size) {
    // Relaxed order is enough, since only the total is read and no other data depends on it. The
    // default array form of new calls this function, so arrays count as well.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation here, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kBones = 15;

// A fighter-like tree: pelvis, torso, head, two three-part arms and two three-part legs, plus a weapon.
std::string fighterJson() {
    const char* names[kBones] = {"pelvis", "torso", "head",  "armL1", "armL2", "handL", "armR1", "armR2",
                                 "handR",  "legL1", "legL2", "footL", "legR1", "legR2", "weapon"};
    // Index of each bone's parent, with -1 for the root. A parent stands before its children:
    // weapon (14) hangs from 8, handR, which hangs from 7, armR2. Keep this in step with the names
    // above and with kBones.
    const int parents[kBones] = {-1, 0, 1, 1, 3, 4, 1, 6, 7, 0, 9, 10, 0, 12, 8};
    std::string bones, tracksIdle, tracksHit;
    for (int i = 0; i < kBones; ++i) {
        const std::string n = names[i];
        bones += std::string(i ? "," : "") + "{\"name\":\"" + n +
                 "\",\"parent\":" + std::to_string(parents[i]) + ",\"x\":" + std::to_string(i % 3 * 4) +
                 ",\"y\":" + std::to_string(parents[i] < 0 ? -60 : 24) + ",\"z\":" + std::to_string(i % 5) +
                 ",\"picture\":\"p" + std::to_string(i % 4) + "\"}";
        // The first and last keys both have rotation 0, so the loop closes without a jump. The
        // middle key differs by bone: bone 0 turns to 5, bone 14 to 19.
        tracksIdle +=
            std::string(i ? "," : "") + "{\"bone\":\"" + n +
            "\",\"keys\":[{\"frame\":0,\"rotation\":0},{\"frame\":20,\"rotation\":" + std::to_string(5 + i) +
            ",\"scaleX\":1.1},{\"frame\":40,\"rotation\":0}]}";
        // The middle key also changes picture and colour, so this animation exercises more than
        // rotation. Bone 3, for instance, starts with p3 and at frame 6 gets rotation -23 and p0,
        // as (3 + 1) % 4 is 0.
        tracksHit += std::string(i ? "," : "") + "{\"bone\":\"" + n +
                     "\",\"keys\":[{\"frame\":0},{\"frame\":6,\"rotation\":" + std::to_string(-20 - i) +
                     ",\"picture\":\"p" + std::to_string((i + 1) % 4) +
                     "\",\"color\":{\"r\":255,\"g\":180,\"b\":180}},{\"frame\":18}]}";
    }
    std::string pictures;
    // Four cells side by side, 32 pixels apart and 30 wide. The last spans x 96 to 126, inside the
    // 128 x 48 atlas that Stage makes; more or larger pictures need a larger atlas.
    for (int p = 0; p < 4; ++p)
        pictures += std::string(p ? "," : "") + "{\"name\":\"p" + std::to_string(p) +
                    "\",\"texture\":0,\"rect\":{\"x\":" + std::to_string(p * 32) +
                    ",\"y\":0,\"width\":30,\"height\":48},\"pivot\":{\"x\":0.5,\"y\":0.1}}";
    return "{\"format\":\"skeleton\",\"version\":1,\"name\":\"benchfighter\","
           "\"contentSize\":{\"width\":110,\"height\":230},\"textures\":[\"atlas.png\"],\"pictures\":[" +
           pictures + "],\"bones\":[" + bones +
           "],\"animations\":["
           "{\"name\":\"idle\",\"fps\":60,\"duration\":40,\"loop\":true,\"blend\":6,\"tracks\":[" +
           tracksIdle +
           "]},"
           "{\"name\":\"hit\",\"fps\":30,\"duration\":18,\"loop\":true,\"blend\":4,\"tracks\":[" +
           tracksHit + "]}]}";
}

// Owns one reference to the root. The fighter pointers are plain and rely on the root keeping its
// children, so use them only while the Stage lives.
struct Stage {
    eng::Node* root = nullptr;
    eng::SkeletonNode* fighters[2] = {nullptr, nullptr};

    Stage() {
        // The benchmark library may call a benchmark function several times, and each call makes a
        // Stage; the flag keeps the caches from being filled again.
        static bool registered = false;
        if (!registered) {
            eng::Image atlas(128, 48, eng::Color4B{200, 120, 80, 255});
            // The key is the prefix given to the parser below plus the file name in the JSON;
            // change all three together.
            eng::TextureCache::instance().add("bench_skeleton/atlas.png",
                                              eng::createTextureFromImage(atlas, "bench_skeleton/atlas.png"));
            eng::SkeletonReader::Result r = eng::SkeletonReader::parse(fighterJson(), "bench_skeleton/");
            if (!r.data) std::abort();
            eng::SkeletonCache::instance().registerData(r.data);
            registered = true;
        }
        root = eng::Node::create();
        // Keeps the root alive through the drain that ends this constructor; the destructor's
        // release pairs with it.
        root->retain();
        for (int i = 0; i < 2; ++i) {
            fighters[i] = eng::SkeletonNode::create("benchfighter");
            root->addChild(fighters[i]);
            // Gives x 250 and 550, both within the 800-pixel-wide surface of the drawing
            // benchmarks.
            fighters[i]->setPosition(250.f + 300.f * i, 160.f);
            fighters[i]->play(i ? "hit" : "idle");
        }
        fighters[1]->setScaleX(-1);  // the opponent faces left
        // Into the animations, so that bones are turned and scaled as in a fight (not the axis-aligned rest
        // pose).
        for (int i = 0; i < 10; ++i) eng::ActionManager::instance().update(eng::FRAME_DT);
        // Clears temporary objects left by the set-up here, so that this work stays out of the
        // timed loops.
        eng::AutoreleasePool::instance().drain();
    }
    ~Stage() {
        root->release();
        eng::AutoreleasePool::instance().drain();
    }
};

void BM_SkeletonUpdate(benchmark::State& state) {
    Stage stage;
    // One more step before the count is read, so that anything allocated on the first step after
    // the drain is left out of the figure.
    eng::ActionManager::instance().update(eng::FRAME_DT);
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        eng::ActionManager::instance().update(eng::FRAME_DT);
        ++frames;
    }
    // An average over the whole loop: 5 allocations in 1000 frames would show as 0.005, so a rare
    // one still shows. The counter covers the whole process, not just the skeleton code.
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
    state.counters["bones/frame"] = 2 * kBones;
}
BENCHMARK(BM_SkeletonUpdate);

void BM_SkeletonDraw(benchmark::State& state) {
    Stage stage;
    auto renderer = eng::SdlRenderer::createOffscreen(800, 480);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    // Nothing steps the animations here, so each pass draws the same pose.
    for (auto _ : state) {
        renderer->beginFrame();
        stage.root->visit(*renderer, eng::AffineTransform::identity(), eng::DrawState());
        renderer->endFrame();
    }
    state.counters["quads/frame"] = renderer->stats().quads;
}
BENCHMARK(BM_SkeletonDraw)->Unit(benchmark::kMicrosecond);

// The skeleton's own drawing cost: the headless renderer only records the calls.
void BM_SkeletonDrawRecorded(benchmark::State& state) {
    Stage stage;
    eng::HeadlessRenderer renderer;
    for (auto _ : state) {
        renderer.beginFrame();
        stage.root->visit(renderer, eng::AffineTransform::identity(), eng::DrawState());
        renderer.endFrame();
    }
}
BENCHMARK(BM_SkeletonDrawRecorded);

void BM_SkeletonUpdateAndDraw(benchmark::State& state) {
    Stage stage;
    auto renderer = eng::SdlRenderer::createOffscreen(800, 480);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) {
        eng::ActionManager::instance().update(eng::FRAME_DT);
        renderer->beginFrame();
        stage.root->visit(*renderer, eng::AffineTransform::identity(), eng::DrawState());
        renderer->endFrame();
    }
    // kIsRate divides the iteration count by the measured time: 6000 iterations in 2 seconds give
    // 3000 frames/s.
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SkeletonUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
