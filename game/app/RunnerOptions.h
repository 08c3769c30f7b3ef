// Command-line options of the fightgame program (the game and its scenario runner).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RunnerOptions {
    bool headless = false;
    std::string dataDir;    // empty: the player's data folder
    std::string assetsDir;  // empty: the default resource folder
    std::optional<int64_t> clockStart;
    std::string scriptPath;
    std::string tracePath;  // "-" = standard output
    std::optional<int64_t> frames;
    bool demo = false;       // the attract mode: a pilot plays the player's side, fight after fight
    std::string replayPath;  // plays this recorded fight back and prints its summary
    // Online play: wait for a joiner on this UDP port, or join "HOST:PORT"; the hero this side plays and
    // the frames between a local input and the frame that shows it.
    int hostPort = 0;
    std::string joinHost;
    int joinPort = 0;
    int hero = 0;
    int inputDelay = 2;
    bool online() const { return hostPort != 0 || !joinHost.empty(); }
    bool help = false;

    // Parses argv; on a bad option returns nothing and sets `error`.
    static std::optional<RunnerOptions> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();

    // The clock start a headless run uses without --clock (2026-01-01 00:00 UTC).
    static constexpr int64_t kDefaultHeadlessClock = 1767225600;
    // The latest --clock: 9999-12-31 23:59:59 UTC.
    static constexpr int64_t kMaxClock = 253402300799;
    static constexpr int64_t kDefaultHeadlessFrames = 600;
};

// The resource folder: --assets, else "Resources" beside the executable, else the build tree's folder.
std::string defaultResourceFolder(const std::string& argv0);
