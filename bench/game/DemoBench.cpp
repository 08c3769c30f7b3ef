// bench_demo: the simulation figure as the game plays it: `fightgame --demo --headless` (the attract
// mode's pilot against the computer, fight after fight, versus and result screens included) with the
// draw phase off, on one core. Each frame is timed from one input phase to the next (the frames on the
// fight screen, which re-simulation replays, are also shown on their own). Figure: game frames
// per second and microseconds per frame (target: at least 100,000 frames/s). A first run from cold
// caches (every hero's skeleton and pictures read on its first fight) is reported on its own; the
// figure is the run after it, from the same starting progress (a fresh data folder and game state), so the
// same demo. Reference, same run: the same demo with the recording renderer of
// headless runs drawing every frame.
// Usage: bench_demo [frames] (default 60000).
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "FightBench.h"
#include "engine/app/headless/HeadlessPlatform.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/FightGameApp.h"
#include "game/app/Launcher.h"
#include "game/app/RunnerOptions.h"
#include "game/core/Global.h"
#include "game/core/Trace.h"

namespace fs = std::filesystem;

namespace {

struct DemoRun {
    bool ok = false;
    std::vector<double> frameMicros;
    std::vector<double> fightFrameMicros;  // the frames stepped on the fight screen
    std::string summary;                   // the demo's own line: fights and wins
};

// The headless platform, noting when each frame's input phase starts (and the screen of the frame).
class TimedHeadless : public eng::HeadlessPlatform {
public:
    explicit TimedHeadless(DemoRun& run) : _run(run) {}
    void pumpEvents(bool frameRunning) override {
        const double now = bench::nowMicros();
        if (_last > 0) {
            _run.frameMicros.push_back(now - _last);
            if (_inFight) _run.fightFrameMicros.push_back(now - _last);
        }
        _inFight = Trace::currentScreen() == "FightScene";
        _last = bench::nowMicros();
        eng::HeadlessPlatform::pumpEvents(frameRunning);
    }

private:
    DemoRun& _run;
    double _last = 0;
    bool _inFight = false;
};

// One demo run in this process; the demo's summary line is caught from standard output.
DemoRun runDemo(int64_t frames, bool drawing) {
    DemoRun run;
    const std::string data =
        (fs::temp_directory_path() / ("bench-demo-" + std::to_string(::getpid()))).string();
    fs::remove_all(data);
    fs::create_directories(data);
    std::string error;
    auto options = RunnerOptions::parse({"--demo", "--headless", "--frames", std::to_string(frames),
                                         "--assets", FIGHTGAME_RESOURCES_DIR, "--data", data},
                                        error);
    if (!options) {
        std::fprintf(stderr, "bench_demo: %s\n", error.c_str());
        return run;
    }
    const std::string caught = data + "/stdout.txt";
    std::fflush(stdout);
    const int savedOut = dup(1);
    std::FILE* file = std::fopen(caught.c_str(), "w");
    if (savedOut < 0 || !file) return run;
    dup2(fileno(file), 1);
    int code = 1;
    // Every run starts from the same progress: a fresh data folder and a fresh game state (the game
    // state reads the saved progress once per process, so the one of the run before is let go).
    if (Global::global) Global::global->release();
    {
        Launcher launcher(*options, "bench_demo");
        if (launcher.prepare() == 0) {
            eng::Director::instance().setDrawingEnabled(drawing);
            run.frameMicros.reserve(size_t(frames));
            run.fightFrameMicros.reserve(size_t(frames));
            FightGameApp app;
            code = launcher.run(app, std::make_unique<TimedHeadless>(run));
        }
    }
    std::fflush(stdout);
    dup2(savedOut, 1);
    close(savedOut);
    std::fclose(file);
    std::ifstream in(caught);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("demo:", 0) == 0) run.summary = line;
    fs::remove_all(data);
    run.ok = code == 0 && !run.frameMicros.empty();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t frames = argc > 1 ? std::max<int64_t>(1000, std::atoll(argv[1])) : 60000;
    // A schedule made between frames counts from the frame after the next one once frames have run, but
    // from the first frame in a process that has run none: one frame of an empty scene first, so that the
    // cold run starts as the later runs do and all play the same demo.
    {
        eng::Director& director = eng::Director::instance();
        director.runScene(eng::Scene::create());
        director.stepFrame();
        director.end();
    }
    const DemoRun cold = runDemo(frames, false);
    const DemoRun simulated = runDemo(frames, false);
    const DemoRun drawn = runDemo(frames / 4, true);
    if (!simulated.ok) {
        bench::printFigure({{"figure", "simulation_demo"}, {"skipped", "the demo did not run"}});
        return 1;
    }
    const auto fpsOf = [](const std::vector<double>& micros) {
        const double sum = std::accumulate(micros.begin(), micros.end(), 0.0);
        return micros.empty() ? 0.0 : std::round(double(micros.size()) / (sum / 1e6));
    };
    nlohmann::ordered_json line = {{"figure", "simulation_demo"}, {"unit", "us/frame"}};
    line.update(bench::summary(simulated.frameMicros));
    const double fps = fpsOf(simulated.frameMicros);
    line["fps"] = fps;
    line["max"] = std::round(*std::max_element(simulated.frameMicros.begin(), simulated.frameMicros.end()));
    line["cold_caches"] = {{"fps", fpsOf(cold.frameMicros)}, {"demo", cold.summary}};
    line["fight_screen_frames"] = bench::summary(simulated.fightFrameMicros);
    line["resim8_us_median"] = std::round(8 * line["median"].get<double>() * 1000) / 1000;
    line["demo"] = simulated.summary;
    // The same workload both times: the same fights with the same results (the summary's hash sums up
    // every fight the process has finished, the cold run's too, so it is left out of the comparison).
    const auto fights = [](const std::string& summary) { return summary.substr(0, summary.find(", hash")); };
    const bool sameDemo = fights(cold.summary) == fights(simulated.summary);
    line["same_demo_as_cold_run"] = sameDemo;
    line["peak_resident_mb"] = std::round(double(bench::peakResidentKb()) / 1024 * 100) / 100;
    line["target"] = ">= 100000 frames/s (<= 10 us/frame)";
    line["ok"] = fps >= 100000 && sameDemo;
    nlohmann::ordered_json reference = {{"name", "same demo drawn into the headless recording renderer"}};
    reference.update(bench::summary(drawn.frameMicros));
    reference["demo"] = drawn.summary;
    line["reference"] = reference;
    bench::printFigure(line);
    return 0;
}
