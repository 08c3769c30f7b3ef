// bench_state: the fight state, measured inside real fights (the pilot against the computer).
// Figures: copying the FightState data out and back in; saving and restoring the whole fight (the
// fighters' moves, the timers and skeletons too); a restore followed by 8 frames played again, as a
// rollback does; filling the state from the fighters plus hashing it, what the fight pays every 60 frames;
// the pure step of one frame on the state (game/rules/FightStep.h), and a restore of the state 8 frames
// back plus those 8 frames stepped again with their recorded input words.
// Targets: save + restore <= 1 us, state <= 8 KB, 8 frames again after a restore <= 20 us. Reference, same
// run: one fight frame. Usage: bench_state [fights] (default 6).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FightBench.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "game/fight/FightScene.h"
#include "game/fighters/FightDataBuilder.h"
#include "game/replay/Replay.h"
#include "game/rules/FightState.h"
#include "game/rules/FightStateCompare.h"
#include "game/rules/FightStep.h"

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

    std::vector<double> copyMicros, hashMicros, frameMicros, wholeMicros, resimMicros, stepMicros,
        pureResimMicros;
    size_t snapshotBytes = 0;
    // The pure step's 8 frames against the fight's own: how many ended apart, and the first field.
    int64_t pureResims = 0, pureResimsApart = 0;
    std::string firstPureDifference;
    volatile uint64_t sink = 0;
    for (int i = 0; i < fights; ++i) {
        FightScene* fight = bench::startFight(i % kHeroes, (i + 4) % kHeroes);
        if (!fight) {
            std::fprintf(stderr, "bench_state: the fight cannot be set up\n");
            return 1;
        }
        // The pure step's data, from the first frame the fight can be saved in; the states of the last 8
        // frames before this one.
        std::unique_ptr<FighterSkeletons> skeletons;
        fightstep::FightData data;
        std::deque<FightState> recent;
        for (int64_t frame = 0; frame < kMaxFightFrames && !fight->isResultShown; ++frame) {
            pilot.beforeFrame(fight);
            double start = bench::nowMicros();
            director.stepFrame();
            frameMicros.push_back(bench::nowMicros() - start);
            FightSnapshot probe;
            if (!skeletons && fight->save(probe)) {
                skeletons = std::make_unique<FighterSkeletons>(*fight->playerHero, *fight->opponentHero);
                skeletons->fill(data);
                const int64_t f = fight->fightState.frame;
                data.schedulerFrame0 = static_cast<int64_t>(eng::Scheduler::instance().frameCount()) - f;
                data.actionFrame0 = static_cast<int64_t>(eng::ActionManager::instance().frameCount()) - f;
            }
            if (skeletons) {
                fight->captureState();
                recent.push_back(fight->fightState);
                if (recent.size() > 9) recent.pop_front();
            }
            if (frame % 16) continue;

            if (skeletons && recent.size() == 9) {
                const replay::Replay recording = fight->recording();
                auto word = [&recording](int64_t k, int side) {
                    const auto at = static_cast<size_t>(k);
                    if (at >= recording.frames.size()) return input::Frame{};
                    return input::Frame::unpack(side == 0 ? recording.frames[at].p1
                                                          : recording.frames[at].p2);
                };
                fightstep::StepEvents events;
                const FightState& now = recent.back();
                const input::Frame none;
                start = bench::nowMicros();
                for (int r = 0; r < kRepeats; ++r) {
                    FightState next = now;
                    events.events.clear();
                    fightstep::step(next, data, none, none, events);
                    sink = sink + next.random.state();
                }
                stepMicros.push_back((bench::nowMicros() - start) / kRepeats);
                input::Frame words[8][2];
                for (int k = 0; k < 8; ++k)
                    for (int side = 0; side < 2; ++side)
                        words[k][side] = word(recent.front().frame + 1 + k, side);
                start = bench::nowMicros();
                FightState again = recent.front();  // restore
                for (int k = 0; k < 8; ++k) {
                    events.events.clear();
                    fightstep::step(again, data, words[k][0], words[k][1], events);
                }
                pureResimMicros.push_back(bench::nowMicros() - start);
                const std::string difference = firstDifference(recent.back(), again);
                ++pureResims;
                if (!difference.empty()) {
                    if (firstPureDifference.empty()) firstPureDifference = difference;
                    ++pureResimsApart;
                }
            }

            start = bench::nowMicros();
            for (int r = 0; r < kRepeats; ++r) {
                FightState saved = fight->fightState;  // save
                sink = sink + saved.random.state();
                fight->fightState = saved;  // restore
            }
            copyMicros.push_back((bench::nowMicros() - start) / kRepeats);

            FightSnapshot snapshot;
            if (fight->save(snapshot)) {
                snapshotBytes = std::max(snapshotBytes, snapshot.bytes());
                start = bench::nowMicros();
                for (int r = 0; r < kRepeats; ++r) {
                    FightSnapshot copy;
                    fight->save(copy);
                    fight->restore(copy);
                }
                wholeMicros.push_back((bench::nowMicros() - start) / kRepeats);
                // A rollback: back to the saved frame and 8 frames on, then back again so the fight goes on
                // from where it was.
                start = bench::nowMicros();
                fight->restore(snapshot);
                fight->stepFrames(8);
                resimMicros.push_back(bench::nowMicros() - start);
                fight->restore(snapshot);
                // The engine counted those 8 frames: the fight's frames are numbered later from here on,
                // and the states kept before are of the old numbering.
                recent.clear();
                const int64_t f = fight->fightState.frame;
                data.schedulerFrame0 = static_cast<int64_t>(eng::Scheduler::instance().frameCount()) - f;
                data.actionFrame0 = static_cast<int64_t>(eng::ActionManager::instance().frameCount()) - f;
            }

            start = bench::nowMicros();
            for (int r = 0; r < kRepeats; ++r) {
                fight->captureState();
                sink = sink + hashFightState(fight->fightState);
            }
            hashMicros.push_back((bench::nowMicros() - start) / kRepeats);
        }
    }
    (void)sink;

    // A rollback-heavy fight: every frame the other side's input of 4 frames ago comes late, so the fight
    // goes back to the state before it and plays those frames and the new one again (online play at a
    // 4-frame lag with no input delay). The figure is the frames played again a second, restores included.
    double rollbackMicros = 0;
    int64_t resimulated = 0, rollbacks = 0;
    {
        constexpr size_t kDepth = 5;
        FightScene* fight = bench::startFight(3, 8);
        if (!fight) {
            std::fprintf(stderr, "bench_state: the fight cannot be set up\n");
            return 1;
        }
        std::deque<FightSnapshot> saved;
        for (int64_t frame = 0; frame < kMaxFightFrames && !fight->isResultShown; ++frame) {
            pilot.beforeFrame(fight);
            FightSnapshot before;
            if (fight->save(before)) saved.push_back(std::move(before));
            if (saved.size() > kDepth) saved.pop_front();
            director.stepFrame();
            if (saved.size() < kDepth || fight->isResultShown) continue;
            const double start = bench::nowMicros();
            fight->restore(saved.front());
            fight->stepFrames(static_cast<int>(kDepth));
            rollbackMicros += bench::nowMicros() - start;
            resimulated += static_cast<int64_t>(kDepth);
            ++rollbacks;
        }
    }

    nlohmann::ordered_json line = {{"figure", "fight_state"}, {"unit", "us"}};
    nlohmann::ordered_json copy = {{"name", "save + restore (copy of the whole state)"}};
    copy.update(bench::summary(copyMicros));
    nlohmann::ordered_json hash = {{"name", "fill from the fighters + field-wise hash"}};
    hash.update(bench::summary(hashMicros));
    nlohmann::ordered_json whole = {{"name", "save + restore of the whole fight"}};
    whole.update(bench::summary(wholeMicros));
    nlohmann::ordered_json resim = {{"name", "restore + 8 frames played again"}};
    resim.update(bench::summary(resimMicros));
    line["save_restore"] = copy;
    line["whole_save_restore"] = whole;
    line["resim8_after_restore"] = resim;
    line["capture_hash"] = hash;
    nlohmann::ordered_json pureStep = {{"name", "pure step of one frame (a copy of the state, no input)"}};
    pureStep.update(bench::summary(stepMicros));
    nlohmann::ordered_json pureResim = {{"name", "restore + 8 frames stepped again by the pure step"}};
    pureResim.update(bench::summary(pureResimMicros));
    line["pure_step"] = pureStep;
    line["pure_resim8_after_restore"] = pureResim;
    line["pure_resim8_runs"] = pureResims;
    line["pure_resim8_apart"] = pureResimsApart;
    if (!firstPureDifference.empty()) line["pure_resim8_first_difference"] = firstPureDifference;
    line["state_bytes"] = sizeof(FightState);
    line["snapshot_bytes"] = snapshotBytes;
    line["target"] = "save + restore <= 1 us, state <= 8192 bytes, restore + 8 frames <= 20 us";
    line["ok"] = whole["median"].get<double>() <= 1.0 && snapshotBytes <= 8192 &&
                 resim["median"].get<double>() <= 20.0;
    nlohmann::ordered_json reference = {{"name", "fight frame"}, {"unit", "us/frame"}};
    reference.update(bench::summary(frameMicros));
    line["reference"] = reference;
    bench::printFigure(line);

    nlohmann::ordered_json heavy = {{"figure", "rollback_heavy_fight"},
                                    {"name", "a fight rolled back 5 frames at every frame"},
                                    {"rollbacks", rollbacks},
                                    {"frames_resimulated", resimulated},
                                    {"seconds", rollbackMicros / 1e6}};
    heavy["resimulated_frames_per_second"] =
        rollbackMicros > 0 ? static_cast<double>(resimulated) / (rollbackMicros / 1e6) : 0.0;
    bench::printFigure(heavy);
    return 0;
}
