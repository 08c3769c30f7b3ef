// Launcher: the order of the desktop start-up and shut-down; everything the trace needs is hooked here.
#include "game/app/Launcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/app/headless/HeadlessPlatform.h"
#include "engine/app/sdl/SdlPlatform.h"
#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/Resources.h"
#include "engine/clock/Clock.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/settings/Settings.h"
#include "game/app/AssetCheck.h"
#include "game/app/DemoPilot.h"
#include "game/app/DesktopControls.h"
#include "game/app/FightGameApp.h"
#include "game/app/ReplayControls.h"
#include "game/app/ScriptRunner.h"
#include "game/core/DesktopHost.h"
#include "game/core/Trace.h"
#include "game/fight/FightScene.h"
#if FIGHTGAME_ONLINE
#include "game/app/OnlineMenuLobby.h"
#include "game/app/OnlinePlay.h"
#endif
#include <chrono>
#include <thread>

namespace {
// The whole script file. A folder is an error (it would read as no commands at all); a pipe is fine, so a
// script can come from another program (--script /dev/stdin).
bool readScriptFile(const std::string& path, std::string& text, std::string& why) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "it is a folder" : std::strerror(errno);
        close(fd);
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = std::strerror(errno);
        if (n <= 0) break;
        text.append(buffer, size_t(n));
    }
    close(fd);
    return why.empty();
}
}  // namespace

Launcher::Launcher(RunnerOptions options, std::string argv0)
    : _options(std::move(options)), _argv0(std::move(argv0)) {}

Launcher::~Launcher() {
    if (!_scratchFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_scratchFolder, ec);
    }
    if (_logSink >= 0) eng::removeLogSink(_logSink);
    eng::Audio::setCallObserver(nullptr);
    DesktopHost::setBackKeyHandler(nullptr);
    Trace::close();
}

int Launcher::prepare() {
    if (!_options.scriptPath.empty()) {
        std::string text, why;
        if (!readScriptFile(_options.scriptPath, text, why)) {
            std::fprintf(stderr, "fightgame: cannot read the script '%s': %s\n", _options.scriptPath.c_str(),
                         why.c_str());
            return 2;
        }
        std::string error;
        auto commands = Script::parse(text, _options.scriptPath, error);
        if (!commands) {
            std::fprintf(stderr, "fightgame: %s\n", error.c_str());
            return 2;
        }
        _commands = std::move(*commands);
    }
    if (!_options.tracePath.empty()) {
        if (!Trace::open(_options.tracePath)) {
            std::fprintf(stderr, "fightgame: cannot write the trace '%s'\n", _options.tracePath.c_str());
            return 1;
        }
        _logSink = eng::setLogSink(
            [](eng::LogPriority, const char* tag, const char* text) { Trace::log(tag, text); });
        eng::Audio::setCallObserver([](const eng::AudioCall& call) { Trace::audio(call); });
    }
    Trace::setFrame(0);
    // Tests run every scenario with the redraw check: a frame that skips its draw must show the picture
    // on screen already.
    if (const char* check = std::getenv("FIGHTGAME_REDRAW_CHECK"); check && std::string(check) == "1")
        eng::Director::instance().setRedrawCheck(true);

    const std::string assets =
        _options.assetsDir.empty() ? defaultResourceFolder(_argv0) : _options.assetsDir;
    eng::Resources::instance().setRoot(assets);
    if (!AssetCheck::verify(assets)) return 1;  // one message naming the missing files
    eng::Audio::setPathResolver(
        [](const std::string& path) { return eng::Resources::instance().fullPath(path); });
    if (!_options.dataDir.empty()) eng::Settings::instance().setFolder(_options.dataDir);

    if (!_options.replayPath.empty()) {
        replay::Replay recorded;
        std::string error;
        if (!replay::readFile(_options.replayPath, {FightScene::assetHash(), FightScene::buildHash()},
                              recorded, error)) {
            std::fprintf(stderr, "fightgame: %s\n", error.c_str());
            return 2;
        }
        _replay = std::move(recorded);
        // A replay's fight changes no progress: it plays in a data folder of its own.
        if (!useScratchDataFolder()) return 1;
    }

    if (_options.headless) {
        eng::Clock::setFixed(_options.clockStart.value_or(RunnerOptions::kDefaultHeadlessClock));
        // Nothing reads the recorded call list during a demo (the trace hears audio through the call
        // observer), and keeping it would grow memory over a long demo or soak run.
        eng::HeadlessAudio& audio = eng::Audio::useHeadless();
        if (_options.demo) audio.setRecording(false);
    } else {
        // The window's game runs on a clock fixed at launch too (or at --clock), so a recorded game
        // replays: the fight's draws are seeded from it, never from the wall clock between frames.
        eng::Clock::setFixed(_options.clockStart.value_or(eng::Clock::now().seconds));
    }
    return 0;
}

