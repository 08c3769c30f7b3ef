// fightgame: the desktop start entry. Plays the game in a window, or runs a scenario script (headless or
// in the window) and writes a trace; see docs/runner.md.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/app/FightGameApp.h"
#include "game/app/Launcher.h"
#include "game/app/RunnerOptions.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = RunnerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "fightgame: %s\n%s", error.c_str(), RunnerOptions::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(RunnerOptions::usage(), stdout);
        return 0;
    }
    Launcher launcher(*options, argv[0]);
    if (const int code = launcher.prepare()) return code;

    ENG_LOGD("main", "main: native start entry, creating the application");
    FightGameApp app;
    return launcher.run(app);
}
