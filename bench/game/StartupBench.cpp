// bench_startup: process start to the first presented frame of the main menu, timed from the parent
// (spawn) to the probe's stamp, repeated. Figures: startup_headless and startup_window (under xvfb-run),
// each split into its steps (to main: loading the program; platform start; view made: the window and its
// renderer; asset loading: the main menu's set-up, its layout and pictures read and decoded; the first
// frame's drawing, texture uploads included) and, as the reference in the same run, the bare process
// start (headless) or a plain SDL program's first frame (window). Target: at most 300 ms. Usage:
// bench_startup headless|window [runs] (default 15).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FightBench.h"

extern char** environ;

namespace {

struct Run {
    bool ok = false;
    double total = 0, toMain = 0, platform = 0, view = 0, assets = 0, firstFrame = 0;
};

// One spawn of the probe; times in ms from the spawn.
Run spawnProbe(const std::string& mode, const std::string& data) {
    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string probe = STARTUP_PROBE, resources = FIGHTGAME_RESOURCES_DIR;
    std::vector<char*> argv = {const_cast<char*>(probe.c_str()), const_cast<char*>(mode.c_str()),
                               const_cast<char*>(resources.c_str()), const_cast<char*>(data.c_str()),
                               nullptr};
    pid_t pid = 0;
    const double spawned = bench::nowMicros();
    const int failed = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed) {
        close(out[0]);
        return run;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t at = text.rfind("{\"mode\"");
    if (at == std::string::npos) return run;
    const auto line = nlohmann::json::parse(text.substr(at, text.find('\n', at) - at), nullptr, false);
    if (!line.is_object() || line.value("exit", 1) != 0) return run;
    run.ok = true;
    run.toMain = (line["main"].get<double>() - spawned) / 1000;
    run.platform = (line["platform"].get<double>() - line["main"].get<double>()) / 1000;
    run.view = (line["view"].get<double>() - line["platform"].get<double>()) / 1000;
    run.total = (line["presented"].get<double>() - spawned) / 1000;
    run.firstFrame = (line["presented"].get<double>() - line["first_frame"].get<double>()) / 1000;
    run.assets = (line["first_frame"].get<double>() - line["view"].get<double>()) / 1000;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "headless";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    const bool window = which == "window";
    const std::string figure = window ? "startup_window" : "startup_headless";
    const std::string mode = window ? "--window" : "--headless";
    const std::string referenceMode = window ? "--plain-window" : "--noop";
    const std::string data =
        (std::filesystem::temp_directory_path() / ("bench-startup-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(data);

    // One unmeasured start fills the file cache, as on a phone that has run the game before.
    spawnProbe(mode, data);
    std::vector<double> total, toMain, platform, view, assets, firstFrame, reference;
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = spawnProbe(mode, data);
        const Run plain = spawnProbe(referenceMode, data);
        if (!run.ok) {
            ++failures;
            continue;
        }
        total.push_back(run.total);
        toMain.push_back(run.toMain);
        platform.push_back(run.platform);
        view.push_back(run.view);
        assets.push_back(run.assets);
        firstFrame.push_back(run.firstFrame);
        if (plain.ok) reference.push_back(plain.total);
    }
    std::filesystem::remove_all(data);
    if (total.empty()) {
        bench::printFigure({{"figure", figure}, {"skipped", "the probe did not start (no display?)"}});
        return 0;
    }
    nlohmann::ordered_json line = {{"figure", figure}, {"unit", "ms"}};
    line.update(bench::summary(total));
    line["to_main"] = bench::summary(toMain);
    line["platform_start"] = bench::summary(platform);
    line["view_made"] = bench::summary(view);
    line["asset_loading"] = bench::summary(assets);
    line["first_frame_draw"] = bench::summary(firstFrame);
    line["failed_runs"] = failures;
    line["target"] = "<= 300 ms";
    line["ok"] = line["p99"].get<double>() <= 300 && failures == 0;
    nlohmann::ordered_json ref = {{"name", window ? "plain SDL window, first frame" : "bare process start"}};
    ref.update(bench::summary(reference));
    line["reference"] = ref;
    bench::printFigure(line);
    return 0;
}
