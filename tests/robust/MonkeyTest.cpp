// Monkey test: the whole game, in this process, driven by seeded random input for many frames: taps on
// the named nodes of whatever screen runs, random touches, drags, two-finger presses, keys (the back key
// most of all) and trips to the background. Every frame it checks what must always hold:
// - one running scene, itself running and without a parent (a transition's incoming scene counts);
// - Global inside its domains: team entries -1 or distinct heroes 0..11, opponents -1 or 0..12, level 1..4,
//   carried values -1 or finite, hero picks 0..12;
// - every fighter in a state 0..15 with finite health and energy; no node at a NaN or infinite position;
// - the live node count bounded, and not growing over repeated visits to the same screen.
// Frames per seed: 500,000 by default, FIGHTGAME_MONKEY_FRAMES to change it. A failure names the seed, the
// frame and the last inputs, so the run can be repeated with --gtest_filter=*/<seed>.
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/app/headless/HeadlessPlatform.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/app/FightGameApp.h"
#include "game/app/Launcher.h"
#include "game/core/DesktopHost.h"
#include "game/core/Global.h"
#include "game/core/Trace.h"
#include "game/fighters/Hero.h"

namespace {

constexpr int kMaxLiveNodes = 50000;
constexpr int kSettleFrames = 30;  // a visit is measured this long after its screen came up

long envLong(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atol(value) : fallback;
}

std::string className(const eng::Node& node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(node).name();
    std::free(name);
    return out;
}

// A screen is told by the classes of its scene's layers.
std::string screenKey(eng::Scene* scene) {
    std::string key;
    for (eng::Node* child : scene->getChildren()) {
        if (!key.empty()) key += "+";
        key += className(*child);
    }
    return key;
}

// How often each screen and overlay came up, from the trace's "screen" events.
std::map<std::string, int> screensInTrace(const std::string& path) {
    std::map<std::string, int> seen;
    std::ifstream in(path);
    const std::string marker = "\"ev\":\"screen\",\"name\":\"";
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(marker);
        if (at == std::string::npos) continue;
        const size_t start = at + marker.size();
        ++seen[line.substr(start, line.find('"', start) - start)];
    }
    return seen;
}

class Monkey {
public:
    Monkey(unsigned seed, FightGameApp& app, eng::HeadlessPlatform& platform)
        : _seed(seed), _random(seed), _app(app), _platform(platform) {}

    // Runs until `frames` frames have passed or an invariant fails (the failure text is returned).
    std::string run(long frames) {
        while (_frame < frames && _failure.empty()) act();
        return _failure;
    }

