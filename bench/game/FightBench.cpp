// FightBench: the game headless for benchmarks, fights built directly, the pilot and the statistics.
// Limits: one fight at a time, main thread only. Depends on the engine services and the game modules.
#include "FightBench.h"

#include <malloc.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/Resources.h"
#include "engine/clock/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "game/core/Global.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"

namespace bench {

namespace fs = std::filesystem;

namespace {

// Fingers of the pilot: one for the pad, one for the buttons (a thumb each).
constexpr int kPadFinger = 0;
constexpr int kButtonFinger = 1;
// Closer than this (centre to centre, design points) the pilot fights instead of walking.
constexpr float kReach = 130.0f;
// The pilot draws an index evenly, so a name listed more often is pressed more often: qingji 3
// times in 8, zhongji and ti 2 in 8 each, fangyu 1 in 8. Changing the length or order changes the
// fights a seed produces.
const char* const kButtons[] = {"qingji", "zhongji", "ti", "qingji", "fangyu", "qingji", "ti", "zhongji"};

// Expects `found` to be null on entry. A child is tested before its own subtree, and once a deeper
// call has set `found`, the check at the top of the loop stops each level on the way back up.
void searchNode(eng::Node* node, const std::string& name, eng::Node*& found) {
    for (eng::Node* child : node->getChildren()) {
        if (found) return;
        if (child->getName() == name) {
            found = child;
            return;
        }
        searchNode(child, name, found);
    }
}

float centreX(Hero* hero) {
    return hero->getBoundingBox().getMidX();
}

}  // namespace

// The settings folder and resource root are set before Global::init(), because the game state
// reads the saved progress only once per process. The process id in the folder name keeps
// benchmarks running side by side apart.
void setUpGame(const std::string& resources) {
    const fs::path data = fs::temp_directory_path() / ("bench-data-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    eng::Settings::instance().setFolder(data.string());
    eng::Resources::instance().setRoot(resources.empty() ? std::string(FIGHTGAME_RESOURCES_DIR) : resources);
    eng::Audio::useHeadless();
    eng::Clock::setFixed(1767225600);
    Global::init();
}

FightScene* startFight(int playerId, int aiId) {
    Global* global = Global::init();
    global->isChallengeMode = false;
    global->playerHeroId = playerId;
    global->aiHeroId = aiId;
    // These are static members, so values left by the previous fight would otherwise carry over
    // into this one.
    FightScene::isPlayerLeftCollision = FightScene::isPlayerRightCollision = false;
    FightScene::maxComboNum = 0;
    eng::Director& director = eng::Director::instance();
    eng::Scene* scene = FightScene::scene();
    // Our own reference holds the new scene while director.end() tears down the old one; it is
    // given back once the director runs the scene.
    scene->retain();
    director.end();
    director.runScene(scene);
    scene->release();
    // The heard effects are recorded; a long run would otherwise keep every one of them.
    eng::Audio::useHeadless().clearCalls();
    return runningFight();
}

FightScene* runningFight() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    // During a transition the running scene is the transition itself, so the fight is looked for
    // in the scene coming in.
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) scene = transition->inScene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* fight = dynamic_cast<FightScene*>(child)) return fight;
    return nullptr;
}

eng::Node* findNode(eng::Node* root, const std::string& name) {
    eng::Node* found = nullptr;
    if (root) searchNode(root, name, found);
    return found;
}

Point worldCentre(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 p = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    return Point{p.x, p.y};
}

// A linear congruential step modulo 2^32. The low bits of such a sequence repeat quickly, so the
// low 8 are dropped. From seed 1 the state becomes 1015568748 and the result 3967065, which modulo
// 8 picks button 1, zhongji.
uint32_t Pilot::next() {
    _seed = _seed * 1664525u + 1013904223u;
    return _seed >> 8;
}

// The seed is kept, so the next fight continues the random sequence instead of repeating the last
// one.
void Pilot::reset() {
    eng::InputDispatcher& input = eng::InputDispatcher::instance();
    if (_padZone != 0) input.touchEnded(kPadFinger, eng::Vec2(_padPoint.x, _padPoint.y));
    if (_buttonDown) input.touchEnded(kButtonFinger, eng::Vec2(_buttonPoint.x, _buttonPoint.y));
    _padZone = 0;
    _buttonDown = false;
    _cooldown = 0;
}

