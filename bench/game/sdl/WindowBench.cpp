// bench_window: what the game costs in a real window (run under xvfb-run: Mesa's GPU renderer), each figure
// beside a minimal SDL program measured in the same run, the programs taking turns so that they see the
// same machine. CPU is the share of one core the process used (all its threads, Mesa's included) over
// the same stretch of each run, read from /proc; memory is the process's peak resident size.
// Figures (one JSON line each):
// - window_menu_cpu: `fightgame` on the main menu, beside a program drawing one full-screen picture (the
//   menu's own frame) at 60 frames a second and one that only clears and presents at 60 (target: the game
//   at most the one-picture program);
// - window_fight_cpu: the first fight of the demo, beside a program drawing the fight's picture (a frame
//   of that fight) at 60 (target: at most 1.2 x);
// - window_memory: peak resident memory of a run through the first fight of the demo, beside the
//   one-picture program's (target: at most 30 MB more);
// - window_steps: the windowed demo's frames against the same run headless with the same clock (target:
//   every frame stepped once, the trace line for line the headless one).
// Usage: bench_window [seconds per measure, default 20] [repeats, default 3]
//        bench_window --plain PICTURE|- SECONDS   (the minimal program; "-" clears and presents only)
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FightBench.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kClock = 1767225600;  // the demo's seed, so that the window and headless runs agree
constexpr double kSettle = 2.0;         // seconds left out at the start of every measured run

void sleepUntil(double deadlineMicros) {
    const double wait = deadlineMicros - bench::nowMicros();
    if (wait <= 0) return;
    timespec t{time_t(wait / 1e6), long(std::fmod(wait, 1e6) * 1000)};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// The minimal program: a resizable window with the renderer the game asks for (accelerated, vsync), one
// picture copied over the whole window (or nothing) each frame, 60 frames a second by sleeping to each
// frame's time; everything else as SDL sets it.
int plainProgram(const std::string& picture, double seconds) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 480,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) return 1;
    SDL_Texture* texture = nullptr;
    if (picture != "-") {
        SDL_Surface* surface = IMG_Load(picture.c_str());
        if (!surface) return 1;
        texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        if (!texture) return 1;  // SDL's default sampling, as a minimal program has it
    }
    const double start = bench::nowMicros();
    double deadline = start;
    bool quit = false;
    while (!quit && bench::nowMicros() - start < seconds * 1e6) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quit = true;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (texture) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        deadline += 1e6 / 60;
        sleepUntil(deadline);
    }
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// A child process: its pid, and after it ended its exit code and peak resident memory.
struct Child {
    pid_t pid = -1;
    int exitCode = -1;
    double peakMb = 0;
};

Child spawn(const std::vector<std::string>& args) {
    Child child;
    std::vector<std::string> strings = args;
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    child.pid = fork();
    if (child.pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

void finish(Child& child) {
    int status = 0;
    rusage usage{};
    if (wait4(child.pid, &status, 0, &usage) < 0) return;
    child.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    child.peakMb = std::round(double(usage.ru_maxrss) / 1024 * 100) / 100;
}

// CPU seconds (user + system, every thread) the process has used so far; -1 once it is gone.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(in, text)) return -1;
    // Fields after the command name (which may hold spaces) start after the last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Share of one core (percent) `pid` uses over `seconds`, starting now.
double cpuShare(pid_t pid, double seconds) {
    const double cpu0 = cpuSeconds(pid), t0 = bench::nowMicros();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu1 = cpuSeconds(pid), t1 = bench::nowMicros();
    if (cpu0 < 0 || cpu1 < 0) return -1;
    return std::round((cpu1 - cpu0) / ((t1 - t0) / 1e6) * 1000) / 10;
}

bool waitFor(const std::function<bool()>& ready, double timeoutSeconds) {
    const double until = bench::nowMicros() + timeoutSeconds * 1e6;
    while (bench::nowMicros() < until) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The trace's lines without the one that names the window's renderer (a headless run has no window).
std::vector<std::string> traceLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(readText(path));
    for (std::string line; std::getline(in, line);)
        if (line.find("window renderer: ") == std::string::npos) lines.push_back(line);
    return lines;
}

// The frame of the first trace line holding `text`, or -1.
int64_t frameOf(const fs::path& trace, const std::string& text, int64_t after = -1) {
    std::istringstream in(readText(trace));
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) == std::string::npos) continue;
        const int64_t frame = std::atoll(line.c_str() + line.find(':') + 1);
        if (frame > after) return frame;
    }
    return -1;
}

