// Test world for the computer opponent: fixture fighters of known widths, a running stage, forced draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/scene/Layer.h"
#include "game/rules/HEROSTATE.h"

class Hero;
class HeroAI;

namespace ai_test {

// Hero ids of the two fixture fighters.
inline constexpr int kPlayerId = 0;
inline constexpr int kAiId = 1;
// Every fixture animation lasts this many game frames unless a test says otherwise (fixtures/README.md).
inline constexpr int kAnimationFrames = 12;
// The fixed clock starts past 2^32 ms, so every forced draw goes through the 32-bit wrap of the seed.
inline constexpr int64_t kClockBase = 1766000000;

// The art of one test: skeleton width per hero id (default 100), animations that loop (default the
// three special effects, as in the game's art) and lengths in game frames (default 12).
struct Art {
    std::map<int, float> widths;
    std::set<std::string> looping = {"bingdong", "fly", "jingu"};
    std::map<std::string, int> frames;
};

// Every test starts on an empty running stage (a layer in a scene) with fixture fighters, sound on and the
// recording audio backend, both contact flags clear and the clock fixed.
class AiWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes and registers the fixture fighters for `art`.
    void useArt(const Art& art);

    // The player's fighter in READY at (x, 0), facing as asked.
    Hero* addPlayer(float x, bool facingRight = true);
    // A computer fighter in READY, handed the player, then placed at (x, 0) facing as asked (mirrored when
    // facing left, as the AI itself keeps it).
    HeroAI* addAi(Hero* player, float x, bool facingRight);
    // Keeps the AI in its opening pause, so that frames run its moves but no decisions.
    static void holdInPause(HeroAI* ai);

    // Runs frames up to the first one in which the AI's step has run (in READY: its first paused frame).
    void untilFirstStep(HeroAI* ai);
    // Runs whole engine frames.
    void frames(int count);

    // Fixes the clock at the first frame time from kClockBase on whose draws, `frameOffset` frames later,
    // satisfy `draws` (given the seed the generator would get then, it draws with lrand48 and answers).
    // Only the clock is chosen; the AI seeds and draws for itself.
    static int64_t fixClockWhere(const std::function<bool()>& draws, int frameOffset = 0);
    // The attack draw (0..10) equals `r`.
    static void fixAttackDraw(int r, int frameOffset = 0);
    // The attack draw is any value and the special draw after it (0..9) equals `r`.
    static void fixSpecialDraw(int r);

    eng::Layer* stage = nullptr;

private:
    std::string artFolder;  // this test's fixture fighters, removed when it ends
};

}  // namespace ai_test
