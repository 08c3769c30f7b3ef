// bench_memory: resident memory while fights are played back to back headless (drawn into the
// recording renderer, as `--headless` runs draw), the pilot against the computer, the heroes changing
// every fight. First every hero fights once (their skeletons and pictures enter the caches, where they
// stay), then 20 fights in a row are measured. Figure: peak resident memory during the first fight and
// over all fights, the cache fill, and the growth of the resident memory from the end of the first to
// the end of the last measured fight (target: peak <= 100 MB, growth < 1 MB). Reference, same run: the
// process with the game set up and no fight. Usage: bench_memory [fights] (default 20).
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "FightBench.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {
constexpr int kHeroes = 13;
constexpr int64_t kMaxFightFrames = 60 * 60 * 10;

double mb(int64_t kb) {
    return std::round(double(kb) / 1024.0 * 100) / 100;
}
}  // namespace

int main(int argc, char** argv) {
    const int fights = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    bench::setUpGame();
    eng::Director& director = eng::Director::instance();
    director.runScene(eng::Scene::create());
    director.stepFrame();
    const int64_t baseline = bench::residentKb();

    bench::Pilot pilot(11);
    std::vector<double> endRss;
    int64_t peakFirst = 0;
    int64_t cachesFilled = 0;
    for (int i = 0; i < kHeroes + fights; ++i) {
        if (i == kHeroes) cachesFilled = bench::residentKb();
        if (!bench::startFight(i % kHeroes, (i + 5) % kHeroes)) {
            std::fprintf(stderr, "bench_memory: the fight cannot be set up\n");
            return 1;
        }
        const int64_t frames = bench::playFight(pilot, kMaxFightFrames);
        // The result layer and the next set-up belong to the fight's own memory too.
        for (int f = 0; f < 60; ++f) director.stepFrame();
        director.end();
        director.stepFrame();
        if (i == 0) peakFirst = bench::peakResidentKb();
        if (i >= kHeroes) endRss.push_back(double(bench::residentKb()));
        std::fprintf(stderr, "fight %d: %lld frames, resident %.1f MB, peak %.1f MB\n", i + 1, (long long)frames,
                     double(bench::residentKb()) / 1024, double(bench::peakResidentKb()) / 1024);
    }
    const double growth = (endRss.back() - endRss.front()) / 1024;
    std::vector<double> endMb;
    for (double kb : endRss) endMb.push_back(kb / 1024);

    nlohmann::ordered_json line = {{"figure", "memory"}, {"unit", "MB"}};
    line.update(bench::summary(endMb));  // resident memory at the end of each fight
    line["peak_first_fight"] = mb(peakFirst);
    line["peak_all_fights"] = mb(bench::peakResidentKb());
    line["growth_first_to_last"] = std::round(growth * 100) / 100;
    line["cache_fill_all_heroes"] = mb(cachesFilled - baseline);
    line["fights"] = fights;
    line["target"] = "peak <= 100 MB, growth < 1 MB";
    line["ok"] = bench::peakResidentKb() <= 100 * 1024 && growth < 1.0;
    line["reference"] = {{"name", "game set up, no fight"}, {"resident", mb(baseline)}};
    bench::printFigure(line);
    return 0;
}