int Launcher::run(FightGameApp& app, std::unique_ptr<eng::Platform> platform) {
    if (!platform) {
        if (_options.headless)
            platform = std::make_unique<eng::HeadlessPlatform>();
        else
            platform = std::make_unique<eng::SdlPlatform>();
    }
    // Keys and controllers become touches on the controller, for the player and for scripts alike.
    eng::DesktopInput& input = platform->desktopInput();
    DesktopControls::installFromSettings(input);
    app.setPlatform(std::move(platform));
    std::unique_ptr<DemoPilot> pilot;
    if (_options.demo) {
        // Seeded from the engine clock: a headless demo replays exactly, a windowed one varies.
        const eng::ClockTime now = eng::Clock::now();
        pilot = std::make_unique<DemoPilot>(input, uint32_t(now.seconds * 1000 + now.microseconds / 1000));
        input.setPhaseHook([&pilot] { pilot->step(); });
    }
    if (_replay) return runReplay(app, input);
#if FIGHTGAME_ONLINE
    if (_options.online()) return runOnline(app, input);
#else
    if (_options.online()) {
        std::fprintf(stderr, "fightgame: this build has no online play\n");
        return 1;
    }
#endif
#if FIGHTGAME_ONLINE
    // Online play from the menus (the versus choice's "online"); while it looks a name up or has a link
    // open, a headless run keeps 60 frames a second of real time, as the other game does.
    OnlineMenuLobby lobby(_options.inputDelay);
    online::setLobby(&lobby);
    struct Uninstall {
        ~Uninstall() { online::setLobby(nullptr); }
    } uninstall;
    const bool paced = _options.headless;
    auto next = std::chrono::steady_clock::now();
    input.setPhaseHook([&pilot, &lobby, &next, paced] {
        if (pilot) pilot->step();
        lobby.beforeFrame();
        if (!paced || !lobby.live()) {
            next = std::chrono::steady_clock::now();
            return;
        }
        next += std::chrono::microseconds(1000000 / 60);
        std::this_thread::sleep_until(next);
    });
#endif
    const bool scripted = !_options.scriptPath.empty();
    // The desktop plays the Java host: the back key released on the main menu ends the program, except
    // under a script, which decides when the run ends.
    DesktopHost::setBackKeyHandler([&app, scripted] {
        if (!scripted) app.quit(0);
    });

    if (!app.launch()) {
        app.finish();
        return 1;
    }
    ScriptRunner runner(app, app.platform(), _options.headless);
    int code = 0;
    if (scripted) {
        code = runner.run(_commands, _options.scriptPath);
    } else {
        std::optional<int64_t> frames = _options.frames;
        if (!frames && _options.headless) frames = RunnerOptions::kDefaultHeadlessFrames;
        code = runner.runFrames(frames);
    }
    if (pilot) {
        input.setPhaseHook(nullptr);
        errno = 0;
        const bool written = std::printf("%s\n", pilot->summaryLine(runner.frame()).c_str()) >= 0;
        if (!written || std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "fightgame: cannot write the demo summary: %s\n",
                         std::strerror(errno ? errno : EIO));
            code = 1;
        }
        pilot.reset();
    }
