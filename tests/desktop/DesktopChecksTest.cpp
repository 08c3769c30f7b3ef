// The real window and the real audio device, as a player's desktop runs them: fightgame under xvfb-run
// (a virtual X server; the window renderer is OpenGL through Mesa), its window captured with xwd and
// compared with the headless frame of the same moment; the menu music written by SDL's disk audio driver.
// Needs xvfb-run, xauth, xwd and Mesa's GL drivers (scripts/setup.sh installs them).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("desktop-check") {}
};

using testsupport::readFile;

bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A ZPixmap XWD file of 24 or 32 bits per pixel (what xwd writes for a TrueColor screen).
bool readXwd(const fs::path& path, int& width, int& height, std::vector<Rgb>& pixels, std::string& error) {
    const std::string data = readFile(path);
    if (data.size() < 100) {
        error = "the capture is too short";
        return false;
    }
    auto field = [&data](size_t i) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + i * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    const uint32_t headerSize = field(0), format = field(2), byteOrder = field(7), bpp = field(11);
    const uint32_t bytesPerLine = field(12), redMask = field(14), greenMask = field(15), blueMask = field(16);
    const uint32_t ncolors = field(19);
    width = int(field(4));
    height = int(field(5));
    if (format != 2 || (bpp != 24 && bpp != 32)) {
        error = "unexpected capture format " + std::to_string(format) + " / " + std::to_string(bpp) + " bits";
        return false;
    }
    const size_t offset = headerSize + size_t(ncolors) * 12;
    if (data.size() < offset + size_t(bytesPerLine) * size_t(height)) {
        error = "the capture is cut short";
        return false;
    }
    auto shiftOf = [](uint32_t mask) {
        int s = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++s;
        }
        return s;
    };
    pixels.assign(size_t(width) * size_t(height), Rgb{});
    const auto* base = reinterpret_cast<const unsigned char*>(data.data()) + offset;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = base + size_t(y) * bytesPerLine + size_t(x) * (bpp / 8);
            uint32_t v = 0;
            for (uint32_t k = 0; k < bpp / 8; ++k)
                v |= uint32_t(p[k]) << (byteOrder == 0 ? 8 * k : 8 * (bpp / 8 - 1 - k));
            pixels[size_t(y) * size_t(width) + size_t(x)] =
                Rgb{int((v & redMask) >> shiftOf(redMask)), int((v & greenMask) >> shiftOf(greenMask)),
                    int((v & blueMask) >> shiftOf(blueMask))};
        }
    return true;
}

class DesktopChecks : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"xvfb-run", "xauth", "xwd"})
            ASSERT_TRUE(haveTool(tool)) << tool << " is missing: run scripts/setup.sh";
        ASSERT_FALSE(work.path().empty());
    }
    // The command line of a windowed run under a virtual X server as big as the window, so that the window
    // (placed in the middle, no window manager) covers the screen exactly.
    std::string underX(const std::string& inner) const {
        // A server number of this process's own, so that checks running side by side do not race for one.
        const std::string server = std::to_string(100 + getpid() % 800);
        return "xvfb-run -a -n " + server + " -s '-screen 0 800x480x24 -nolisten tcp' sh -c \"" + inner +
               "\"";
    }
    TempDir work;
};

