// Test world for the controller and the training hall: a resource folder, a headless platform whose
// injected touches go through the engine's input dispatch, and helpers to find points on the pad.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/headless/HeadlessPlatform.h"
#include "engine/base/Geometry.h"

class ControllerScene;

namespace controller_test {

// Which controller layout a test runs against: the small fixture layout of this folder, or the game's
// generated one (tests skip it until the asset generator has written it).
enum class LayoutSource { Fixture, Generated };
std::string layoutName(LayoutSource source);
bool generatedLayoutExists();

// The eight zones in the order the pad tests them.
inline constexpr const char* kZoneNames[8] = {"up",       "down",       "right",   "left",
                                              "right_up", "right_down", "left_up", "left_down"};

// Every test gets a resource folder with the fixture heroes (content 100 x 240, sixteen non-looping
// 12-frame animations), the chosen controller layout, a stage picture "stage.png" (2000 x 480) and the
// training pictures (generated ones when present, else a 2000 x 480 hall and a 100 x 200 dummy), a
// settings folder of its own and sound effects on with the recording audio backend.
class PlayWorld {
public:
    // Skips (GTEST_SKIP from the caller) when the generated layout is asked for but missing: check
    // `ready()` after it.
    void start(LayoutSource source);
    // Runs on the generated resource folder as it is (real heroes and pictures); not ready when the
    // generator has not written the controller layout yet.
    void startOnGeneratedAssets();
    void stop();
    bool ready() const { return ready_; }

    // Whole engine frames; injected touches are delivered in the input phase of the next one.
    void frames(int count);
    void down(int finger, eng::Vec2 screen);
    void move(int finger, eng::Vec2 screen);
    void up(int finger, eng::Vec2 screen);
    // Down, one frame, up, one frame.
    void tap(int finger, eng::Vec2 screen);

    // Points on the screen. A point of zone `name` that lies in no earlier zone (so the zone wins),
    // nearest the middle of the zone; fails the test when the layout has none.
    static eng::Vec2 zonePoint(ControllerScene* controller, const std::string& name);
    // The screen centre of a widget of the controller layout (buttons).
    static eng::Vec2 widgetCentre(ControllerScene* controller, const std::string& name);
    // The pad point `local` (pad coordinates) on the screen.
    static eng::Vec2 padToScreen(ControllerScene* controller, eng::Vec2 local);

    std::string root;

private:
    void begin(const std::string& resources, const std::filesystem::path& data);

    eng::HeadlessPlatform platform_;
    bool ready_ = false;
};

}  // namespace controller_test
