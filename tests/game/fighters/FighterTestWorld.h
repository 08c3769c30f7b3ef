// Test world for fighters: fixture heroes in a temporary resource folder, a running stage, headless audio.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioCall.h"
#include "engine/scene/Layer.h"
#include "game/rules/HEROSTATE.h"

class Hero;

namespace fighters_test {

// Each fixture animation lasts this many game frames and does not loop (fixtures/README.md).
inline constexpr int kAnimationFrames = 12;

// Writes Heros/<name>/<name>.ExportJson for all thirteen heroes from the fixture template into `root`;
// the animations named in `looping` loop.
void writeFixtureHeroes(const std::string& root, const std::set<std::string>& looping = {});

// A fresh temporary folder for this test process.
std::string makeTempFolder(const std::string& label);

// Every test starts on an empty running stage (a layer in a scene) with the fixture heroes registered
// afresh, sound effects on and the recording audio backend.
class FighterWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Points the resources at a folder of heroes with these animations looping (default: none).
    void useHeroes(const std::set<std::string>& looping);

    // A hero of `id` on the stage, put into READY as its creators do.
    Hero* addHero(int id);
    // Runs whole engine frames.
    void frames(int count);
    // Effects played since the last clearSounds().
    std::vector<eng::AudioCall> sounds() const;
    void clearSounds();

    eng::Layer* stage = nullptr;
};

}  // namespace fighters_test