#if FIGHTGAME_ONLINE
    input.setPhaseHook(nullptr);
    lobby.cancel();
#endif
    // The trace ends with the run; shut-down calls are not part of it.
    Trace::close();
    if (const std::string error = Trace::writeError(); !error.empty()) {
        std::fprintf(stderr, "fightgame: cannot write the trace '%s': %s\n", _options.tracePath.c_str(),
                     error.c_str());
        code = 1;
    }
    app.finish();
    return code;
}

// ---- replays ----

namespace {

struct PlaybackResult {
    bool ended = false;
    uint64_t hash = 0;
    int64_t frames = 0;
    int64_t firstDifference = 0;
};
PlaybackResult g_playback;
FightGameApp* g_playbackApp = nullptr;
bool g_quitAtPlaybackEnd = false;

std::string hex(uint64_t hash) {
    char text[17];
    formatHash(hash, text);
    return text;
}

}  // namespace

bool Launcher::useScratchDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fightgame-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "fightgame: cannot make a folder to play the replay in: %s\n",
                     std::strerror(errno));
        return false;
    }
    _scratchFolder = pattern;
    eng::Settings::instance().setFolder(_scratchFolder);
    return true;
}

int Launcher::runReplay(FightGameApp& app, eng::DesktopInput& input) {
    const replay::Replay& recorded = *_replay;
    FightScene::playNext(recorded);
    g_playback = PlaybackResult{};
    g_playbackApp = &app;
    // The window stays on the fight's last frame until it is closed; a headless run ends with the fight.
    g_quitAtPlaybackEnd = _options.headless;
    FightScene::setPlaybackEnd([](const FightScene&, uint64_t hash, int64_t frames, int64_t firstDifference) {
        g_playback = PlaybackResult{true, hash, frames, firstDifference};
        if (g_quitAtPlaybackEnd && g_playbackApp) g_playbackApp->quit(0);
    });
    if (!app.launch()) {
        FightScene::setPlaybackEnd(nullptr);
        app.finish();
        return 1;
    }
    eng::Director::instance().replaceScene(FightScene::scene());
    // Past its last frame a fight that does not end would be a fault: stop a little after it.
    std::optional<int64_t> frames = _options.frames;
    if (!frames && _options.headless) frames = static_cast<int64_t>(recorded.frames.size()) + 600;
    int code = 0;
    if (_options.headless) {
        ScriptRunner runner(app, app.platform(), _options.headless);
        code = runner.runFrames(frames);
    } else {
        code = watchReplay(app, input, frames);
    }
    FightScene::setPlaybackEnd(nullptr);
    g_playbackApp = nullptr;

    std::string line = "replay: " + recorded.header.mode + " fight, ";
    if (!g_playback.ended) {
        line +=
            "it did not reach its recorded end (" + std::to_string(recorded.frames.size() - 1) + " frames)";
        code = code ? code : 1;
    } else {
        line += "frames " + std::to_string(g_playback.frames) + ", hash " + hex(g_playback.hash) +
                ", recorded " + hex(recorded.finalHash);
        if (g_playback.hash == recorded.finalHash && g_playback.firstDifference == 0) {
            line += ": same";
        } else {
            line += g_playback.firstDifference
                        ? ": differs from frame " + std::to_string(g_playback.firstDifference) + " on"
                        : ": differs at the end";
            code = code ? code : 1;
        }
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    Trace::close();
    app.finish();
    return code;
}

int Launcher::watchReplay(FightGameApp& app, eng::DesktopInput& input, std::optional<int64_t> frames) {
    // The fight plays itself: the keys only steer the watching.
    ReplayControls controls;
    input.clearBindings();
    input.setTwoPlayerCheck(nullptr);
    const std::pair<eng::KeyCode, std::string> keys[] = {{eng::KeyCode::SPACE, "replay pause"},
                                                         {eng::KeyCode::RIGHT, "replay step"},
                                                         {eng::KeyCode::DIGIT_1, "replay speed 1"},
                                                         {eng::KeyCode::DIGIT_2, "replay speed 2"},
                                                         {eng::KeyCode::DIGIT_4, "replay speed 4"}};
    for (const auto& [key, command] : keys) input.bindKey(key, eng::InputBinding::toCommand(command));
    input.setCommandHandler("replay pause", [&] { controls.togglePause(); });
    input.setCommandHandler("replay step", [&] { controls.stepOne(); });
    for (int speed : {1, 2, 4})
        input.setCommandHandler("replay speed " + std::to_string(speed),
                                [&, speed] { controls.setSpeed(speed); });

    eng::Director& director = eng::Director::instance();
    int64_t frame = 0;
    while (!app.isQuitRequested() && (!frames || frame < *frames)) {
        int steps = controls.takeSteps();
        if (frames) steps = static_cast<int>(std::min<int64_t>(steps, *frames - frame));
        if (steps == 0) {
            // Paused: the keys are still read and the window still redrawn when it asks.
            director.idleFrame();
        } else {
            for (int i = 0; i < steps && !app.isQuitRequested(); ++i) {
                Trace::setFrame(++frame);
                director.stepFrame(i == steps - 1);
            }
        }
        if (!app.isQuitRequested()) app.waitForNextFrame();
    }
    for (const auto& [key, command] : keys) input.setCommandHandler(command, nullptr);
    return app.isQuitRequested() ? app.exitCode() : 0;
}

// ---- online play ----

#if FIGHTGAME_ONLINE
int Launcher::runOnline(FightGameApp& app, eng::DesktopInput& input) {
    std::string error;
    const uint64_t build = FightScene::buildHash() ^ FightScene::assetHash();
    std::unique_ptr<eng::net::EnetLink> link =
        _options.hostPort ? eng::net::EnetLink::host(static_cast<uint16_t>(_options.hostPort), build, error)
                          : eng::net::EnetLink::join(_options.joinHost,
                                                     static_cast<uint16_t>(_options.joinPort), build, error);
    if (!link) {
        std::fprintf(stderr, "fightgame: %s\n", error.c_str());
        return 1;
    }
    const netplay::Side side = _options.hostPort ? netplay::Side::P1 : netplay::Side::P2;
    // The host's seed is the fight's clock: both games draw the stage and everything else from it.
    const uint64_t seed = static_cast<uint64_t>(eng::Clock::now().seconds);
    OnlinePlay online(std::move(link), side, _options.hero, _options.inputDelay, seed,
                      static_cast<uint32_t>(_options.frames.value_or(0)));
    const bool headless = _options.headless;
    const bool scripted = !_options.scriptPath.empty();
    auto next = std::chrono::steady_clock::now();
    input.setPhaseHook([&] {
        online.beforeFrame();
        // The run ends with the fight (a script's remaining lines too); a window stays on the result or
        // on why the fight stopped until the player leaves it (or closes the window).
        if (online.phase() == OnlinePlay::Phase::Over && (headless || !OnlinePlay::onFightScreen()))
            app.quit(online.succeeded() ? 0 : 1);
        // Headless frames would run far ahead of the other game's: keep 60 a second of real time.
        if (headless) {
            next += std::chrono::microseconds(1000000 / 60);
            std::this_thread::sleep_until(next);
        }
    });
    if (!app.launch()) {
        input.setPhaseHook(nullptr);
        app.finish();
        return 1;
    }
    ScriptRunner runner(app, app.platform(), _options.headless);
    // Without a script the run lasts until the fight is over (the setup and the session give up on a
    // silent peer); --frames is the fight's length.
    int code = scripted ? runner.run(_commands, _options.scriptPath) : runner.runFrames(std::nullopt);
    input.setPhaseHook(nullptr);
    online.stop();
    std::printf("%s\n", online.summaryLine().c_str());
    std::fflush(stdout);
    if (!code && !online.succeeded()) code = 1;
    Trace::close();
    app.finish();
    return code;
}
#endif
