// The real fightgame against folders and outputs that fail: a settings file that cannot be read, a data
// folder another game holds, and writes that fail (a full disk or standard output, stood in for by
// /dev/full). Progress is never written over, failures never report success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct GameResult {
    int exitCode = -1;  // -1: killed by a signal
    std::string err;
    std::vector<nlohmann::json> trace;
};

// Runs fightgame with `args`; standard output goes to `out` (a file or /dev/full).
GameResult runGame(const fs::path& work, std::vector<std::string> args,
                   const std::string& out = "/dev/null") {
    const std::string errPath = (work / "stderr.txt").string();
    args.insert(args.begin(), FIGHTGAME_EXE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    GameResult run;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.err = testsupport::readFile(errPath);
    const fs::path trace = work / "trace.jsonl";
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        run.trace.push_back(nlohmann::json::parse(line, nullptr, false));
    return run;
}

std::string script(const fs::path& work, const std::string& text) {
    const fs::path path = work / "script.txt";
    testsupport::writeFile(path, text);
    return path.string();
}

// Main menu, the select screen, then training, whose first visit saves the progress.
const char* const kToTraining =
    "frames 30\nscreenshot {shot}\nframes 3\ntap start\nframes 70\ntap play\nframes 70\n";

std::string withShot(const fs::path& work) {
    std::string text = kToTraining;
    text.replace(text.find("{shot}"), 6, (work / "menu.png").string());
    return text;
}

std::vector<nlohmann::json> events(const GameResult& run, const std::string& ev,
                                   const std::string& textPart = "") {
    std::vector<nlohmann::json> out;
    for (const auto& e : run.trace)
        if (e.is_object() && e.value("ev", "") == ev &&
            (textPart.empty() || e.value("text", "").find(textPart) != std::string::npos))
            out.push_back(e);
    return out;
}

// Pixels of the bottom strip of the menu where the banner shows, that differ between two screenshots.
int bannerStripDifference(const std::string& a, const std::string& b) {
    const auto first = eng::Image::load(a), second = eng::Image::load(b);
    if (!first || !second) return -1;
    int differ = 0;
    for (int y = 480 - 70; y < 480; ++y)
        for (int x = 140; x < 660; ++x) differ += !(first->pixel(x, y) == second->pixel(x, y));
    return differ;
}

class BadOutputs : public ::testing::Test {
protected:
    testsupport::TempDir tmp_{"bad-outputs"};
    fs::path work_ = tmp_.path();
    fs::path data_ = work_ / "data";
    std::vector<std::string> base() const {
        return {"--headless", "--data", data_.string(), "--trace", (work_ / "trace.jsonl").string()};
    }
    // A normal run's main-menu screenshot, for comparison.
    std::string normalMenu() {
        const fs::path dir = work_ / "normal";
        fs::create_directories(dir);
        std::string text = kToTraining;
        text.replace(text.find("{shot}"), 6, (dir / "menu.png").string());
        std::vector<std::string> args = {"--headless", "--data", (dir / "data").string(), "--script",
                                         script(dir, text)};
        const GameResult run = runGame(dir, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return (dir / "menu.png").string();
    }
};

// settings.txt that cannot be read (a folder in its place: permission bits do not stop root) and a data
// folder held by another game: one log line, a banner on the main menu, nothing saved, and the trace
// says "progress not saved" where the save event would be.
TEST_F(BadOutputs, ProgressThatCannotBeSavedIsSaidOnceAndNothingIsWritten) {
    const std::string normal = normalMenu();
    struct Case {
        const char* what;
        const char* reason;  // in the one log line
    };
    for (const Case& c : {Case{"a folder in place of settings.txt", "cannot be read"},
                          Case{"another game holding the data folder", "another game is using"}}) {
        fs::remove_all(data_);
        fs::create_directories(data_);
        const std::string good = "fightgame-settings 1\nint ChallengeLevel 3\nend 00000000\n";
        int lock = -1;
        if (std::string(c.what).find("folder in place") != std::string::npos) {
            fs::create_directory(data_ / "settings.txt");
        } else {
            testsupport::writeFile(data_ / "settings.txt", good);
            lock = open((data_ / "fightgame.lock").c_str(), O_RDWR | O_CREAT, 0644);
            ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
        }
        std::vector<std::string> args = base();
        args.insert(args.end(), {"--script", script(work_, withShot(work_))});
        const GameResult run = runGame(work_, args);
        if (lock >= 0) close(lock);
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.err;
        const auto notSaving = events(run, "log", "progress is not being saved");
        ASSERT_EQ(notSaving.size(), 1u) << c.what << ": expected one line saying so";
        EXPECT_NE(notSaving[0]["text"].get<std::string>().find(c.reason), std::string::npos) << notSaving[0];
        EXPECT_TRUE(events(run, "save").empty()) << c.what << ": a save event claims a save";
        const auto notSaved = events(run, "log", "progress not saved");
        ASSERT_EQ(notSaved.size(), 1u) << c.what << ": the training visit's save should say it was not saved";
        const auto training = events(run, "screen");
        EXPECT_EQ(notSaved[0]["frame"], training.back()["frame"])
            << c.what << ": in the frame of the training screen, after it";
        EXPECT_GT(bannerStripDifference(normal, (work_ / "menu.png").string()), 2000)
            << c.what << ": no banner at the bottom of the main menu";
        if (fs::is_directory(data_ / "settings.txt")) {
            EXPECT_FALSE(fs::exists(data_ / "settings.txt.bad")) << c.what << ": set aside";
        } else {
            EXPECT_EQ(testsupport::readFile(data_ / "settings.txt"), good)
                << c.what << ": the file was written";
        }
    }
}

// A write that fails is an error (exit 1 and a message), never a success with an empty file.
TEST_F(BadOutputs, FailedWritesExitOneWithAMessage) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* out;
        const char* message;
    };
    const std::string shot = script(work_, "frames 3\nscreenshot /dev/full\nframes 3\n");
    const Case cases[] = {
        {"--trace /dev/full",
         {"--headless", "--data", data_.string(), "--frames", "30", "--trace", "/dev/full"},
         "/dev/null",
         "cannot write the trace '/dev/full'"},
        {"--trace - to a full standard output",
         {"--headless", "--data", data_.string(), "--frames", "30", "--trace", "-"},
         "/dev/full",
         "cannot write the trace '-'"},
        {"a screenshot to a full disk",
         {"--headless", "--data", data_.string(), "--script", shot},
         "/dev/null",
         "cannot write the screenshot '/dev/full'"},
        {"the demo summary to a full standard output",
         {"--headless", "--demo", "--data", data_.string(), "--frames", "30"},
         "/dev/full",
         "cannot write the demo summary"},
    };
    for (const Case& c : cases) {
        const GameResult run = runGame(work_, c.args, c.out);
        EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": stderr was\n" << run.err;
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << c.what << ": " << run.err;
    }
}

}  // namespace
