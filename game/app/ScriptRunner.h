// Runs a scenario script (or a plain number of frames) against the launched game, frame by frame.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/app/Script.h"

namespace eng {
class Node;
class Platform;
class Scene;
}  // namespace eng
class FightGameApp;

// Frames are numbered from 1 (frame 0 is start-up); the trace's frame number is the one being run.
// Every loop tick is a frame, also while the game is in the background and steps nothing.
class ScriptRunner {
public:
    ScriptRunner(FightGameApp& app, eng::Platform& platform, bool headless);

    // Runs every command; the exit code: 0 after the last command, 2 when a command cannot act (a node
    // that cannot be found, a finger that is not down, set outside a fight or in a window), 1 when a
    // screenshot cannot be written, the application's own code when it quits first (window closed).
    int run(const std::vector<ScriptCommand>& commands, const std::string& scriptName);
    // Without a script: `frames` ticks, or until the application quits when empty.
    int runFrames(std::optional<int64_t> frames);

    // The node called `name` in `scene`: a visible one (itself and its ancestors) before a hidden one,
    // then the front-most in draw order. A transition is searched through its incoming scene.
    static eng::Node* findNode(eng::Scene* scene, const std::string& name);

    int64_t frame() const { return _frame; }

private:
    void tick();
    // Runs one command; false with `error` when it cannot act.
    bool execute(const ScriptCommand& command, std::string& error, int& failureCode);
    // A `p2` line: player 2's keys, controller (the second one), pad and buttons.
    bool executePlayer2(const ScriptCommand& command, std::string& error);
    bool fingerDown(int finger, std::string& error) const;

    FightGameApp& _app;
    eng::Platform& _platform;
    bool _headless;
    int64_t _frame = 0;
    std::map<int, eng::Vec2> _fingers;  // fingers down -> last point
    std::set<eng::KeyCode> _keysDown;   // by keydown
    std::set<eng::PadButton> _padDown;  // by pad ... down
    // Player 2's: fingers down -> the zone or button they hold, keys and buttons held.
    std::map<int, std::string> _fingers2;
    std::set<eng::KeyCode> _keysDown2;
    std::set<eng::PadButton> _padDown2;
};
