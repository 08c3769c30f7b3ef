// The controls file: defaults, remapping lines, and bad lines that are reported and leave the defaults.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "game/app/ControlsFile.h"

namespace {

using Action = ControlsFile::Action;
using eng::KeyCode;
using eng::PadButton;

// Checks how lines of text become key and controller-button bindings, for one player and for two
// players who share a keyboard. Most tests pass a few lines to parse under an invented file name,
// then compare the bindings with the expected lists and the problems with parts of the expected
// messages; the last two go through load with real paths. This helper reads the one-player keys,
// while the two-player sets are reached through versus. Lists are compared in order, so the order
// in which keys are bound matters too.
std::vector<KeyCode> keysOf(const ControlsFile::Bindings& b, Action a) {
    return b.keysOf(a);
}

TEST(ControlsFile, DefaultsAreArrowsWasdJklIAndThePad) {
    const auto b = ControlsFile::defaults();
    EXPECT_EQ(keysOf(b, Action::Left), (std::vector<KeyCode>{KeyCode::LEFT, KeyCode::A}));
    EXPECT_EQ(keysOf(b, Action::Up), (std::vector<KeyCode>{KeyCode::UP, KeyCode::W}));
    EXPECT_EQ(keysOf(b, Action::Ti), (std::vector<KeyCode>{KeyCode::J}));
    EXPECT_EQ(keysOf(b, Action::Qingji), (std::vector<KeyCode>{KeyCode::K}));
    EXPECT_EQ(keysOf(b, Action::Zhongji), (std::vector<KeyCode>{KeyCode::L}));
    EXPECT_EQ(keysOf(b, Action::Fangyu), (std::vector<KeyCode>{KeyCode::I}));
    EXPECT_EQ(keysOf(b, Action::Fight), (std::vector<KeyCode>{KeyCode::ENTER}));
    EXPECT_EQ(keysOf(b, Action::Pause), (std::vector<KeyCode>{KeyCode::P}));
    EXPECT_EQ(keysOf(b, Action::FullScreen), (std::vector<KeyCode>{KeyCode::F11}));
    EXPECT_EQ(b.padOf(Action::Pause), (std::vector<PadButton>{PadButton::Start}));
    EXPECT_EQ(b.padOf(Action::Right), (std::vector<PadButton>{PadButton::DpadRight}));
}

// A line replaces the whole key list of its action, and a key it names leaves the action that had
// it by default. Here "ti = K" takes K from qingji, and "qingji = j, space" then takes J, which ti
// has by default. Neither is a conflict, because only keys given by an earlier line are protected.
TEST(ControlsFile, LinesReplaceAnActionsKeysAndTakeThemFromOtherActions) {
    std::vector<std::string> problems;
    // The "Left" line also checks that case and outer spaces are ignored and that a key name may
    // be two words, as in "left shift".
    const auto b = ControlsFile::parse(
        "# swap kick and light attack, free the arrows\n"
        "ti = K\n"
        "qingji = j, space\n"
        "  Left  =  a , left shift \n"
        "pad fangyu = rightshoulder, y\n"
        "fullscreen = none\n",
        "controls.txt", problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(keysOf(b, Action::Ti), (std::vector<KeyCode>{KeyCode::K}));
    EXPECT_EQ(keysOf(b, Action::Qingji), (std::vector<KeyCode>{KeyCode::J, KeyCode::SPACE}));
    EXPECT_EQ(keysOf(b, Action::Left), (std::vector<KeyCode>{KeyCode::A, KeyCode::LEFT_SHIFT}))
        << "the left arrow is no longer a default once the line names the keys";
    // "none" is a valid way to leave an action without a key, so it gives an empty list and no
    // problem.
    EXPECT_TRUE(keysOf(b, Action::FullScreen).empty());
    EXPECT_EQ(b.padOf(Action::Fangyu), (std::vector<PadButton>{PadButton::RightShoulder, PadButton::Y}));
    EXPECT_EQ(keysOf(b, Action::Right), (std::vector<KeyCode>{KeyCode::RIGHT, KeyCode::D})) << "untouched";
}

TEST(ControlsFile, BadLinesAreReportedWithTheirLineAndIgnored) {
    struct Case {
        const char* line;
        const char* problem;
    } cases[] = {
        {"jump = space", "unknown action 'jump'"},     {"ti j", "expected ACTION = KEY"},
        {"ti = nosuchkey", "unknown key 'nosuchkey'"}, {"ti = j,", "an empty key name"},
        {"up = escape", "escape is the back key"},     {"pad ti = z", "unknown controller button 'z'"},
        {"pad jump = a", "unknown action 'jump'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const auto b = ControlsFile::parse(std::string("\n") + c.line + "\n", "c.txt", problems);
        // ASSERT leaves the test here, so problems[0] below is never read from an empty vector.
        ASSERT_EQ(problems.size(), 1u) << "'" << c.line << "' should give one problem";
        EXPECT_NE(problems[0].find(std::string("c.txt:2: ") + c.problem), std::string::npos)
            << "for '" << c.line << "' got: " << problems[0];
        EXPECT_NE(problems[0].find(c.line), std::string::npos) << "the message should quote the line";
        // The bindings are compared action by action, for keys and buttons alike, so a bad line
        // that changed some other action would show up too.
        for (size_t a = 0; a < ControlsFile::kActionCount; ++a) {
            EXPECT_EQ(b.keys[a], ControlsFile::defaults().keys[a])
                << "defaults must stay after '" << c.line << "'";
            EXPECT_EQ(b.pad[a], ControlsFile::defaults().pad[a])
                << "defaults must stay after '" << c.line << "'";
        }
    }
}

TEST(ControlsFile, AKeyGivenByAnEarlierLineCannotBeTakenAgain) {
    std::vector<std::string> problems;
    const auto b = ControlsFile::parse("ti = space\nqingji = space\nti = x\n", "c.txt", problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("c.txt:2: key 'space' is already given to 'ti'"), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("c.txt:3: the keys of 'ti' were already given"), std::string::npos)
        << problems[1];
    EXPECT_EQ(keysOf(b, Action::Ti), (std::vector<KeyCode>{KeyCode::SPACE}));
    EXPECT_EQ(keysOf(b, Action::Qingji), (std::vector<KeyCode>{KeyCode::K}));
}

TEST(ControlsFile, TwoPlayersSplitTheKeyboardAndHaveAControllerEach) {
    const auto b = ControlsFile::defaults();
    const ControlsFile::Set& one = b.versus[0];
    const ControlsFile::Set& two = b.versus[1];
    // The keys each player should have for an action. An empty list for player 2 means that only
    // player 1 can trigger it from the keyboard, as with Fight, Pause and Back.
    struct Want {
        Action action;
        std::vector<KeyCode> player1, player2;
    } wants[] = {
        {Action::Up, {KeyCode::W}, {KeyCode::UP}},
        {Action::Left, {KeyCode::A}, {KeyCode::LEFT}},
        {Action::Down, {KeyCode::S}, {KeyCode::DOWN}},
        {Action::Right, {KeyCode::D}, {KeyCode::RIGHT}},
        {Action::Ti, {KeyCode::F}, {KeyCode::KEYPAD_1}},
        {Action::Qingji, {KeyCode::G}, {KeyCode::KEYPAD_2}},
        {Action::Zhongji, {KeyCode::H}, {KeyCode::KEYPAD_3}},
        {Action::Fangyu, {KeyCode::T}, {KeyCode::KEYPAD_0}},
        {Action::Fight, {KeyCode::ENTER}, {}},
        {Action::Pause, {KeyCode::P}, {}},
        {Action::Back, {KeyCode::BACK}, {}},
    };
    for (const Want& w : wants) {
        const char* name = ControlsFile::actionName(w.action);
        EXPECT_EQ(one.keysOf(w.action), w.player1) << "player 1's " << name;
        EXPECT_EQ(two.keysOf(w.action), w.player2) << "player 2's " << name;
        // Buttons, unlike keys, can be the same for both players, because each holds a separate
        // controller. Player 1's matches the one-player set for the actions listed, and player 2's
        // matches it only where isPlayer2Action allows the action.
        EXPECT_EQ(one.padOf(w.action), b.padOf(w.action)) << "player 1's controller plays as one player's";
        EXPECT_EQ(two.padOf(w.action),
                  ControlsFile::isPlayer2Action(w.action) ? b.padOf(w.action) : std::vector<PadButton>{})
            << "player 2's controller: " << name;
    }
}

TEST(ControlsFile, PlayerLinesRemapOnePlayerOfTwoAndNothingElse) {
    std::vector<std::string> problems;
    // One-player lines and "p1" or "p2" lines fill separate sets, so "ti = space" and "p1 ti = j"
    // do not clash. Keys are exclusive between the two players, though, because they share one
    // keyboard.
    const auto b = ControlsFile::parse(
        "ti = space\n"           // one player: the two players keep F and keypad 1
        "p1 ti = j\n"            // player 1 of two
        "P2 qingji = keypad5\n"  // player 2, names not case-sensitive, the keypad in one word
        "p2 pad fangyu = rightshoulder\n"
        "p2 up = w\n"  // player 1's W goes to player 2: the keyboard is one
        "p2 pause = p\n"
        "p1 ti = k\n"
        "p1 zhongji = j\n",
        "c.txt", problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("c.txt:6: player 2 has only up down left right ti qingji zhongji fangyu"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("c.txt:7: the keys of 'ti' of player 1 were already given"), std::string::npos)
        << problems[1];
    EXPECT_NE(problems[2].find("c.txt:8: key 'j' is already given to 'ti' of player 1"), std::string::npos)
        << problems[2];
    EXPECT_EQ(keysOf(b, Action::Ti), (std::vector<KeyCode>{KeyCode::SPACE}));
    // W stays bound to Up here although "p2 up = w" moved it between the two players' sets.
    EXPECT_EQ(keysOf(b, Action::Up), (std::vector<KeyCode>{KeyCode::UP, KeyCode::W}))
        << "one player untouched";
    EXPECT_EQ(b.versus[0].keysOf(Action::Ti), (std::vector<KeyCode>{KeyCode::J}));
    // Player 2's kick is still the default, as neither the one-player line nor player 1's line
    // reaches this set.
    EXPECT_EQ(b.versus[1].keysOf(Action::Ti), (std::vector<KeyCode>{KeyCode::KEYPAD_1}));
    EXPECT_EQ(b.versus[1].keysOf(Action::Qingji), (std::vector<KeyCode>{KeyCode::KEYPAD_5}));
    EXPECT_EQ(b.versus[1].padOf(Action::Fangyu), (std::vector<PadButton>{PadButton::RightShoulder}));
    EXPECT_EQ(b.versus[0].padOf(Action::Fangyu), (std::vector<PadButton>{PadButton::Y}))
        << "the controllers are apart: player 1's keeps its button";
    EXPECT_EQ(b.versus[1].keysOf(Action::Up), (std::vector<KeyCode>{KeyCode::W}));
    EXPECT_TRUE(b.versus[0].keysOf(Action::Up).empty()) << "W is player 2's now";
    // The refused "p2 pause = p" must not take P away from player 1 on its way to being rejected.
    EXPECT_EQ(b.versus[0].keysOf(Action::Pause), (std::vector<KeyCode>{KeyCode::P}));
}

TEST(ControlsFile, MissingFileIsTheDefaultsAndNoProblem) {
    std::vector<std::string> problems;
    const auto b = ControlsFile::load("/nonexistent/controls.txt", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(keysOf(b, Action::Ti), (std::vector<KeyCode>{KeyCode::J}));

    const auto dir = std::filesystem::temp_directory_path() / "controls-file-test";
    std::filesystem::create_directories(dir);
    // With CRLF endings the carriage return has to be dropped before the key name is looked up, or
    // "space" would not match. "bogus" has no equals sign and accounts for the one problem
    // expected below.
    std::ofstream(dir / "controls.txt") << "ti = space\r\nbogus\r\n";
    const auto loaded = ControlsFile::load((dir / "controls.txt").string(), problems);
    EXPECT_EQ(keysOf(loaded, Action::Ti), (std::vector<KeyCode>{KeyCode::SPACE})) << "CRLF lines are read";
    EXPECT_EQ(problems.size(), 1u);
    std::filesystem::remove_all(dir);
}

// A file starting with a UTF-8 byte-order mark keeps its first line; a FIFO, a folder or a device in place
// of the file is reported and gives the defaults at once (the game would wait for ever on a FIFO).
TEST(ControlsFile, AByteOrderMarkIsSkippedAndOnlyARegularFileIsRead) {
    // The process id keeps test runs going on at the same time out of each other's folder, and
    // clearing it first removes anything left by an earlier run that had the same id.
    const auto dir =
        std::filesystem::temp_directory_path() / ("controls-file-odd-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "controls.txt").string();
    // Binary mode writes the bytes exactly as given. The escape \xBF ends at the "t" because that
    // is not a hex digit; a first letter from a to f would be read as part of the escape.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFti = space\nqingji = x\n";
    std::vector<std::string> problems;
    const auto bom = ControlsFile::load(path, problems);
    EXPECT_EQ(keysOf(bom, Action::Ti), (std::vector<KeyCode>{KeyCode::SPACE})) << "the first line was lost";
    EXPECT_EQ(keysOf(bom, Action::Qingji), (std::vector<KeyCode>{KeyCode::X}));
    EXPECT_TRUE(problems.empty()) << problems.front();

    // make is a function so that each odd file is created just before it is loaded: the FIFO and
    // the folder use the same path and cannot exist together. It returns the path to load.
    struct Case {
        const char* what;
        std::function<std::string()> make;
    };
    const Case cases[] = {
        {"a FIFO",
         [&] {
             // The regular file from the byte-order mark check still stands here, and mkfifo fails
             // on a path that exists.
             std::filesystem::remove(path);
             EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
             return path;
         }},
        {"a folder",
         [&] {
             // The clean-up at the end of the previous round has already removed the FIFO; remove
             // on a missing path just returns false, so the case also works by itself.
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
             return path;
         }},
        {"a device", [] { return std::string("/dev/null"); }},
    };
    for (const Case& c : cases) {
        const std::string file = c.make();
        // Emptied each round, so the count of one below belongs to this case alone.
        problems.clear();
        alarm(10);  // a reader blocked on the FIFO ends the test here instead of hanging it
        const auto b = ControlsFile::load(file, problems);
        // Cancels the timer. Left running, its signal would end the whole test program during some
        // later test.
        alarm(0);
        EXPECT_EQ(keysOf(b, Action::Ti), (std::vector<KeyCode>{KeyCode::J})) << c.what;
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_NE(problems[0].find("not a regular file"), std::string::npos) << c.what << ": " << problems[0];
        // Removes path and not file, because in the device case file is /dev/null, which must not
        // be deleted. remove_all does nothing when path is already gone.
        std::filesystem::remove_all(path);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
