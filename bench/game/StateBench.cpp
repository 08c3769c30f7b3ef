// bench_state: the fight state as data, measured inside real fights (the pilot against the computer).
// Figures: copying the whole FightState out and back in (save + restore of the plain data; target <= 1 us,
// state
// <= 8 KB), and filling it from the fighters plus hashing it, what the fight pays every 60 frames.
// Reference, same run: one fight frame. Usage: bench_state [fights] (default 6).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "FightBench.h"
#include "engine/director/Director.h"
#include "game/fight/FightScene.h"
#include "game/rules/FightState.h"

namespace {
constexpr int kHeroes = 13;
constexpr int64_t kMaxFightFrames = 60 * 60 * 5;
constexpr int kRepeats = 64;  // per sample: one sample is the mean of this many back-to-back calls
}  // namespace

int main(int argc, char** argv) {
    const int fights = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
    bench::setUpGame();
    eng::Director& director = eng::Director::instance();
    director.setDrawingEnabled(false);
    bench::Pilot pilot(11);

    std::vector<double> copyMicros, hashMicros, frameMicros;
    volatile uint64_t sink = 0;
    for (int i = 0; i < fights; ++i) {
        FightScene* fight = bench::startFight(i % kHeroes, (i + 4) % kHeroes);
        if (!fight) {
            std::fprintf(stderr, "bench_state: the fight cannot be set up\n");
            return 1;
        }
        for (int64_t frame = 0; frame < kMaxFightFrames && !fight->isResultShown; ++frame) {
            pilot.beforeFrame(fight);
            double start = bench::nowMicros();
            director.stepFrame();
            frameMicros.push_back(bench::nowMicros() - start);
            if (frame % 16) continue;

            start = bench::nowMicros();
            for (int r = 0; r < kRepeats; ++r) {
                FightState saved = fight->fightState;  // save
                sink = sink + saved.random.state();
                fight->fightState = saved;  // restore
            }
            copyMicros.push_back((bench::nowMicros() - start) / kRepeats);

            start = bench::nowMicros();
            for (int r = 0; r < kRepeats; ++r) {
                fight->captureState();
                sink = sink + hashFightState(fight->fightState);
            }
            hashMicros.push_back((bench::nowMicros() - start) / kRepeats);
        }
    }
    (void)sink;

    nlohmann::ordered_json line = {{"figure", "fight_state"}, {"unit", "us"}};
    nlohmann::ordered_json copy = {{"name", "save + restore (copy of the whole state)"}};
    copy.update(bench::summary(copyMicros));
    nlohmann::ordered_json hash = {{"name", "fill from the fighters + field-wise hash"}};
    hash.update(bench::summary(hashMicros));
    line["save_restore"] = copy;
    line["capture_hash"] = hash;
    line["state_bytes"] = sizeof(FightState);
    line["resim8_after_restore"] =
        "not measured: restore brings back the data only, not the fighters' nodes, actions and timers";
    line["target"] = "save + restore <= 1 us, state <= 8192 bytes";
    line["ok"] = copy["median"].get<double>() <= 1.0 && sizeof(FightState) <= 8192;
    nlohmann::ordered_json reference = {{"name", "fight frame"}, {"unit", "us/frame"}};
    reference.update(bench::summary(frameMicros));
    line["reference"] = reference;
    bench::printFigure(line);
    return 0;
}
