// Runs the asset tool as a program: command-line errors, and that a second run (with a different number of
// threads) writes exactly the bytes the build wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The output holds stdout and stderr together. An exit code of -1 means the shell could not be
// started or the command did not exit normally, so it never equals a code expected below.
struct RunResult {
    int exitCode;
    std::string output;
};

// The arguments are pasted unquoted into a shell command, so a path with a space would split into
// two. The 2>&1 sends error messages into the same pipe, where the tests search for them.
RunResult runAssetgen(const std::string& args) {
    const std::string command = std::string(ASSETGEN_PATH) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot start " + command};
    std::string out;
    char buf[4096];
    // Reads until end of file before pclose, so the tool cannot stall on a full pipe or lose its
    // tail. Appending by count keeps NUL bytes.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AssetgenRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; the removal clears what
        // an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("assetgen-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(AssetgenRun, RejectsBadCommandLinesWithAClearMessage) {
    struct Case {
        std::string args;
        int exitCode;
        std::string message;
    };
    const std::string out = "--out " + dir_.string();
    // Only the first, second and last cases leave out a complete --out, so the middle ones reach
    // the check they are meant for. The message is matched as a substring of the combined output.
    const Case cases[] = {
        {"", 2, "--out DIR is required"},
        {"--out", 2, "needs a value"},
        {out + " --only nosuchgroup", 2, "unknown group 'nosuchgroup'"},
        {out + " --bogus 1", 2, "unknown option --bogus"},
        {out + " --jobs 0", 2, "--jobs needs a number"},
        {"--help", 0, "sounds"},
    };
    for (const auto& c : cases) {
        const RunResult r = runAssetgen(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << "assetgen " << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos)
            << "assetgen " << c.args << ": expected '" << c.message << "' in:\n"
            << r.output;
    }
}

TEST_F(AssetgenRun, SoundsAreTheSameBytesOnEveryRunAndAnyThreadCount) {
    const fs::path wav = dir_ / "listen.wav";
    const RunResult r =
        runAssetgen("--out " + (dir_ / "res").string() + " --only sounds --jobs 2 --listen " + wav.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir_ / "res"))
        if (e.is_regular_file() && e.path().extension() == ".mp3")
            files.push_back(fs::relative(e.path(), dir_ / "res"));
    // Without this minimum an empty output folder would pass, since the loop below would compare
    // nothing.
    EXPECT_GE(files.size(), 75u) << "the sounds group wrote only " << files.size() << " MP3 files";
    // A build copy that cannot be opened reads as empty and so differs from any sound with
    // content. EXPECT_TRUE on the comparison keeps a failure from printing the binary contents.
    for (const auto& f : files)
        EXPECT_TRUE(readFile(dir_ / "res" / f) == readFile(fs::path(FIGHTGAME_RESOURCES_DIR) / f))
            << f << " differs from the build's copy";
    const std::string header = readFile(wav).substr(0, 12);
    EXPECT_EQ(header.substr(0, 4), "RIFF") << "--listen did not write a WAV file";
    EXPECT_EQ(header.substr(8, 4), "WAVE");
}

TEST_F(AssetgenRun, LettersOnlyInDejaVuAndRefusesASubstitute) {
    // A fontconfig that knows no fonts: any word drawn now would come out in whatever font is left.
    const fs::path conf = dir_ / "fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    // This control run comes before the font settings change, so a failure of the second run can
    // be put down to the missing fonts.
    const RunResult r = runAssetgen("--out " + (dir_ / "res").string() + " --only screens");
    ASSERT_EQ(r.exitCode, 0) << "with the system's fonts the screens are drawn: " << r.output;
    // The child started by popen inherits this variable. It is unset before the checks so that
    // later tests in this process do not run without fonts.
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    const RunResult bare = runAssetgen("--out " + (dir_ / "bare").string() + " --only screens");
    unsetenv("FONTCONFIG_FILE");
    EXPECT_EQ(bare.exitCode, 1) << bare.output;
    EXPECT_NE(bare.output.find("font 'DejaVu Sans' is not installed"), std::string::npos) << bare.output;
    EXPECT_NE(bare.output.find("install fonts-dejavu-core"), std::string::npos) << bare.output;
}

}  // namespace