nlohmann::ordered_json cpuSummary(const std::vector<double>& shares) {
    nlohmann::ordered_json out = bench::summary(shares);
    out["runs"] = shares;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--plain") == 0) return plainProgram(argv[2], std::atof(argv[3]));
    const double seconds = argc > 1 ? std::max(2.0, std::atof(argv[1])) : 20;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::string game = FIGHTGAME_EXE;
    const fs::path work = fs::temp_directory_path() / ("bench-window-" + std::to_string(getpid()));
    fs::create_directories(work);
    auto data = [&work](const std::string& name) { return (work / ("data-" + name)).string(); };
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!std::getenv("DISPLAY")) {
        for (const char* figure : {"window_menu_cpu", "window_fight_cpu", "window_memory", "window_steps"})
            bench::printFigure({{"figure", figure}, {"skipped", "no X display (run under xvfb-run)"}});
        return 0;
    }

    // The pictures of the reference programs: the menu's frame and a frame of the first fight, as the
    // headless game draws them.
    const fs::path menuShot = work / "menu.png", fightShot = work / "fight.png", script = work / "shots.txt";
    std::ofstream(script) << "frames 60\nscreenshot " << menuShot.string()
                          << "\nframes 3\ntap start\nframes 70\ntap hero0\ntap play\nframes 70\ntap fight\n"
                             "frames 300\nscreenshot "
                          << fightShot.string() << "\n";
    Child shots = spawn({game, "--headless", "--data", data("shots"), "--script", script.string()});
    finish(shots);
    // The demo headless first: where its first fight starts and ends, and the trace the window must match.
    const fs::path headlessTrace = work / "headless.jsonl";
    const std::string clock = std::to_string(kClock);
    Child headless = spawn({game, "--headless", "--demo", "--frames", "4000", "--clock", clock, "--data",
                            data("headless-probe"), "--trace", headlessTrace.string()});
    finish(headless);
    const int64_t fightStart = frameOf(headlessTrace, "\"name\":\"FightScene\"");
    const int64_t fightEnd = frameOf(headlessTrace, "\"ev\":\"screen\"", fightStart);
    if (shots.exitCode != 0 || headless.exitCode != 0 || fightStart < 0 || fightEnd < 0) {
        std::fprintf(stderr, "bench_window: the headless runs failed (%d, %d) or the demo had no fight\n",
                     shots.exitCode, headless.exitCode);
        return 1;
    }
    const double fightSeconds = std::min(seconds, double(fightEnd - fightStart) / 60 - kSettle - 1);
    std::fprintf(stderr, "bench_window: first fight frames %lld..%lld, %.1f s measured in it\n",
                 (long long)fightStart, (long long)fightEnd, fightSeconds);

    const std::string runFor = std::to_string(seconds + kSettle + 1);
    const std::string menuFrames = std::to_string(int((seconds + kSettle + 1) * 60));
    std::vector<double> menuGame, menuPicture, menuClear, fightGame, fightPicture, gamePeak, picturePeak;
    bool stepsOk = true, tracesEqual = true;
    int64_t windowFrames = 0;
    std::string demoLine;
    for (int r = 0; r < repeats; ++r) {
        auto measure = [&](const std::vector<std::string>& args, std::vector<double>& into,
                           std::vector<double>* peak = nullptr) {
            Child child = spawn(args);
            std::this_thread::sleep_for(std::chrono::duration<double>(kSettle));
            into.push_back(cpuShare(child.pid, seconds));
            finish(child);
            if (peak) peak->push_back(child.peakMb);
            if (child.exitCode != 0)
                std::fprintf(stderr, "bench_window: %s ended with %d\n", args[0].c_str(), child.exitCode);
        };
        measure({game, "--frames", menuFrames, "--data", data("menu")}, menuGame);
        measure({self, "--plain", menuShot.string(), runFor}, menuPicture, &picturePeak);
        measure({self, "--plain", "-", runFor}, menuClear);

        // The demo in the window up to the end of its first fight: CPU inside the fight, peak memory and
        // the trace of every frame.
        const fs::path windowTrace = work / ("window-" + std::to_string(r) + ".jsonl");
        const fs::path windowOut = work / ("window-" + std::to_string(r) + ".out");
        Child demo = spawn({"/bin/sh", "-c",
                            "exec '" + game + "' --demo --frames " + std::to_string(fightEnd) + " --clock " +
                                clock + " --data '" + data("demo-" + std::to_string(r)) + "' --trace '" +
                                windowTrace.string() + "' >'" + windowOut.string() + "'"});
        // The demo process replaces the shell (exec), so the pid is the game's.
        if (!waitFor([&] { return frameOf(windowTrace, "\"name\":\"FightScene\"") >= 0; }, 120)) {
            std::fprintf(stderr, "bench_window: the windowed demo never reached its fight\n");
            kill(demo.pid, SIGTERM);
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettle));
        fightGame.push_back(cpuShare(demo.pid, fightSeconds));
        finish(demo);
        gamePeak.push_back(demo.peakMb);
        const std::string out = readText(windowOut);
        const size_t at = out.find("frames ");
        windowFrames = at == std::string::npos ? -1 : std::atoll(out.c_str() + at + 7);
        demoLine = out.substr(0, out.find('\n'));
        // The same frames headless.
        const fs::path sameTrace = work / ("headless-" + std::to_string(r) + ".jsonl");
        Child same =
            spawn({game, "--headless", "--demo", "--frames", std::to_string(fightEnd), "--clock", clock,
                   "--data", data("same-" + std::to_string(r)), "--trace", sameTrace.string()});
        finish(same);
        stepsOk = stepsOk && demo.exitCode == 0 && windowFrames == fightEnd;
        tracesEqual = tracesEqual && traceLines(windowTrace) == traceLines(sameTrace);

        measure({self, "--plain", fightShot.string(), std::to_string(fightSeconds + kSettle + 1)},
                fightPicture);
    }

    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    auto ratio = [&](const std::vector<double>& a, const std::vector<double>& b) {
        return median(b) > 0 ? std::round(median(a) / median(b) * 100) / 100 : 0.0;
    };

    nlohmann::ordered_json menu = {{"figure", "window_menu_cpu"}, {"unit", "% of a core"}};
    menu.update(cpuSummary(menuGame));
    menu["seconds"] = seconds;
    menu["ratio_to_picture"] = ratio(menuGame, menuPicture);
    menu["ratio_to_clear"] = ratio(menuGame, menuClear);
    menu["target"] = "<= the one-picture program (ideally near the clear-and-present one)";
    menu["ok"] = median(menuGame) <= median(menuPicture);
    nlohmann::ordered_json pictureRef = {{"name", "minimal SDL program, one full-screen picture at 60 fps"}};
    pictureRef.update(cpuSummary(menuPicture));
    nlohmann::ordered_json clearRef = {{"name", "minimal SDL program, clear and present at 60 fps"}};
    clearRef.update(cpuSummary(menuClear));
    menu["reference"] = pictureRef;
    menu["reference_clear"] = clearRef;
    bench::printFigure(menu);

    nlohmann::ordered_json fight = {{"figure", "window_fight_cpu"}, {"unit", "% of a core"}};
    fight.update(cpuSummary(fightGame));
    fight["seconds"] = std::round(fightSeconds * 10) / 10;
    fight["ratio"] = ratio(fightGame, fightPicture);
    fight["target"] = "<= 1.2 x the program drawing the fight's picture";
    fight["ok"] = ratio(fightGame, fightPicture) <= 1.2;
    nlohmann::ordered_json fightRef = {{"name", "minimal SDL program, the fight's picture at 60 fps"}};
    fightRef.update(cpuSummary(fightPicture));
    fight["reference"] = fightRef;
    bench::printFigure(fight);

    nlohmann::ordered_json memory = {{"figure", "window_memory"}, {"unit", "MB"}};
    memory.update(bench::summary(gamePeak));
    memory["what"] = "peak resident, demo in a window through its first fight";
    memory["more_than_reference"] = std::round((median(gamePeak) - median(picturePeak)) * 100) / 100;
    memory["target"] = "<= the one-picture window + 30 MB";
    memory["ok"] = median(gamePeak) <= median(picturePeak) + 30;
    nlohmann::ordered_json memoryRef = {{"name", "minimal SDL window with one picture, peak resident"}};
    memoryRef.update(bench::summary(picturePeak));
    memory["reference"] = memoryRef;
    bench::printFigure(memory);

    nlohmann::ordered_json steps = {{"figure", "window_steps"}, {"unit", "frames"}};
    steps["window_frames"] = windowFrames;
    steps["demo"] = demoLine;
    steps["trace_equal_to_headless"] = tracesEqual;
    steps["runs"] = repeats;
    steps["target"] = "every frame stepped once: " + std::to_string(fightEnd) + " frames, the headless trace";
    steps["ok"] = stepsOk && tracesEqual;
    steps["reference"] = {{"name", "the same demo headless, same clock"}, {"frames", fightEnd}};
    bench::printFigure(steps);
    fs::remove_all(work);
    return 0;
}
