// bench_draw: one full fight frame (stage, both fighters mid-attack, HUD, controller) drawn again and
// again by the engine and, as the reference in the same run, by a plain SDL loop making the same calls
// from the same pictures (the frame recorded with DrawList, its quads mapped beforehand).
// The plain loop samples as the engine does (the nearest texel for copies at one texel per pixel, smooth
// sampling otherwise), so both make the same pixels; the software figure counts the pixels that differ.
// Figures: ms per frame p50 / p99 with the software renderer at 800 x 480 (target p99 <= 4 ms, at most
// 1.3 x the plain loop and 0 pixels differing) and, with --gpu, the accelerated renderer in a window (run
// under xvfb-run: Mesa). Usage: bench_draw [--software | --gpu] [--shot FILE.png] [frames]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FightBench.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"
#include "sdl/PlainFrame.h"

namespace {

constexpr int kWidth = 800, kHeight = 480;
constexpr int kIntroFrames = 160;  // the "ready" and "fight" pictures have passed
constexpr int kAttackFrames = 5;   // into both attacks
constexpr int kWarmup = 30;

double millis(double startMicros) {
    return (bench::nowMicros() - startMicros) / 1000.0;
}

// Fraction of pixels that differ between the engine's frame and the plain loop's surface.
double mismatch(const eng::SdlRenderer& engine, SDL_Surface* plain) {
    eng::Image frame;
    if (!engine.readFrame(frame)) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(plain, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return -1;
    int64_t differ = 0;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const eng::Color4B c = frame.pixel(x, y);
            if (c.r != row[4 * x] || c.g != row[4 * x + 1] || c.b != row[4 * x + 2]) ++differ;
        }
    }
    SDL_FreeSurface(rgba);
    return double(differ) / double(kWidth * kHeight);
}

}  // namespace

