// engine_demo [--headless] [--frames N] [--screenshot FILE] [--stats]
// Opens a window with the demo screens (Escape quits, S toggles the statistics overlay). Headless it runs
// N frames (default 300) back to back and can write the last frame as a PNG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "DemoApplication.h"
#include "engine/app/headless/HeadlessPlatform.h"
#include "engine/clock/Clock.h"
#include "engine/director/Director.h"

int main(int argc, char** argv) {
    bool headless = false, stats = false;
    int frames = -1;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless")) {
            headless = true;
        } else if (!std::strcmp(argv[i], "--stats")) {
            stats = true;
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--headless] [--frames N] [--screenshot FILE] [--stats]\n",
                         argv[0]);
            return 2;
        }
    }
    demo::DemoApplication app(stats);
    if (headless) {
        app.setPlatform(std::make_unique<eng::HeadlessPlatform>());
        eng::Clock::setFixed(1767225600);
        if (frames < 0) frames = 300;
    }
    if (frames < 0 && screenshot.empty()) return app.run();
    if (!app.launch()) return 1;
    app.runFrames(frames < 0 ? 300 : frames);
    int code = app.exitCode();
    if (!screenshot.empty() && !eng::Director::instance().saveScreenshot(screenshot)) code = 1;
    app.shutdown();
    return code;
}
