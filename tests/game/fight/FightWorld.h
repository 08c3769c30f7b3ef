// Test world of the fight and the screens around it: the generated layouts and pictures with the fixture
// heroes, a fresh Global, headless audio and a trace file to read back.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Scene;
class Widget;
}  // namespace eng
class FightScene;
class Hero;

namespace fight_test {

// Every fixture animation lasts this many game frames and does not loop; every hero is 80 x 120.
inline constexpr int kAnimationFrames = 12;
inline constexpr float kHeroWidth = 80;

class FightWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `scene` as the running scene (the first frame has not run yet).
    void run(eng::Scene* scene);
    // A fight as the versus screen starts it. With `quiet`, the intro timer is dropped (the pause button
    // enabled as after the intro) and the computer's own step is stopped, so only the fight moves it.
    FightScene* startFight(bool quiet = true);
    // The fight of the running scene, or nullptr.
    static FightScene* runningFight();
    void frames(int count);

    // Touches in design space, delivered between frames; each is followed by one frame.
    void tapAt(eng::Vec2 point);
    void tap(eng::Node* node);
    void backKey();

    // Effects played since the last clearSounds(), by path; and every audio call's op name.
    std::vector<std::string> effects() const;
    std::vector<std::string> audioOps() const;
    void clearSounds();
    // Trace lines written since the world was set up (or since clearTrace()) with "ev" == `ev`.
    std::vector<nlohmann::json> traceEvents(const std::string& ev) const;
    void clearTrace();
    // Names of the "screen" events, in order.
    std::vector<std::string> screens() const;

    // Places two fighters facing each other with their bodies touching: the player on the left.
    static void faceOff(FightScene* fight, float playerX = 300);

    std::string tracePath;
};

// The first node called `name` below `root` (depth first), or nullptr.
eng::Node* findNode(eng::Node* root, const std::string& name);

}  // namespace fight_test
