// The controls-layout file: round trip, bad lines, unreadable files, atomic saves and the layout in use.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings/Settings.h"
#include "game/fight/ControlsLayout.h"

namespace {

namespace fs = std::filesystem;

// Exercises the text form of the controls layout in both directions: a layout written as text or
// saved to disk must read back equal, and text that cannot be used must leave the defaults or the
// earlier values in place. Each test works in its own scratch folder, which SetUp empties first
// and TearDown deletes. The tests that check problem messages count the entries before looking
// into them, since the messages are read by index. The last two go through the process-wide
// Settings instance, so they change its folder again before they end.
class ControlsLayoutFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two runs of the test program apart, and the test name keeps the
        // tests of one run apart, so they can run side by side.
        dir = fs::temp_directory_path() / ("controls-layout-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A file that cannot be opened gives an empty string, so a check against "" passes for a
    // missing file as well as for an empty one.
    std::string read(const fs::path& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line runs.
    void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    fs::path dir;
};

// Differs from the defaults in opacity, motion and three places. The values sit on the limits the
// parser accepts: centres on the corners (0, 480) and (800, 0), sizes 70 and 140. The places not
// set here stay empty, so a round trip also covers a mix of set and unset parts.
ControlsLayout everythingChanged() {
    ControlsLayout layout;
    layout.places[ControlsLayout::Pad] = ControlsLayout::Place{400, 300, 140};
    layout.places[ControlsLayout::Ti] = ControlsLayout::Place{0, 480, 70};
    layout.places[ControlsLayout::Fangyu] = ControlsLayout::Place{800, 0, 100};
    layout.idleOpacity = 60;
    layout.reduceMotion = true;
    return layout;
}

TEST_F(ControlsLayoutFile, SavedLayoutsReadBackExactly) {
    for (const ControlsLayout& layout : {ControlsLayout(), everythingChanged()}) {
        std::vector<std::string> problems;
        EXPECT_EQ(ControlsLayout::parse(layout.text(), "x", problems), layout) << layout.text();
        // Both rounds use the same path, so the second save has to replace the file the first one
        // left.
        const fs::path path = dir / ControlsLayout::kFileName;
        std::string error;
        ASSERT_TRUE(layout.save(path.string(), error)) << error;
        EXPECT_EQ(ControlsLayout::load(path.string(), problems), layout) << read(path);
        // Covers parse and load together, as both were given the same vector. The message after <<
        // is evaluated only on failure, so front() is not called on an empty vector.
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_FALSE(fs::exists(path.string() + ".tmp")) << "the temporary file must be renamed away";
    }
    EXPECT_EQ(ControlsLayout().idleOpacity, 45) << "the default is see-through";
    // 45 percent of 255 is 114.75, so the alpha is rounded to the nearest whole number and not cut
    // down to 114.
    EXPECT_EQ(ControlsLayout().idleAlpha(), 115);
}

TEST_F(ControlsLayoutFile, BadLinesAreReportedAndIgnoredWhileTheRestHolds) {
    struct Case {
        const char* line;
        const char* problem;
    };
    // The numeric limits are tried one step outside, such as 801, 69, 141, 19 and 101. The last
    // three lines are well formed and fail only because the good text before them has already set
    // the same name; "Reduce  Motion" shows that case and repeated spaces do not make it a new
    // name.
    const Case cases[] = {
        {"pad 100 100 100", "expected PART = X Y SIZE"},
        {"stick = 100 100 100", "unknown name 'stick'"},
        {"ti = 100 100", "expected three whole numbers"},
        {"ti = 100 100 100 100", "expected three whole numbers"},
        {"ti = 10.5 100 100", "expected three whole numbers"},
        {"ti = a b c", "expected three whole numbers"},
        {"ti = 99999999999 1 100", "expected three whole numbers"},
        {"ti = 801 100 100", "the centre must lie on the 800 x 480 screen"},
        {"ti = 100 -1 100", "the centre must lie on the 800 x 480 screen"},
        {"ti = 100 100 69", "the size is from 70 to 140"},
        {"ti = 100 100 141", "the size is from 70 to 140"},
        {"opacity = 19", "the opacity is one whole percent from 20 to 100"},
        {"opacity = 101", "the opacity is one whole percent from 20 to 100"},
        {"opacity =", "the opacity is one whole percent"},
        {"reduce motion = maybe", "reduce motion is on or off"},
        {"pad = 10 10 100", "'pad' was already given on an earlier line"},
        {"opacity = 90", "'opacity' was already given"},
        {"Reduce  Motion = off", "'reduce motion' was already given"},
    };
    const std::string good = "# a comment\n\npad = 300 200 120\r\nOPACITY = 70\nreduce motion = ON\n";
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const ControlsLayout layout = ControlsLayout::parse(good + c.line + "\n", "layout.txt", problems);
        ASSERT_EQ(problems.size(), 1u) << "'" << c.line << "' should be one bad line";
        const std::string expected = std::string("layout.txt:6: ") + c.problem;
        // rfind with position 0 can match only at the start, so this is a prefix test: the message
        // must begin with the file name, line number and reason.
        EXPECT_EQ(problems[0].rfind(expected, 0), 0u)
            << "expected '" << expected << "...', got " << problems[0];
        EXPECT_NE(problems[0].find(std::string(c.line) + " (line ignored)"), std::string::npos)
            << problems[0];
        // The first value given wins: after "pad = 10 10 100" the pad is still at 300, 200 with
        // size 120. The extra parentheses keep the macro from splitting its arguments at the
        // commas inside the braces.
        EXPECT_EQ(layout.places[ControlsLayout::Pad], (ControlsLayout::Place{300, 200, 120})) << c.line;
        // A bad "ti" line must leave the place unset, not half filled with the numbers that could
        // be read.
        EXPECT_FALSE(layout.places[ControlsLayout::Ti].has_value()) << c.line;
        EXPECT_EQ(layout.idleOpacity, 70) << c.line;
        EXPECT_TRUE(layout.reduceMotion) << c.line;
    }
}

TEST_F(ControlsLayoutFile, MissingUnreadableAndOversizedFilesGiveTheDefaults) {
    std::vector<std::string> problems;
    EXPECT_EQ(ControlsLayout::load((dir / "none.txt").string(), problems), ControlsLayout());
    EXPECT_TRUE(problems.empty()) << "a missing file is the normal case";

    fs::create_directories(dir / "folder.txt");
    EXPECT_EQ(ControlsLayout::load((dir / "folder.txt").string(), problems), ControlsLayout());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("cannot be read"), std::string::npos) << problems[0];

