// startup_probe: the game's desktop start-up, stamped. Runs exactly what `fightgame` runs (options,
// launcher, application, main menu) on a platform that notes the monotonic time when the view is made,
// when the first frame starts (the main menu is set up) and when it has been presented, then prints
// the stamps as one JSON line. bench_startup spawns it and adds the time of the spawn.
// Usage: startup_probe --headless|--window|--plain-window|--noop RESOURCES DATA_DIR
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/headless/HeadlessPlatform.h"
#include "engine/app/sdl/SdlPlatform.h"
#include "engine/director/View.h"
#include "game/app/FightGameApp.h"
#include "game/app/Launcher.h"
#include "game/app/RunnerOptions.h"

namespace {

double nowMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

struct Stamps {
    double main = 0, platformStarted = 0, viewMade = 0, firstFrame = 0, presented = 0;
};

// The real platform (headless or the SDL window) noting the moments of the start-up; a subclass, so that
// everything else (its desktop input, full screen) stays the platform's own.
template <class Base>
class Stamping : public Base {
public:
    explicit Stamping(Stamps& stamps) : _stamps(stamps) {}
    bool start() override {
        const bool ok = Base::start();
        _stamps.platformStarted = nowMicros();
        return ok;
    }
    eng::View* createView(const std::string& title) override {
        eng::View* view = Base::createView(title);
        _stamps.viewMade = nowMicros();
        return view;
    }
    void pumpEvents(bool frameRunning) override {
        // Frame 1 pumps first thing after the launch; frame 2 pumps right after frame 1 was presented.
        ++_pumps;
        if (_pumps == 1) _stamps.firstFrame = nowMicros();
        if (_pumps == 2) _stamps.presented = nowMicros();
        Base::pumpEvents(frameRunning);
    }
    void waitForNextFrame(double) override {}  // no pacing: the next frame starts at once
    void sleepFor(double) override {}

private:
    Stamps& _stamps;
    int _pumps = 0;
};

void print(const char* mode, const Stamps& s, int code) {
    std::printf(
        "{\"mode\":\"%s\",\"main\":%.1f,\"platform\":%.1f,\"view\":%.1f,\"first_frame\":%.1f,\"presented\":%."
        "1f,"
        "\"exit\":%d}\n",
        mode, s.main, s.platformStarted, s.viewMade, s.firstFrame, s.presented, code);
    std::fflush(stdout);
}

// A hand-written SDL program's first frame: window, renderer, clear, present.
int plainWindow(Stamps& s) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    s.platformStarted = nowMicros();
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 480,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return 1;
    s.viewMade = s.firstFrame = nowMicros();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    s.presented = nowMicros();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Stamps stamps;
    stamps.main = nowMicros();
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: startup_probe --headless|--window|--plain-window|--noop RESOURCES DATA_DIR\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "--noop") {
        stamps.platformStarted = stamps.viewMade = stamps.firstFrame = stamps.presented = stamps.main;
        print("noop", stamps, 0);
        return 0;
    }
    if (mode == "--plain-window") {
        const int code = plainWindow(stamps);
        print("plain-window", stamps, code);
        return code;
    }
    const bool headless = mode == "--headless";
    std::vector<std::string> args = {"--assets", argv[2], "--data", argv[3], "--frames", "2"};
    if (headless) args.insert(args.begin(), "--headless");
    std::string error;
    auto options = RunnerOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "startup_probe: %s\n", error.c_str());
        return 2;
    }
    Launcher launcher(*options, argv[0]);
    if (const int code = launcher.prepare()) return code;
    FightGameApp app;
    std::unique_ptr<eng::Platform> platform;
    if (headless)
        platform = std::make_unique<Stamping<eng::HeadlessPlatform>>(stamps);
    else
        platform = std::make_unique<Stamping<eng::SdlPlatform>>(stamps);
    const int code = launcher.run(app, std::move(platform));
    print(headless ? "headless" : "window", stamps, code);
    return code;
}
