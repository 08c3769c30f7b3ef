// The runner's keyboard and controller commands: what scripts may write, and what stops a run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/app/Script.h"

namespace {

using Kind = ScriptCommand::Kind;

// One parse of six lines has to give six commands in line order. The word after the button picks
// the kind: none gives Pad, down gives PadDown and up gives PadUp.
TEST(ScriptCommands, KeyAndControllerCommandsParse) {
    std::string error;
    auto commands = Script::parse(
        "keydown d\nkeyup d\npad start\npad dpleft down\npad dpleft up\nstick -1 0.5\n", "s.txt", error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 6u);
    EXPECT_EQ((*commands)[0].kind, Kind::KeyDown);
    EXPECT_EQ((*commands)[0].key, eng::KeyCode::D);
    EXPECT_EQ((*commands)[1].kind, Kind::KeyUp);
    EXPECT_EQ((*commands)[2].kind, Kind::Pad);
    EXPECT_EQ((*commands)[2].pad, eng::PadButton::Start);
    EXPECT_EQ((*commands)[3].kind, Kind::PadDown);
    EXPECT_EQ((*commands)[3].pad, eng::PadButton::DpadLeft);
    EXPECT_EQ((*commands)[4].kind, Kind::PadUp);
    EXPECT_EQ((*commands)[5].kind, Kind::Stick);
    EXPECT_FLOAT_EQ((*commands)[5].x, -1);
    EXPECT_FLOAT_EQ((*commands)[5].y, 0.5f);
    // The word is kept whole in name, with its dots and colon.
    commands = Script::parse("text 127.0.0.1:7777\n", "s.txt", error);
    ASSERT_TRUE(commands) << error;
    EXPECT_EQ((*commands)[0].kind, Kind::Text);
    EXPECT_EQ((*commands)[0].name, "127.0.0.1:7777");
}

// Each bad line follows a good one, so its error must carry the prefix s.txt:2: with lines counted
// from 1. The match is a substring search, which leaves the parser free to add words around the
// problem.
TEST(ScriptCommands, MalformedLinesNameTheProblem) {
    struct Case {
        const char* line;
        const char* problem;
    } cases[] = {
        {"keydown", "keydown wants one key name"},
        {"keyup nosuchkey", "unknown key 'nosuchkey'"},
        {"pad z", "unknown controller button 'z'"},
        {"pad a sideways", "pad wants a controller button and an optional down or up"},
        {"pad", "pad wants a controller button"},
        {"stick 1.5 0", "stick wants X Y from -1 to 1"},
        {"stick 0", "stick wants X Y from -1 to 1"},
        {"text", "text wants one word to type (no spaces)"},
        {"text two words", "text wants one word to type (no spaces)"},
        {"p2 text abc", "p2 goes before tap, press, release, key, keydown, keyup, pad or stick"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by an earlier case cannot satisfy the
        // search for this one.
        std::string error;
        EXPECT_FALSE(Script::parse(std::string("frames 1\n") + c.line + "\n", "s.txt", error)) << c.line;
        EXPECT_NE(error.find(std::string("s.txt:2: ") + c.problem), std::string::npos)
            << "for '" << c.line << "' got: " << error;
    }
}

// Players are counted from 0, so the p2 prefix gives player 1. The last line repeats the first
// without the prefix and must come out as player 0, which shows that p2 holds for its own line
// alone.
TEST(ScriptCommands, Player2LinesAreInputCommandsOfPlayer2) {
    std::string error;
    auto commands = Script::parse(
        "p2 keydown left\np2 press zhongji 1\np2 release 1\np2 tap right_up\np2 pad x down\np2 stick 1 0\n"
        "keydown left\n",
        "s.txt", error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 7u);
    const Kind kinds[] = {Kind::KeyDown, Kind::Press, Kind::Release, Kind::Tap,
                          Kind::PadDown, Kind::Stick, Kind::KeyDown};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ((*commands)[i].kind, kinds[i]) << (*commands)[i].text;
        EXPECT_EQ((*commands)[i].player, i < 6 ? 1 : 0) << (*commands)[i].text;
    }
    EXPECT_EQ((*commands)[1].finger, 1) << "press keeps its finger number";
    EXPECT_EQ((*commands)[1].name, "zhongji");

    // Three kinds of mistake are told apart: a command that p2 cannot precede, a raw touch such as
    // down 10 10, and an allowed command with a bad argument. p2 tap start is of the last kind,
    // because player 2's taps and presses are limited to pad zones.
    struct Case {
        const char* line;
        const char* problem;
    } cases[] = {
        {"p2", "p2 goes before tap, press, release, key, keydown, keyup, pad or stick"},
        {"p2 frames 3", "p2 goes before tap, press, release, key, keydown, keyup, pad or stick"},
        {"p2 dump", "p2 goes before"},
        {"p2 p2 key a", "p2 goes before"},
        {"p2 down 10 10", "player 2 has no touch screen"},
        {"p2 tap start", "p2 tap wants a pad zone"},
        {"p2 press pause", "p2 press wants a pad zone"},
        {"p2 keydown nosuchkey", "unknown key 'nosuchkey'"},
        {"p2 press ti 12", "the finger must be a number from 0 to 9"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Script::parse(std::string("frames 1\n") + c.line + "\n", "s.txt", error)) << c.line;
        EXPECT_NE(error.find(std::string("s.txt:2: ") + c.problem), std::string::npos)
            << "for '" << c.line << "' got: " << error;
    }
}

// These lines are well formed, so the mistake shows only when the game runs them; the test
// therefore starts the executable and reads its exit code. Besides releasing what is up, the cases
// press a key or button that is already down, which must end the same way.
TEST(ScriptCommands, ReleasingAKeyOrButtonThatIsNotDownStopsTheRunWithTwo) {
    const auto dir = std::filesystem::temp_directory_path() / "desktop-script-commands";
    std::filesystem::create_directories(dir);
    for (const char* script :
         {"keyup d\n", "keydown d\nkeydown d\n", "pad x up\n", "pad x down\npad x down\n"}) {
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before the game starts and reads it.
        std::ofstream(dir / "s.txt", std::ios::trunc) << script;
        const std::string command = std::string(FIGHTGAME_EXE) + " --headless --data " +
                                    (dir / "data").string() + " --script " + (dir / "s.txt").string() +
                                    " >/dev/null 2>&1";
        // std::system returns a wait status, not the exit code, so it has to be unpacked. Anything
        // but a normal exit becomes -1, which fails the comparison with 2.
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << "script: " << script;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
