// bench_memory: resident memory while fights are played back to back headless (drawn into the
// recording renderer, as `--headless` runs draw), the pilot against the computer, the heroes changing
// every fight. First every hero fights once (their skeletons and pictures enter the caches, where they
// stay), then 20 fights in a row are measured. Figure: peak resident memory during the first fight and
// over all fights, the cache fill, and the growth of the resident memory from the end of the first to
// the end of the last measured fight (target: peak <= 100 MB, growth < 1 MB). Reference, same run: the
// process with the game set up and no fight. Second figure (memory_demo): the growth over 20 fights (and
// over 60) of `fightgame --demo --headless` after 13 warm-up fights, measured at each fight's start, with
// the growth of the heap in use beside it (which the allocator's slack does not blur).
// Usage: bench_memory [fights] (default 20).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FightBench.h"
#include "engine/app/Application.h"
#include "engine/app/headless/HeadlessPlatform.h"
#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/FightGameApp.h"
#include "game/app/Launcher.h"
#include "game/app/RunnerOptions.h"
#include "game/core/Trace.h"

namespace {
constexpr int kHeroes = 13;
constexpr int64_t kMaxFightFrames = 60 * 60 * 10;

double mb(int64_t kb) {
    return std::round(double(kb) / 1024.0 * 100) / 100;
}

// The headless platform of `fightgame --demo --headless`, noting the resident memory whenever a fight
// starts and ending the run once `fights` fights have been played.
class FightCounter : public eng::HeadlessPlatform {
public:
    explicit FightCounter(int fights) : _fights(fights) {}
    void pumpEvents(bool frameRunning) override {
        ++_frames;
        const bool inFight = Trace::currentScreen() == "FightScene";
        if (inFight && !_inFight) {
            startRss.push_back(bench::residentKb());
            startHeap.push_back(bench::heapInUseKb());
            std::fprintf(stderr,
                         "demo fight %zu starts at frame %lld: resident %.2f MB, heap in use %.2f MB, %zu "
                         "audio calls kept\n",
                         startRss.size(), (long long)_frames, double(startRss.back()) / 1024,
                         double(startHeap.back()) / 1024, eng::Audio::useHeadless().calls().size());
            if (int(startRss.size()) > _fights) eng::Application::instance()->quit(0);
        }
        _inFight = inFight;
        eng::HeadlessPlatform::pumpEvents(frameRunning);
    }
    std::vector<int64_t> startRss;   // at the start of each fight (the end of the one before)
    std::vector<int64_t> startHeap;  // the heap in use at the same moments

private:
    int _fights;
    int64_t _frames = 0;
    bool _inFight = false;
};

// The same measure on the demo as the game runs it (pilot, versus and result screens, headless audio).
nlohmann::ordered_json demoFigure(int warmFights, int fights) {
    const std::string data = (std::filesystem::temp_directory_path() / "bench-memory-demo").string();
    std::filesystem::create_directories(data);
    std::string error;
    auto options = RunnerOptions::parse(
        {"--demo", "--headless", "--frames", "5000000", "--assets", FIGHTGAME_RESOURCES_DIR, "--data", data},
        error);
    nlohmann::ordered_json line = {{"figure", "memory_demo"}, {"unit", "MB"}};
    if (!options) return {{"figure", "memory_demo"}, {"skipped", error}};
    auto platform = std::make_unique<FightCounter>(warmFights + fights);
    FightCounter* counter = platform.get();
    {
        Launcher launcher(*options, "bench_memory");
        if (launcher.prepare() != 0) return {{"figure", "memory_demo"}, {"skipped", "the demo cannot start"}};
        FightGameApp app;
        launcher.run(app, std::move(platform));
        const std::vector<int64_t>& rss = counter->startRss;
        if (int(rss.size()) <= warmFights + fights)
            return {{"figure", "memory_demo"}, {"skipped", "too few fights"}};
        std::vector<double> measured;
        for (int i = warmFights + 1; i <= warmFights + fights; ++i)
            measured.push_back(double(rss[size_t(i)]) / 1024);
        line.update(bench::summary(measured));
        const auto grown = [&](const std::vector<int64_t>& kb, int count) {
            return std::round(double(kb[size_t(warmFights + count)] - kb[size_t(warmFights)]) / 1024 * 100) /
                   100;
        };
        const auto growth = [&](int count) { return grown(rss, count); };
        const int first = std::min(fights, 20);
        line["growth_over_20_fights"] = growth(first);
        line["growth_over_all_fights"] = growth(fights);
        // The allocator's own slack aside: what the game holds.
        line["heap_in_use_growth_over_20_fights"] = grown(counter->startHeap, first);
        line["heap_in_use_growth_over_all_fights"] = grown(counter->startHeap, fights);
        line["fights"] = fights;
        line["after_warm_up_fights"] = warmFights;
        line["audio_calls_kept"] = eng::Audio::useHeadless().calls().size();
        line["peak"] = mb(bench::peakResidentKb());
        line["target"] = "peak <= 100 MB, growth < 1 MB";
        line["ok"] = bench::peakResidentKb() <= 100 * 1024 && growth(first) < 1.0;
    }
    std::filesystem::remove_all(data);
    return line;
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
        std::fprintf(stderr, "fight %d: %lld frames, resident %.1f MB, peak %.1f MB\n", i + 1,
                     (long long)frames, double(bench::residentKb()) / 1024,
                     double(bench::peakResidentKb()) / 1024);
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

    director.end();
    // 60 fights: the recording audio backend of headless runs keeps every call, which shows only after
    // the allocator's slack is used up (about 50 fights).
    bench::printFigure(demoFigure(kHeroes, std::max(fights, 60)));
    return 0;
}
