// RunnerOptions: strict parsing (an unknown or incomplete option is an error, never ignored).
#include "game/app/RunnerOptions.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef FIGHTGAME_RESOURCES_DIR
// A build that passes its own folder wins; this definition only keeps the file compiling without
// one. It is the last resort of defaultResourceFolder.
#define FIGHTGAME_RESOURCES_DIR ""
#endif

namespace {
// Accepts the text only if strtoll consumes it to the end, so "12x" fails at the x. Leading blanks
// and a sign pass, as strtoll allows them. On failure `out` keeps its old value.
bool parseInteger(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would reject a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end || errno) return false;
    out = value;
    return true;
}
}  // namespace

const char* RunnerOptions::usage() {
    return "usage: fightgame [--headless] [--data DIR] [--assets DIR] [--clock SECONDS] [--script FILE]\n"
           "                 [--trace FILE|-] [--frames N] [--demo] [--replay FILE]\n"
           "                 [--host PORT | --join HOST:PORT] [--hero N] [--input-delay N]\n"
           "See docs/runner.md for the script commands and the trace; README.md for the controls.\n";
}

// Reads the arguments once from left to right and stops at the first bad one with `error` set. A
// repeated option keeps its last value. The program's name must not be in `args`, since it would
// count as an unknown option.
std::optional<RunnerOptions> RunnerOptions::parse(const std::vector<std::string>& args, std::string& error) {
    RunnerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as it stands, even one that begins with a dash, and moves `i`
        // onto it so that the loop goes on with the following option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the line still gives an error.
            options.help = true;
        } else if (arg == "--data") {
            if (!value(options.dataDir)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(options.assetsDir)) return std::nullopt;
        } else if (arg == "--script") {
            if (!value(options.scriptPath)) return std::nullopt;
        } else if (arg == "--host" || arg == "--hero" || arg == "--input-delay") {
            int64_t number = 0;
            if (!value(text)) return std::nullopt;
            // Port 0 is refused because a hostPort of 0 means not hosting in the checks below.
            // Hero's 0 to 12 is the range OnlinePlay::startFight accepts.
            const int64_t low = arg == "--host" ? 1 : 0, high = arg == "--host"   ? 65535
                                                                : arg == "--hero" ? 12
                                                                                  : 8;
            // The range is checked on the 64-bit number, so the cast to int below cannot change
            // its value.
            if (!parseInteger(text, number) || number < low || number > high) {
                error = arg + " wants a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ", got '" + text + "'";
                return std::nullopt;
            }
            (arg == "--host"   ? options.hostPort
             : arg == "--hero" ? options.hero
                               : options.inputDelay) = static_cast<int>(number);
        } else if (arg == "--join") {
            if (!value(text)) return std::nullopt;
            // The last colon splits the text: "::1:7000" gives host "::1" and port 7000. ":7000"
            // fails for its empty host and "host:" for its empty port.
            const size_t colon = text.rfind(':');
            int64_t port = 0;
            if (colon == std::string::npos || colon == 0 || !parseInteger(text.substr(colon + 1), port) ||
                port < 1 || port > 65535) {
                error = "--join wants HOST:PORT (a port from 1 to 65535), got '" + text + "'";
                return std::nullopt;
            }
            options.joinHost = text.substr(0, colon);
            options.joinPort = static_cast<int>(port);
        } else if (arg == "--replay") {
            if (!value(options.replayPath)) return std::nullopt;
        } else if (arg == "--trace") {
            if (!value(options.tracePath)) return std::nullopt;
        } else if (arg == "--clock") {
            int64_t seconds = 0;
            if (!value(text)) return std::nullopt;
            // Beyond the last second of the year 9999 the game's millisecond and frame arithmetic would
            // overflow; no run needs such a clock.
            if (!parseInteger(text, seconds) || seconds < 0 || seconds > kMaxClock) {
                error = "--clock wants whole seconds of Unix time from 0 to " + std::to_string(kMaxClock) +
                        ", got '" + text + "'";
                return std::nullopt;
            }
            options.clockStart = seconds;
        } else if (arg == "--frames") {
            int64_t frames = 0;
            if (!value(text)) return std::nullopt;
            if (!parseInteger(text, frames) || frames < 0) {
                error = "--frames wants a frame count of 0 or more, got '" + text + "'";
                return std::nullopt;
            }
            options.frames = frames;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // Conflicts are checked once all arguments are read, so the order of the options does not
    // matter.
    if (options.demo && !options.scriptPath.empty()) {
        error = "--demo plays by itself and cannot run a --script";
        return std::nullopt;
    }
    if (options.hostPort != 0 && !options.joinHost.empty()) {
        error = "--host and --join: a game either waits for the other or joins it";
        return std::nullopt;
    }
    if (options.online() && (options.demo || !options.replayPath.empty())) {
        error = "online play (--host, --join) cannot run with --demo or --replay";
        return std::nullopt;
    }
    if (!options.replayPath.empty() && (options.demo || !options.scriptPath.empty())) {
        error = "--replay plays a recorded fight by itself and cannot run with --demo or --script";
        return std::nullopt;
    }
    return options;
}

// Looks for a Resources folder beside the executable, then falls back to the folder compiled in.
// For /opt/game/fightgame it tries /opt/game/Resources.
std::string defaultResourceFolder(const std::string& argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The link names the real executable even when the shell found it through PATH and argv0 holds
    // no folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without that link, argv0 is resolved against the current directory; if this fails too, the
    // path is empty and the search is skipped.
    if (ec) exe = fs::absolute(argv0, ec);
    if (!exe.empty()) {
        const fs::path beside = exe.parent_path() / "Resources";
        // With `ec` passed, a missing folder gives false instead of an exception.
        if (fs::is_directory(beside, ec)) return beside.string();
    }
    return FIGHTGAME_RESOURCES_DIR;
}
