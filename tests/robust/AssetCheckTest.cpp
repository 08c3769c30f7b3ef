// Missing and broken assets, and a missing audio device, against the real fightgame:
// - a resource folder that lacks files the code names stops start-up with one message naming them, exit 1;
// - a picture, layout, skeleton, map or sound that is present but broken logs a line naming it, and the
//   game plays on (the script runs to its end, exit 0);
// - with SDL_AUDIODRIVER naming a driver that does not exist, the game plays on without sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/app/AssetCheck.h"
#include "game/fighters/HerosAnim.h"
#include "tests/robust/helpers/RunGame.h"

namespace fs = std::filesystem;
using robust::GameRun;

namespace {

// Runs the real game as a separate process on a damaged copy of the resources, or with an audio
// driver that does not exist, and judges it from outside. Each process test makes its own work
// folder, starts the game with its data, trace and output inside it, and then checks the exit code
// before reading the trace. The trace helpers pick log lines and screen names out of the JSON
// events. One test asks the list of required files directly, without starting the game.
const std::string kScripts = FIGHTGAME_SOURCE_DIR "/tests/robust/scripts/";

class WorkDir {
public:
    // The process id in the name keeps test processes that run side by side out of each other's
    // folders. The path ends in a slash, so callers append file names directly.
    explicit WorkDir(const std::string& name)
        : path(::testing::TempDir() + "robust-" + name + "-" + std::to_string(getpid()) + "/") {
        // A folder left by an earlier run with the same id is removed first, so no old trace or
        // output can be read as new. Removing a folder that does not exist is not an error.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~WorkDir() { fs::remove_all(path); }
    // A copy of the generated resource folder that the test may damage.
    std::string copyResources() const {
        // The returned path has no slash at its end, unlike path itself, so callers put one in
        // before a file name.
        const std::string res = path + "Resources";
        fs::copy(FIGHTGAME_RESOURCES_DIR, res, fs::copy_options::recursive);
        return res;
    }
    std::string path;
};

std::vector<nlohmann::json> readTrace(const std::string& file) {
    std::vector<nlohmann::json> events;
    // Each line has to be a whole JSON value. parse throws on anything else, which fails the test
    // that reads the trace.
    for (const std::string& line : robust::readLines(file)) events.push_back(nlohmann::json::parse(line));
    return events;
}

// value() gives the empty default when a key is absent, so events without a text are passed over
// and do not throw. The name may stand anywhere in the log text.
std::vector<std::string> logLinesNaming(const std::vector<nlohmann::json>& trace, const std::string& name) {
    std::vector<std::string> lines;
    for (const auto& e : trace)
        if (e.value("ev", "") == "log" && e.value("text", "").find(name) != std::string::npos)
            lines.push_back(e.value("text", ""));
    return lines;
}

std::vector<std::string> screens(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace)
        if (e.value("ev", "") == "screen") out.push_back(e.value("name", ""));
    return out;
}

}  // namespace

TEST(AssetCheck, TheGeneratedFolderHoldsEveryNamedFile) {
    const std::vector<std::string> missing = AssetCheck::missing(FIGHTGAME_RESOURCES_DIR);
    EXPECT_TRUE(missing.empty()) << "the build's resource folder lacks " << missing.size()
                                 << " files, first: " << (missing.empty() ? "" : missing.front());
    // An empty list of required files would make the check above pass without looking at anything,
    // so the list also has to have a plausible length.
    EXPECT_GT(AssetCheck::requiredPaths().size(), 100u) << "the list of named files looks too short";
}

TEST(AssetCheck, MissingFilesStopStartUpWithOneMessageNamingThem) {
    WorkDir work("missing");
    const std::string res = work.copyResources();
    const std::vector<std::string> removed = {"Music/5/ti.mp3", "vs.jpg", "SelectScene/selectScene.tmx",
                                              "PauseLayer/PauseLayer_1.ExportJson",
                                              HerosAnim::animationFile(7)};
    // remove returns false when there is nothing to remove, so a wrong path in the list stops the
    // test here. Otherwise the count of five below would be off for no clear reason.
    for (const std::string& file : removed) ASSERT_TRUE(fs::remove(res + "/" + file)) << file;

    const GameRun run = robust::runGame({"--headless", "--data", work.path + "data", "--assets", res,
                                         "--frames", "30", "--trace", work.path + "trace.jsonl"},
                                        {}, work.path + "out.txt");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    std::vector<std::string> messages;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("lacks") != std::string::npos) messages.push_back(line);
    ASSERT_EQ(messages.size(), 1u) << "expected one message about the missing files, output:\n" << run.output;
    // The space after the 5 matters: without it a message about 50 or more missing files would
    // match as well.
    EXPECT_NE(messages[0].find("lacks 5 "), std::string::npos) << messages[0];
    for (const std::string& file : removed)
        EXPECT_NE(messages[0].find(file), std::string::npos) << "the message does not name " << file;
    EXPECT_TRUE(screens(readTrace(work.path + "trace.jsonl")).empty()) << "no screen may come up";
}