    long frame() const { return _frame; }
    const std::map<std::string, std::vector<int>>& visits() const { return _visits; }
    std::map<std::string, int> screensSeen() const {
        std::map<std::string, int> seen;
        for (const auto& [key, counts] : _visits) seen[key] = static_cast<int>(counts.size());
        return seen;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_random); }
    float pickf(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_random); }

    void note(const std::string& what) {
        _recent.push_back("frame " + std::to_string(_frame) + ": " + what);
        if (_recent.size() > 12) _recent.pop_front();
    }

    void tick(int frames = 1) {
        for (int i = 0; i < frames && _failure.empty(); ++i) {
            Trace::setFrame(++_frame);
            _app.stepFrame();
            check();
        }
    }

    eng::Vec2 randomPoint() { return eng::Vec2(pickf(-20, 820), pickf(-20, 500)); }

    void collectNamed(eng::Node* node, bool visible, std::vector<eng::Node*>& out) {
        visible = visible && node->isVisible();
        if (visible && !node->getName().empty()) out.push_back(node);
        for (eng::Node* child : node->getChildren()) collectNamed(child, visible, out);
    }

    eng::Scene* activeScene() {
        eng::Scene* scene = eng::Director::instance().runningScene();
        if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) scene = transition->inScene();
        return scene;
    }

    void press(int finger, eng::Vec2 at, int hold) {
        _platform.touchBegan(finger, at);
        tick(hold);
        _platform.touchEnded(finger, at);
        tick();
    }

    void act() {
        const int roll = pick(0, 99);
        if (roll < 38) {  // a named node: a button, a portrait, a pad direction
            std::vector<eng::Node*> named;
            if (eng::Scene* scene = activeScene()) collectNamed(scene, true, named);
            if (named.empty()) return tick();
            eng::Node* node = named[static_cast<size_t>(pick(0, static_cast<int>(named.size()) - 1))];
            const eng::Size size = node->getContentSize();
            const eng::Vec2 centre = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
            const int hold = pick(0, 3) == 0 ? pick(10, 90) : 1;
            note("tap '" + node->getName() + "' hold " + std::to_string(hold));
            press(0, centre, hold);
        } else if (roll < 52) {
            const eng::Vec2 at = randomPoint();
            note("touch " + std::to_string(at.x) + "," + std::to_string(at.y));
            press(pick(0, 9), at, pick(1, 30));
        } else if (roll < 62) {
            eng::Vec2 at = randomPoint();
            const int finger = pick(0, 9);
            note("drag from " + std::to_string(at.x) + "," + std::to_string(at.y));
            _platform.touchBegan(finger, at);
            tick();
            for (int steps = pick(2, 20); steps > 0; --steps) {
                at = eng::Vec2(at.x + pickf(-60, 60), at.y + pickf(-60, 60));
                _platform.touchMoved(finger, at);
                tick(pick(1, 3));
            }
            if (pick(0, 9) == 0)
                _platform.touchCancelled(finger, at);
            else
                _platform.touchEnded(finger, at);
            tick();
        } else if (roll < 66) {  // two fingers: hold the pad and hit a button at once
            const eng::Vec2 a = randomPoint(), b = randomPoint();
            note("two fingers");
            _platform.touchBegan(0, a);
            tick(pick(1, 10));
            _platform.touchBegan(1, b);
            tick(pick(1, 20));
            _platform.touchEnded(pick(0, 1) ? 0 : 1, a);
            _platform.touchEnded(1, b);
            _platform.touchEnded(0, a);
            tick();
        } else if (roll < 75) {
            static const eng::KeyCode kKeys[] = {
                eng::KeyCode::SPACE, eng::KeyCode::ENTER, eng::KeyCode::LEFT,
                eng::KeyCode::RIGHT, eng::KeyCode::UP,    eng::KeyCode::DOWN,
                eng::KeyCode::A,     eng::KeyCode::MENU,  eng::KeyCode::PAUSE};
            const eng::KeyCode key =
                pick(0, 9) < 5 ? eng::KeyCode::BACK : kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)];
            note("key " + std::to_string(static_cast<int>(key)));
            _platform.keyPressed(key);
            tick(pick(1, 5));
            _platform.keyReleased(key);
            tick();
        } else if (roll < 77) {
            note("background");
            _platform.sendBackground();
            tick(pick(1, 120));
            note("foreground");
            _platform.sendForeground();
            tick();
        } else {
            tick(pick(1, 240));
        }
    }

    void fail(const std::string& what) {
        if (!_failure.empty()) return;
        std::ostringstream text;
        text << "seed " << _seed << ", frame " << _frame << ": " << what << "\nlast inputs:";
        for (const std::string& r : _recent) text << "\n  " << r;
        _failure = text.str();
    }

    void checkNode(eng::Node* node, int depth) {
        const eng::Vec2& p = node->getPosition();
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return fail("node '" + node->getName() + "' (" + className(*node) +
                        ") at a position that is not finite");
        if (auto* hero = dynamic_cast<Hero*>(node)) {
            const int state = static_cast<int>(hero->getState());
            if (state < 0 || state > 15)
                return fail("fighter " + std::to_string(hero->getId()) + " in state " +
                            std::to_string(state));
            if (!std::isfinite(hero->hp) || !std::isfinite(hero->mp))
                return fail("fighter " + std::to_string(hero->getId()) + " with health or energy not finite");
        }
        if (depth > 64) return fail("nodes nested deeper than 64 levels");
        for (eng::Node* child : node->getChildren()) checkNode(child, depth + 1);
    }

    void checkGlobal() {
        const Global* g = Global::global;
        if (!g) return;
        bool used[12] = {};
        for (int v : g->challengeTeam) {
            if (v == -1) continue;
            if (v < 0 || v > 11) return fail("challengeTeam holds " + std::to_string(v));
            if (used[v]) return fail("challengeTeam holds hero " + std::to_string(v) + " twice");
            used[v] = true;
        }
        for (int v : g->challengeOpponents)
            if (v < -1 || v > 12) return fail("challengeOpponents holds " + std::to_string(v));
        if (g->challengeLevel < 1 || g->challengeLevel > 4)
            return fail("challengeLevel is " + std::to_string(g->challengeLevel));
        for (float v : {g->playerRemainingHp, g->playerRemainingMp, g->aiRemainingHp, g->aiRemainingMp})
            if (!std::isfinite(v) || (v < 0 && v != -1.0f))
                return fail("a carried value is " + std::to_string(v));
        if (g->playerHeroId < 0 || g->playerHeroId > 12 || g->aiHeroId < 0 || g->aiHeroId > 12)
            return fail("hero picks " + std::to_string(g->playerHeroId) + ", " + std::to_string(g->aiHeroId));
    }

    void check() {
        eng::Director& director = eng::Director::instance();
        eng::Scene* running = director.runningScene();
        if (!running) return fail("no running scene");
        if (running->getParent()) return fail("the running scene has a parent");
        if (!running->isRunning() && !director.isInTransition())
            return fail("the running scene is not running");
        checkNode(running, 0);
        checkGlobal();
        const int live = eng::Node::liveNodeCount();
        if (live > kMaxLiveNodes) return fail(std::to_string(live) + " live nodes");

        // A visit to a screen is measured once it has been up, unchanged, for a while.
        eng::Scene* scene = activeScene();
        const std::string key = scene && !director.isInTransition() ? screenKey(scene) : "";
        if (scene != _visitScene || key != _visitKey) {
            _visitScene = scene;
            _visitKey = key;
            _visitAge = 0;
        } else if (!key.empty() && ++_visitAge == kSettleFrames) {
            _visits[key].push_back(live);
        }
    }

    unsigned _seed;
    std::mt19937 _random;
    FightGameApp& _app;
    eng::HeadlessPlatform& _platform;
    long _frame = 0;
    std::string _failure;
    std::deque<std::string> _recent;
    eng::Scene* _visitScene = nullptr;
    std::string _visitKey;
    int _visitAge = 0;
    std::map<std::string, std::vector<int>> _visits;  // screen -> live nodes at each visit
};

}  // namespace