TEST_F(DesktopChecks, WindowShowsTheMainMenuAsTheLayoutDrawsIt) {
    const fs::path data = work.path() / "data";
    const fs::path script = work.path() / "menu.txt";
    const fs::path reference = work.path() / "reference.png";
    const fs::path runnerShot = work.path() / "window-frame.png";
    const fs::path capture = work.path() / "screen.xwd";
    const fs::path trace = work.path() / "trace.jsonl";

    // The headless frame 60 of the main menu is what the layout draws.
    std::ofstream(script) << "frames 60\nscreenshot " << reference.string() << "\n";
    ASSERT_EQ(shell(std::string(FIGHTGAME_EXE) + " --headless --data " + quoted(data) + " --script " +
                    quoted(script) + " >/dev/null 2>&1"),
              0)
        << "the headless reference run failed";

    // The window: frame 60 saved by the runner, then the screen captured while the menu stays up.
    std::ofstream(script, std::ios::trunc)
        << "frames 60\nscreenshot " << runnerShot.string() << "\nframes 1200\n";
    const std::string inner = "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " + std::string(FIGHTGAME_EXE) +
                              " --data " + quoted(data / "w") + " --script " + quoted(script) + " --trace " +
                              quoted(trace) + " >/dev/null 2>&1 & pid=\\$!; " +
                              "for i in \\$(seq 1 300); do [ -f " + quoted(runnerShot) +
                              " ] && break; sleep 0.1; done; sleep 0.5; xwd -root -silent -out " +
                              quoted(capture) + "; kill \\$pid; wait \\$pid";
    EXPECT_EQ(shell(underX(inner)), 0) << "the windowed run should end cleanly when asked to quit";

    const std::string traceText = readFile(trace);
    const size_t at = traceText.find("window renderer: ");
    ASSERT_NE(at, std::string::npos) << "the window never opened; trace:\n" << traceText;
    const std::string backend = traceText.substr(at + 17, traceText.find_first_of("\",", at) - at - 17);
    EXPECT_NE(backend, "software")
        << "the window should draw on the GPU renderer (Mesa), not the software one";

    int width = 0, height = 0;
    std::vector<Rgb> screen;
    std::string error;
    ASSERT_TRUE(fs::exists(capture)) << "no screen capture was made";
    ASSERT_TRUE(readXwd(capture, width, height, screen, error)) << error;
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 480);
    const auto expected = eng::Image::load(reference.string(), &error);
    ASSERT_TRUE(expected) << error;
    ASSERT_EQ(expected->width(), 800);

    size_t lit = 0;
    std::set<int> colours;
    double difference = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb& s = screen[size_t(y) * 800 + size_t(x)];
            const eng::Color4B e = expected->pixel(x, y);
            if (s.r + s.g + s.b > 30) ++lit;
            colours.insert(s.r << 16 | s.g << 8 | s.b);
            difference += std::abs(s.r - e.r) + std::abs(s.g - e.g) + std::abs(s.b - e.b);
        }
    const double litShare = double(lit) / double(screen.size());
    const double meanDifference = difference / double(screen.size()) / 3;
    EXPECT_GT(litShare, 0.5) << "the window is mostly black: " << litShare * 100 << "% lit";
    EXPECT_GT(colours.size(), 200u) << "the window is a flat fill, not the menu: " << colours.size()
                                    << " colours";
    EXPECT_LT(meanDifference, 12.0) << "the window differs from the menu's layout by " << meanDifference
                                    << " per channel on average";

    // The runner's screenshot of the window frame is the same picture.
    const auto windowFrame = eng::Image::load(runnerShot.string(), &error);
    ASSERT_TRUE(windowFrame) << error;
    double frameDifference = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 800; ++x) {
            const eng::Color4B a = windowFrame->pixel(x, y), b = expected->pixel(x, y);
            frameDifference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    EXPECT_LT(frameDifference / (800.0 * 480 * 3), 2.0) << "the runner's window screenshot is not the menu";
}

// The window's loop sleeps to each step's time and steps as many frames as are due, so over 600 frames it
// runs the same 600 steps of game time as a headless run of the same clock, none lost or doubled: the
// trace (a demo fight, dense with events) is the same line for line, the window's renderer line aside.
TEST_F(DesktopChecks, WindowRunsTheSameStepsAsHeadless) {
    const std::string common = " --demo --frames 600 --clock 1767225600";
    const fs::path windowTrace = work.path() / "window.jsonl", headlessTrace = work.path() / "headless.jsonl";
    const fs::path windowOut = work.path() / "window.out", headlessOut = work.path() / "headless.out";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(shell("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(FIGHTGAME_EXE) + common +
                    " --data " + quoted(work.path() / "w") + " --trace " + quoted(windowTrace) + " >" +
                    quoted(windowOut) + " 2>/dev/null"),
              0)
        << "the windowed demo failed";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(
        shell(std::string(FIGHTGAME_EXE) + " --headless" + common + " --data " + quoted(work.path() / "h") +
              " --trace " + quoted(headlessTrace) + " >" + quoted(headlessOut) + " 2>/dev/null"),
        0)
        << "the headless demo failed";
    // 600 frames of 1/60 s cannot pass in less than 10 s of real time (a late machine may take longer).
    EXPECT_GE(seconds, 9.9) << "the window ran 600 frames faster than 60 a second";
    EXPECT_EQ(readFile(windowOut), readFile(headlessOut));

    auto lines = [](const fs::path& path) {
        std::vector<std::string> kept;
        std::istringstream in(readFile(path));
        for (std::string line; std::getline(in, line);)
            if (line.find("window renderer: ") == std::string::npos) kept.push_back(line);
        return kept;
    };
    const std::vector<std::string> window = lines(windowTrace), headless = lines(headlessTrace);
    ASSERT_GT(headless.size(), 40u) << "the headless demo wrote too little to compare";
    for (size_t i = 0; i < std::min(window.size(), headless.size()); ++i)
        ASSERT_EQ(window[i], headless[i]) << "the traces part at line " << i + 1;
    EXPECT_EQ(window.size(), headless.size()) << "one trace is longer than the other";
}