// One broken file and the script that makes the game load it. kind also names the test and its
// work folder, so it has to be unique and made of letters, digits or underscores.
struct BrokenCase {
    const char* kind;
    std::string file;    // relative to the resource folder
    const char* script;  // in tests/robust/scripts/
    bool window;         // sounds are decoded only by the real audio device, so that case runs in the window
};

// GoogleTest finds this function by the parameter's type and uses it in failure output. Without it
// the struct would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.kind << " " << c.file;
}

class BrokenAsset : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenAsset, LogsALineNamingItAndTheGameGoesOn) {
    const BrokenCase& c = GetParam();
    WorkDir work(std::string("broken-") + c.kind);
    const std::string res = work.copyResources();
    {
        // The same text replaces the content whatever the kind, since it is not a complete
        // picture, JSON or XML file. The file still exists, so the start-up check for missing
        // files lets it through. The braces close the stream, so the damage is on disk before the
        // game starts.
        std::ofstream damage(res + "/" + c.file, std::ios::binary | std::ios::trunc);
        damage << "\x89PNG not really {\"format\": <map";
    }
    std::vector<std::string> args = {"--data",   work.path + "data",  "--assets", res,
                                     "--script", kScripts + c.script, "--trace",  work.path + "trace.jsonl"};
    // The SDL dummy drivers let the windowed case run without a display or sound hardware, while
    // the game still goes through its window and audio code.
    if (!c.window) args.insert(args.begin(), "--headless");
    const GameRun run = robust::runGame(args, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                                        work.path + "out.txt");
    ASSERT_EQ(run.exitCode, 0) << "the game did not play on past the broken " << c.kind << " " << c.file
                               << ":\n"
                               << run.output;
    const auto trace = readTrace(work.path + "trace.jsonl");
    // Only the file name is searched for, such as FightScene_1.ExportJson, so the check does not
    // depend on whether the log gives a relative or a full path.
    const std::string name = fs::path(c.file).filename().string();
    EXPECT_FALSE(logLinesNaming(trace, name).empty())
        << "no log line names the broken " << c.kind << " " << c.file;
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, BrokenAsset,
    ::testing::Values(BrokenCase{"picture", "vs.jpg", "visit_screens.txt", false},
                      BrokenCase{"layout", "FightScene/FightScene_1.ExportJson", "visit_screens.txt", false},
                      BrokenCase{"skeleton", HerosAnim::animationFile(5), "visit_screens.txt", false},
                      BrokenCase{"map", "SelectScene/selectScene.tmx", "select_and_wait.txt", false},
                      BrokenCase{"sound", "Music/bg.mp3", "menu_to_select.txt", true}),
    [](const auto& info) { return std::string(info.param.kind); });

TEST(NoAudioDevice, AnUnknownAudioDriverMeansASilentGame) {
    WorkDir work("no-audio");
    // There is no --headless here, because the audio device has to be opened for the unknown
    // driver to matter. No --assets is given either, so the game uses its default resources.
    const GameRun run = robust::runGame(
        {"--data", work.path + "data", "--script", kScripts + "menu_to_select.txt", "--trace",
         work.path + "trace.jsonl"},
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "no-such-driver"}}, work.path + "out.txt");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto trace = readTrace(work.path + "trace.jsonl");
    EXPECT_EQ(logLinesNaming(trace, "no audio device").size(), 1u)
        << "expected one line saying there is no sound";
    const std::vector<std::string> seen = screens(trace);
    // The whole list is compared, in order: the game has to go from the first screen to the select
    // screen and open no other.
    EXPECT_EQ(seen, (std::vector<std::string>{"HelloWorld", "SelectScene"})) << "the game did not play on";
}