    problems.clear();
    // 13 bytes of valid setting and 71680 of filler, above the limit of 65536. The valid first
    // line must not count either: the result is the default opacity of 45, not 90, so the file is
    // refused whole.
    write(dir / "big.txt", "opacity = 90\n" + std::string(70 * 1024, '#'));
    EXPECT_EQ(ControlsLayout::load((dir / "big.txt").string(), problems), ControlsLayout());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("larger than 64 KB"), std::string::npos) << problems[0];
}

TEST_F(ControlsLayoutFile, AFailedSaveSaysWhyAndLeavesTheOldFile) {
    const fs::path path = dir / ControlsLayout::kFileName;
    write(path, "opacity = 30\n");
    // The temporary file cannot be made where a folder of that name stands.
    fs::create_directories(path.string() + ".tmp");
    std::string error;
    EXPECT_FALSE(everythingChanged().save(path.string(), error));
    EXPECT_NE(error.find("create"), std::string::npos) << error;
    // The old text must survive byte for byte, which holds only if the save does not touch the
    // real file before the temporary one is complete.
    EXPECT_EQ(read(path), "opacity = 30\n");
}

TEST_F(ControlsLayoutFile, TheLayoutInUseIsTheSettingsFoldersAndStoreWritesIt) {
    eng::Settings& settings = eng::Settings::instance();
    const fs::path first = dir / "first", second = dir / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    write(first / ControlsLayout::kFileName, "opacity = 80\n");
    settings.setFolder(first.string());
    EXPECT_EQ(ControlsLayout::current().idleOpacity, 80);

    settings.setFolder(second.string());
    // The 80 read from the first folder must not carry over once the folder changes.
    EXPECT_EQ(ControlsLayout::current(), ControlsLayout()) << "another folder, its own (missing) file";
    ControlsLayout::store(everythingChanged());
    EXPECT_EQ(ControlsLayout::current(), everythingChanged());
    // current() alone could answer from memory, so the file is loaded separately to show that
    // store wrote it.
    std::vector<std::string> problems;
    EXPECT_EQ(ControlsLayout::load((second / ControlsLayout::kFileName).string(), problems),
              everythingChanged());
    EXPECT_EQ(read(second / "settings.txt"), "") << "settings.txt is not touched";
    // The Settings instance outlives this test, so it must not keep pointing into the folder
    // TearDown is about to delete. The checks above do not return early, so this line is reached
    // even when one fails.
    settings.setFolder("");
}

// A second game on the same data folder saves nothing, its layout included: the first game's file stays.
TEST_F(ControlsLayoutFile, ASecondGameOnTheFolderKeepsItsLayoutInMemoryOnly) {
    eng::Settings& settings = eng::Settings::instance();
    write(dir / ControlsLayout::kFileName, "opacity = 80\n");
    settings.setFolder(dir.string());
    settings.playWithoutSaving("another game is using the data folder");
    // The file says 80, the stored layout 60 and the default is 45, so the two checks below can
    // tell memory, disk and a fallback apart.
    ControlsLayout::store(everythingChanged());
    EXPECT_EQ(ControlsLayout::current(), everythingChanged()) << "the layout plays on in memory";
    EXPECT_EQ(read(dir / ControlsLayout::kFileName), "opacity = 80\n")
        << "the other game's file is untouched";
    settings.setFolder("");
}

}  // namespace