class MonkeyRun : public ::testing::TestWithParam<unsigned> {};

TEST_P(MonkeyRun, NoCrashAndEveryInvariantHoldsEveryFrame) {
    const unsigned seed = GetParam();
    const long frames = envLong("FIGHTGAME_MONKEY_FRAMES", 500000);
    const std::string data =
        ::testing::TempDir() + "robust-monkey-" + std::to_string(seed) + "-" + std::to_string(getpid());
    std::filesystem::remove_all(data);
    eng::setLogToStderr(false);  // broken taps and locked heroes log lines by the thousand

    RunnerOptions options;
    options.headless = true;
    options.dataDir = data;
    options.tracePath = data + "-trace.jsonl";  // its screen events show which screens the run reached
    Launcher launcher(options, "fightgame");
    ASSERT_EQ(launcher.prepare(), 0);
    DesktopHost::setBackKeyHandler(nullptr);  // the back key on the menu must not end the run
    auto platform = std::make_unique<eng::HeadlessPlatform>();
    eng::HeadlessPlatform& input = *platform;
    FightGameApp app;
    app.setPlatform(std::move(platform));
    ASSERT_TRUE(app.launch()) << "the game did not start";

    Monkey monkey(seed, app, input);
    const std::string failure = monkey.run(frames);
    app.finish();
    eng::setLogToStderr(true);
    ASSERT_EQ(failure, "");

    // The live node count must not grow over repeated visits: the last visits may not need more nodes than
    // the most the first visits needed.
    std::printf("seed %u: %ld frames, screens (visits, live nodes first..last):\n", seed, monkey.frame());
    for (const auto& [key, counts] : monkey.visits()) {
        std::printf("  %4zu  %5d..%-5d %s\n", counts.size(), counts.front(), counts.back(), key.c_str());
        if (counts.size() < 8) continue;
        const size_t quarter = counts.size() / 4;
        const int firstMax = *std::max_element(counts.begin(), counts.begin() + quarter);
        const int lastMin = *std::min_element(counts.end() - quarter, counts.end());
        EXPECT_LE(lastMin, firstMax) << "seed " << seed << ": the live node count grows over visits to "
                                     << key << " (first visits at most " << firstMax << ", last at least "
                                     << lastMin << ")";
    }
    const std::map<std::string, int> shown = screensInTrace(options.tracePath);
    std::printf("  screens and overlays set up:");
    for (const auto& [name, count] : shown) std::printf(" %s %d,", name.c_str(), count);
    std::printf("\n");
    EXPECT_GE(shown.size(), 6u) << "seed " << seed << " reached too few screens to mean much";
    std::filesystem::remove_all(data);
    std::filesystem::remove(options.tracePath);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Values(1u, 2u, 3u),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });
