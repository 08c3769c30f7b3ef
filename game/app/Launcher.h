// The desktop program around the application object: options, trace, folders, clock, audio, the run.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/RunnerOptions.h"
#include "game/app/Script.h"
#include "game/replay/Replay.h"

namespace eng {
class DesktopInput;
class Platform;
}  // namespace eng
class FightGameApp;

class Launcher {
public:
    Launcher(RunnerOptions options, std::string argv0);
    ~Launcher();

    // Reads and checks the script, opens the trace, sets the resource and settings folders, the clock
    // and the audio backend. 0 when ready, else the exit code (2: bad script, 1: trace not writable).
    int prepare();
    // Launches on `platform` (default: headless or the SDL window, as the options say), runs the script
    // (or the frames, or until quit) and shuts the game down; the exit code.
    int run(FightGameApp& app, std::unique_ptr<eng::Platform> platform = nullptr);

private:
    // A fresh folder for a replay's run, removed at the end; false (with a message) when none can be made.
    bool useScratchDataFolder();
    // Plays _replay's fight back and prints its summary; 0 when it ended as recorded.
    int runReplay(FightGameApp& app, eng::DesktopInput& input);
    // A replay in a window: space pauses, the right arrow shows one more frame, 1, 2 and
    // 4 set the frames per display frame. Runs until the window closes (or `frames` frames).
    int watchReplay(FightGameApp& app, eng::DesktopInput& input, std::optional<int64_t> frames);
    // Connects, exchanges the picks and plays one online fight; prints its summary; 0 when it finished.
    int runOnline(FightGameApp& app, eng::DesktopInput& input);

    RunnerOptions _options;
    std::string _argv0;
    std::vector<ScriptCommand> _commands;
    int _logSink = -1;
    // The fight --replay plays back (read by prepare).
    std::optional<replay::Replay> _replay;
    std::string _scratchFolder;
};