int main(int argc, char** argv) {
    bool gpu = false;
    int frames = 600;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc)
            shot = argv[++i];
        else if (std::strcmp(argv[i], "--gpu") == 0)
            gpu = true;
        else if (std::strcmp(argv[i], "--software") == 0)
            gpu = false;
        else
            frames = std::max(10, std::atoi(argv[i]));
    }
    const char* figure = gpu ? "draw_gpu" : "draw_software";
    if (gpu && SDL_Init(SDL_INIT_VIDEO) != 0) {
        bench::printFigure({{"figure", figure}, {"skipped", std::string("no video: ") + SDL_GetError()}});
        return 0;
    }

    // The frame: a fight past its intro, the fighters apart (out of reach, so
    // neither is struck), both a few frames into an attack.
    bench::setUpGame();
    eng::Director& director = eng::Director::instance();
    director.setDrawingEnabled(false);
    FightScene* fight = bench::startFight(3, 8);
    if (!fight) {
        std::fprintf(stderr, "bench_draw: the fight cannot be set up\n");
        return 1;
    }
    for (int i = 0; i < kIntroFrames; ++i) director.stepFrame();
    fight->playerHero->setPosition(200, -40);
    fight->aiHero->setPosition(640, -40);
    fight->playerHero->changeState(KICK);
    fight->aiHero->changeState(HEAVY_ATTACK);
    for (int i = 0; i < kAttackFrames; ++i) director.stepFrame();
    eng::Scene* scene = director.runningScene();
    std::fprintf(stderr, "bench_draw: player %s, computer %s\n", heroStateName(fight->playerHero->getState()),
                 heroStateName(fight->aiHero->getState()));

    // Engine renderer and the plain loop's own renderer on the same kind of output.
    std::unique_ptr<eng::SdlRenderer> engine;
    SDL_Window* engineWindow = nullptr;
    SDL_Window* plainWindow = nullptr;
    SDL_Surface* plainSurface = nullptr;
    SDL_Renderer* plainRenderer = nullptr;
    if (gpu) {
        engineWindow = SDL_CreateWindow("engine", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
        plainWindow = SDL_CreateWindow("plain", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
        if (engineWindow) engine = eng::SdlRenderer::createForWindow(engineWindow, false);
        // The whole frame every time: the same frame again would otherwise only show the kept copy.
        if (engine) engine->setPartialRedraw(false);
        if (plainWindow) plainRenderer = SDL_CreateRenderer(plainWindow, -1, SDL_RENDERER_ACCELERATED);
    } else {
        engine = eng::SdlRenderer::createOffscreen(kWidth, kHeight);
        plainSurface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (plainSurface) plainRenderer = SDL_CreateSoftwareRenderer(plainSurface);
    }
    if (!engine || !plainRenderer || (gpu && engine->isSoftware())) {
        bench::printFigure({{"figure", figure}, {"skipped", std::string("no renderer: ") + SDL_GetError()}});
        return 0;
    }
    SDL_RendererInfo plainInfo{};
    SDL_GetRendererInfo(plainRenderer, &plainInfo);

    eng::HeadlessRenderer recorder;
    recorder.beginFrame();
    scene->visit(recorder, eng::AffineTransform::identity(), eng::DrawState{});
    recorder.endFrame();
    bench::PlainFrame plain(plainRenderer, kWidth, kHeight, gpu);
    std::string error;
    if (!plain.load(recorder.lastFrame(), error)) {
        std::fprintf(stderr, "bench_draw: %s\n", error.c_str());
        return 1;
    }

    const auto engineFrame = [&] {
        engine->beginFrame(eng::Color4B{0, 0, 0, 255});
        scene->visit(*engine, eng::AffineTransform::identity(), eng::DrawState{});
        engine->endFrame();
    };
    for (int i = 0; i < kWarmup; ++i) {
        engineFrame();
        plain.draw();
        SDL_PumpEvents();
    }
    // Interleaved, so that both see the same machine.
    std::vector<double> engineMs, plainMs;
    for (int i = 0; i < frames; ++i) {
        double start = bench::nowMicros();
        engineFrame();
        engineMs.push_back(millis(start));
        start = bench::nowMicros();
        plain.draw();
        plainMs.push_back(millis(start));
        if (gpu) SDL_PumpEvents();
    }

    if (!shot.empty() && !engine->saveScreenshot(shot))
        std::fprintf(stderr, "bench_draw: cannot write %s\n", shot.c_str());
    nlohmann::ordered_json line = {{"figure", figure}, {"unit", "ms/frame"}};
    line.update(bench::summary(engineMs));
    line["backend"] = engine->backendName();
    line["fighters"] = std::string(heroStateName(fight->playerHero->getState())) + " vs " +
                       heroStateName(fight->aiHero->getState());
    line["quads"] = engine->stats().quads;
    line["draw_calls"] = engine->stats().drawCalls;
    nlohmann::ordered_json reference = {{"name", "plain SDL loop, same quads"}, {"backend", plainInfo.name}};
    reference.update(bench::summary(plainMs));
    reference["calls"] = plain.calls();
    const double ratioMedian = line["median"].get<double>() / reference["median"].get<double>();
    const double ratioP99 = line["p99"].get<double>() / reference["p99"].get<double>();
    line["ratio_median"] = std::round(ratioMedian * 100) / 100;
    line["ratio_p99"] = std::round(ratioP99 * 100) / 100;
    if (!gpu) {
        // The reference must do the same work: the same pixels, every one of them.
        const double differing = mismatch(*engine, plainSurface);
        line["pixels_differing"] = differing;
        line["target"] = "p99 <= 4 ms, <= 1.3 x plain, 0 pixels differing";
        line["ok"] = line["p99"].get<double>() <= 4.0 && ratioMedian <= 1.3 && differing == 0;
    } else {
        line["target"] = "<= 1.3 x plain";
        line["ok"] = ratioMedian <= 1.3;
    }
    line["reference"] = reference;
    bench::printFigure(line);

    engine.reset();
    SDL_DestroyRenderer(plainRenderer);
    if (plainSurface) SDL_FreeSurface(plainSurface);
    if (engineWindow) SDL_DestroyWindow(engineWindow);
    if (plainWindow) SDL_DestroyWindow(plainWindow);
    director.end();
    return 0;
}