// A fight in the window with the redraw check on: every frame drawn in part (heroes moving, the frames
// after the stage scrolled) is compared on the GPU with the same frame drawn whole, in the window itself
// (EGL keeps the window's pixels) and through the kept copy of the screen (GLX).
TEST_F(DesktopChecks, AFightDrawnInPartInTheWindowShowsTheWholeFrames) {
    struct Way {
        const char* egl;
        const char* line;
    };
    for (const Way& way : {Way{"1", "redrawn in part in the window"},
                           Way{"0", "redrawn in part through a copy of the screen"}}) {
        const fs::path trace = work.path() / (std::string("fight-") + way.egl + ".jsonl");
        const std::string inner =
            std::string("SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy FIGHTGAME_REDRAW_CHECK=1 ") +
            "SDL_VIDEO_X11_FORCE_EGL=" + way.egl + " " + FIGHTGAME_EXE +
            " --demo --frames 700 --clock 1767225600 --data " +
            quoted(work.path() / (std::string("f") + way.egl)) + " --trace " + quoted(trace) +
            " >/dev/null 2>&1";
        EXPECT_EQ(shell(underX(inner)), 0) << way.line;
        const std::string text = readFile(trace);
        EXPECT_NE(text.find(std::string("window renderer: opengl, ") + way.line), std::string::npos)
            << "the window should draw frames in part this way: " << way.line;
        EXPECT_NE(text.find("\"name\":\"FightScene\""), std::string::npos)
            << "the demo never reached its fight";
        const size_t miss = text.find("redraw check");
        EXPECT_EQ(miss, std::string::npos)
            << way.line << ": " << text.substr(miss, text.find('\n', miss) - miss);
    }
}

// The X server going away under the window (as when the window is destroyed from outside) ends the game
// through its own shut-down steps: one log line, the settings saved, the audio device let go, exit code 1,
// instead of Xlib's own exit in the middle of a frame.
TEST_F(DesktopChecks, ALostXConnectionSavesAndShutsDown) {
    ASSERT_TRUE(haveTool("Xvfb")) << "Xvfb is missing: run scripts/setup.sh";
    const std::string display = ":" + std::to_string(1000 + getpid() % 800);
    const fs::path script = work.path() / "script.txt", trace = work.path() / "trace.jsonl";
    testsupport::writeFile(script, "frames 30\ntap start\nframes 70\ntap play\nframes 100000\n");
    // The server is killed once the training visit's save is in the trace; the game must end by itself.
    // It needs about 3 s: the platform looks at the connection after every pump, and a watch of its own
    // ends a frame loop stuck inside the GL driver (a window drawn through EGL sends its pictures past
    // Xlib) 2 s after the loss. 25 s is room for a loaded machine (a stuck loop used to wait 28 s more).
    const std::string run = "Xvfb " + display +
                            " -screen 0 800x480x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!; sleep 1; "
                            "DISPLAY=" +
                            display + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy timeout 25 " +
                            FIGHTGAME_EXE + " --data " + quoted(work.path() / "data") + " --script " +
                            quoted(script) + " --trace " + quoted(trace) + " 2>" +
                            quoted(work.path() / "err.txt") +
                            " & gpid=$!; "
                            "for i in $(seq 1 300); do grep -q '\"ev\":\"save\"' " +
                            quoted(trace) +
                            " 2>/dev/null && break; sleep 0.1; done; "
                            "kill -9 $xpid; wait $gpid; echo $? >" +
                            quoted(work.path() / "rc.txt");
    shell(run);
    const std::string err = readFile(work.path() / "err.txt");
    EXPECT_EQ(readFile(work.path() / "rc.txt"), "1\n")
        << "the game did not end with exit code 1 (124: it hung)\n"
        << err;
    EXPECT_NE(err.find("the connection to the display was lost; saving and shutting down"), std::string::npos)
        << err;
    const std::string events = readFile(trace);
    const size_t lost = events.find("the connection to the display was lost");
    EXPECT_NE(lost, std::string::npos) << "no log line in the trace";
    EXPECT_NE(events.find("\"ev\":\"music\",\"op\":\"shutdown\"", lost == std::string::npos ? 0 : lost),
              std::string::npos)
        << "the audio device was not let go after the loss";
    EXPECT_NE(readFile(work.path() / "data" / "settings.txt").find("bool isFirstTime false"),
              std::string::npos)
        << "the training visit is not in the settings file";
}

TEST_F(DesktopChecks, MenuMusicReachesTheAudioDevice) {
    const fs::path samples = work.path() / "audio.raw";
    // One second of the main menu at real speed; the disk driver writes what the device would play
    // (44100 Hz, 16-bit stereo, as the game opens it).
    const std::string inner =
        "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + samples.string() + " " +
        std::string(FIGHTGAME_EXE) + " --data " + quoted(work.path() / "data") +
        " --frames 60 >/dev/null 2>&1";
    ASSERT_EQ(shell(underX(inner)), 0) << "the windowed run with the disk audio driver failed";
    const std::string bytes = readFile(samples);
    ASSERT_GE(bytes.size(), size_t(44100 * 4 / 2)) << "less than half a second of audio was written";
    const size_t count = bytes.size() / 2;
    double sum = 0;
    int peak = 0;
    for (size_t i = 0; i < count; ++i) {
        int16_t v = 0;
        std::memcpy(&v, bytes.data() + i * 2, 2);
        sum += double(v) * v;
        peak = std::max(peak, std::abs(int(v)));
    }
    const double rms = std::sqrt(sum / double(count));
    EXPECT_GT(peak, 2000) << "the menu music is silent or nearly: peak " << peak;
    EXPECT_GT(rms, 200.0) << "the menu music is silent or nearly: RMS " << rms;
}

}  // namespace
