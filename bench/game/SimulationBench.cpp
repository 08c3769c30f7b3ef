// bench_simulation: whole fights played headless without drawing (the pilot against the computer), timed
// per frame. Figure: game frames per second on one core and microseconds per frame (target: at least
// 100,000 frames/s, so 8 re-simulated frames take under 0.1 ms). Reference, same run: the frame of an
// empty scene, the engine's fixed cost. Also shown: the same frames drawn into the recording renderer of
// headless runs. Usage: bench_simulation [fights] (default 12).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <numeric>
#include <vector>

#include "FightBench.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/fight/FightScene.h"

namespace {
constexpr int kHeroes = 13;
constexpr int64_t kMaxFightFrames = 60 * 60 * 10;  // ten minutes of game time
constexpr int kReferenceFrames = 20000;
}  // namespace

int main(int argc, char** argv) {
    const int fights = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
    bench::setUpGame();
    eng::Director& director = eng::Director::instance();
    director.setDrawingEnabled(false);
    bench::Pilot pilot(7);

    // Warm-up: every hero fights once, so the skeletons and pictures that the first fights load (the
    // result screen's too) are in the caches, as they are after the first minutes of play.
    for (int i = 0; i < kHeroes; ++i) {
        if (!bench::startFight(i, (i + 3) % kHeroes)) {
            std::fprintf(stderr, "bench_simulation: the fight cannot be set up\n");
            return 1;
        }
        bench::playFight(pilot, kMaxFightFrames);
    }

    std::vector<double> frameMicros, fightFps;
    int64_t totalFrames = 0, unfinished = 0;
    double totalMicros = 0;
    for (int i = 0; i < fights; ++i) {
        bench::startFight(i % kHeroes, (i + 5) % kHeroes);
        std::vector<double> micros;
        micros.reserve(8192);
        const int64_t frames = bench::playFight(pilot, kMaxFightFrames, &micros);
        if (frames >= kMaxFightFrames) ++unfinished;
        const double sum = std::accumulate(micros.begin(), micros.end(), 0.0);
        totalFrames += frames;
        totalMicros += sum;
        fightFps.push_back(double(frames) / (sum / 1e6));
        frameMicros.insert(frameMicros.end(), micros.begin(), micros.end());
        std::fprintf(stderr, "fight %d: heroes %d vs %d, %lld frames, %.0f frames/s\n", i + 1, i % kHeroes,
                     (i + 5) % kHeroes, (long long)frames, fightFps.back());
    }

    // For comparison: the same fights drawn into the recording renderer, as `fightgame --headless` runs.
    director.setDrawingEnabled(true);
    std::vector<double> recordedMicros;
    for (int i = 0; i < std::min(fights, 4); ++i) {
        bench::startFight(i % kHeroes, (i + 5) % kHeroes);
        bench::playFight(pilot, kMaxFightFrames, &recordedMicros);
    }
    director.setDrawingEnabled(false);

    // Reference: an empty scene through the same frame loop.
    director.end();
    director.runScene(eng::Scene::create());
    std::vector<double> emptyMicros;
    emptyMicros.reserve(kReferenceFrames);
    for (int i = 0; i < kReferenceFrames; ++i) {
        const double start = bench::nowMicros();
        director.stepFrame();
        emptyMicros.push_back(bench::nowMicros() - start);
    }
    director.end();

    const double overallFps = double(totalFrames) / (totalMicros / 1e6);
    nlohmann::ordered_json line = {{"figure", "simulation"}, {"unit", "us/frame"}};
    line.update(bench::summary(frameMicros));
    line["max"] = std::round(*std::max_element(frameMicros.begin(), frameMicros.end()) * 1000) / 1000;
    line["fps"] = bench::summary(fightFps);
    line["fps_overall"] = std::round(overallFps);
    line["resim8_us_median"] = std::round(8 * line["median"].get<double>() * 1000) / 1000;
    line["fights"] = fights;
    line["frames"] = totalFrames;
    line["unfinished_fights"] = unfinished;
    line["target"] = ">= 100000 frames/s (<= 10 us/frame)";
    line["ok"] = line["fps"]["min"].get<double>() >= 100000;
    nlohmann::ordered_json recorded = {{"unit", "us/frame"}};
    recorded.update(bench::summary(recordedMicros));
    line["with_headless_drawing"] = recorded;
    nlohmann::ordered_json reference = {{"name", "empty scene frame"}, {"unit", "us/frame"}};
    reference.update(bench::summary(emptyMicros));
    line["reference"] = reference;
    bench::printFigure(line);
    return 0;
}