void Pilot::beforeFrame(FightScene* fight) {
    if (!fight || !fight->playerHero || !fight->aiHero || !fight->controller) return;
    eng::InputDispatcher& input = eng::InputDispatcher::instance();
    // A button pressed before one frame is lifted before the next, so each press spans a single
    // frame.
    if (_buttonDown) {
        input.touchEnded(kButtonFinger, eng::Vec2(_buttonPoint.x, _buttonPoint.y));
        _buttonDown = false;
    }
    const float dx = centreX(fight->aiHero) - centreX(fight->playerHero);
    // With dx = 200 the pilot wants the right zone (1), with -200 the left (-1), and with 100 none
    // (0).
    const int wanted = std::fabs(dx) > kReach ? (dx > 0 ? 1 : -1) : 0;
    if (wanted != _padZone) {
        if (_padZone != 0) input.touchEnded(kPadFinger, eng::Vec2(_padPoint.x, _padPoint.y));
        // Stays 0 when the zone node is not found, so the press is tried again on the next frame.
        _padZone = 0;
        if (wanted != 0) {
            if (eng::Node* zone = findNode(fight->controller, wanted > 0 ? "right" : "left")) {
                _padPoint = worldCentre(zone);
                input.touchBegan(kPadFinger, eng::Vec2(_padPoint.x, _padPoint.y));
                _padZone = wanted;
            }
        }
        return;
    }
    if (wanted != 0) return;
    if (_cooldown > 0) {
        --_cooldown;
        return;
    }
    const char* name = kButtons[next() % (sizeof kButtons / sizeof kButtons[0])];
    if (eng::Node* button = findNode(fight->controller, name)) {
        _buttonPoint = worldCentre(button);
        input.touchBegan(kButtonFinger, eng::Vec2(_buttonPoint.x, _buttonPoint.y));
        _buttonDown = true;
    }
    // Gives 8 to 23 waiting frames, so presses come 9 to 24 frames apart while the heroes stay
    // close. Frames spent walking do not count down.
    _cooldown = 8 + int(next() % 16);
}

int64_t playFight(Pilot& pilot, int64_t maxFrames, std::vector<double>* frameMicros) {
    eng::Director& director = eng::Director::instance();
    int64_t frames = 0;
    while (frames < maxFrames) {
        // Looked up anew each frame, since a step can replace the running scene.
        FightScene* fight = runningFight();
        if (!fight || fight->isResultShown) break;
        pilot.beforeFrame(fight);
        if (frameMicros) {
            // Only the step is timed; the pilot's node searches stay outside the measurement.
            const double start = nowMicros();
            director.stepFrame();
            frameMicros->push_back(nowMicros() - start);
        } else {
            director.stepFrame();
        }
        ++frames;
    }
    pilot.reset();
    return frames;
}

nlohmann::ordered_json summary(std::vector<double> values) {
    // The nulls keep the keys present, but reading one as a number throws, so callers must rule
    // out an empty sample first.
    if (values.empty()) return {{"min", nullptr}, {"median", nullptr}, {"p99", nullptr}, {"n", 0}};
    std::sort(values.begin(), values.end());
    const auto rank = [&](double q) {
        // For 20 values the median is rank 10 (index 9, the lower middle one) and p99 is rank 20,
        // the maximum. Below 100 values p99 is always the maximum.
        const size_t i = size_t(std::ceil(q * double(values.size()))) - 1;
        return values[std::min(i, values.size() - 1)];
    };
    const auto round3 = [](double v) { return std::round(v * 1000) / 1000; };
    return {{"min", round3(values.front())},
            {"median", round3(rank(0.5))},
            {"p99", round3(rank(0.99))},
            {"n", values.size()}};
}

void printFigure(const nlohmann::ordered_json& line) {
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

namespace {
int64_t statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    const std::string prefix = std::string(key) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size()));
    // std::stoll skips the blanks after the colon and stops at the unit; -1 means the key was not
    // found.
    return -1;
}
}  // namespace

int64_t residentKb() {
    return statusKb("VmRSS");
}

int64_t peakResidentKb() {
    return statusKb("VmHWM");
}

int64_t heapInUseKb() {
    const struct mallinfo2 info = mallinfo2();
    // Adds the blocks in use inside the arenas to those mapped separately, which the first field
    // leaves out.
    return int64_t((info.uordblks + info.hblkhd) / 1024);
}

double nowMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

}  // namespace bench
