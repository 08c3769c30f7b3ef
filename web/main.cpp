// fightgame in a browser: the start entry of the web page. The page (index.html) has already loaded the
// assets into /assets and read the saved progress from IndexedDB into /data before main() runs; the frame
// loop then runs from the browser's animation callback, and every save is written back to IndexedDB.
// The page talks to the game through the exported fightgame_* functions below (see web/README.md).
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/sdl/SdlPlatform.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/settings/Settings.h"
#include "game/app/DesktopControls.h"
#include "game/app/FightGameApp.h"
#include "game/app/Launcher.h"
#include "game/app/RunnerOptions.h"
#include "game/app/ScriptRunner.h"
#include "game/core/DesktopHost.h"
#include "game/core/ToolJni.h"
#include "game/core/Trace.h"

namespace {

const char* const kAssets = "/assets";
const char* const kData = "/data";

// The loop's state outlives main(): emscripten_set_main_loop returns to the browser at once.
struct Game {
    std::unique_ptr<Launcher> launcher;
    FightGameApp app;
    bool saving = true;
    int64_t frame = 0;  // game steps run, numbered like the runner's frames (from 1)
    int64_t drawn = 0;  // frames drawn
    bool firstFrameShown = false;
    std::string screen;
    int64_t screenFrame = 0;  // the frame in which the current screen was set up (0: start-up)
    // Test hold: no step runs once `holdFrames` frames of the screen `holdScreen` have run.
    std::string holdScreen;
    int64_t holdFrames = -1;
    // The settings file as last seen (a save replaces it by a new file).
    ino_t settingsInode = 0;
    struct timespec settingsTime {};
};
Game* g_game = nullptr;

void noteScreen() {
    std::string now = Trace::currentScreen();
    if (now != g_game->screen) {
        g_game->screen = std::move(now);
        g_game->screenFrame = g_game->frame;
    }
}

bool holding() {
    return g_game->holdFrames >= 0 && g_game->screen == g_game->holdScreen &&
           g_game->frame - g_game->screenFrame >= g_game->holdFrames;
}

// A save writes a new settings file and renames it over the old one: a new inode or time stamp.
bool settingsChanged() {
    struct stat info {};
    const std::string path = eng::Settings::instance().filePath();
    if (stat(path.c_str(), &info) != 0) return false;
    const bool changed = info.st_ino != g_game->settingsInode ||
                         info.st_mtim.tv_sec != g_game->settingsTime.tv_sec ||
                         info.st_mtim.tv_nsec != g_game->settingsTime.tv_nsec;
    g_game->settingsInode = info.st_ino;
    g_game->settingsTime = info.st_mtim;
    return changed;
}

// Writes /data to IndexedDB (the page queues overlapping requests); nothing in a tab that does not save.
void persist() {
    if (!g_game->saving) return;
    EM_ASM({
        if (Module.fightgamePersist) Module.fightgamePersist();
    });
}

// Before each step of a tick: numbers the frame, or ends the tick at a test hold.
bool beforeStep() {
    noteScreen();
    if (holding()) return false;
    ++g_game->frame;
    Trace::setFrame(g_game->frame);
    return true;
}

void frameCallback() {
    eng::Director& director = eng::Director::instance();
    const bool nearHold = g_game->holdFrames >= 0 && g_game->screen == g_game->holdScreen &&
                          g_game->screenFrame + g_game->holdFrames - g_game->frame <= 4;
    if (nearHold) {
        // A tick draws only its last step; near a test hold each step is drawn, so that the held frame
        // is the one on the page.
        if (beforeStep()) {
            g_game->app.stepFrame();
            if (director.drewLastStep()) ++g_game->drawn;
        }
    } else if (g_game->app.tick(emscripten_get_now() / 1000.0) > 0 && director.drewLastStep()) {
        ++g_game->drawn;
    }
    if (g_game->drawn == 1 && !g_game->firstFrameShown) {
        g_game->firstFrameShown = true;
        EM_ASM({
            if (Module.fightgameFirstFrame) Module.fightgameFirstFrame();
        });
    }
    noteScreen();
    if (settingsChanged()) persist();
}

}  // namespace

extern "C" {

// Page visibility: a hidden tab is the background of a phone's app.
EMSCRIPTEN_KEEPALIVE void fightgame_visibility(int hidden) {
    if (!g_game) return;
    eng::Application* app = eng::Application::instance();
    if (!app) return;
    if (hidden) {
        app->enterBackground();
        // A hidden tab may be closed without another word: what is pending is saved now.
        eng::Settings::instance().flush();
        if (settingsChanged()) persist();
    } else {
        app->enterForeground();
    }
}

// Test hooks of the page API (web/README.md).
EMSCRIPTEN_KEEPALIVE double fightgame_frame() {
    return g_game ? double(g_game->frame) : 0;
}
EMSCRIPTEN_KEEPALIVE double fightgame_drawn() {
    return g_game ? double(g_game->drawn) : 0;
}
EMSCRIPTEN_KEEPALIVE const char* fightgame_screen() {
    return g_game ? g_game->screen.c_str() : "";
}
EMSCRIPTEN_KEEPALIVE double fightgame_screen_frame() {
    return g_game ? double(g_game->screenFrame) : 0;
}
EMSCRIPTEN_KEEPALIVE int fightgame_saving() {
    return g_game && g_game->saving ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void fightgame_hold(const char* screen, int frames) {
    if (!g_game) return;
    g_game->holdScreen = screen ? screen : "";
    g_game->holdFrames = frames;
}
EMSCRIPTEN_KEEPALIVE void fightgame_release() {
    if (g_game) g_game->holdFrames = -1;
}
// The centre of the node called `name` in the running scene, as a fraction of the picture from its top
// left corner (x, then y, at `out`); false when there is none. The runner's `tap NAME` touches the same
// point.
EMSCRIPTEN_KEEPALIVE int fightgame_node_centre(const char* name, double* out) {
    if (!g_game || !name) return 0;
    eng::Node* node = ScriptRunner::findNode(eng::Director::instance().runningScene(), name);
    if (!node) return 0;
    const eng::Size size = node->getContentSize();
    const eng::Vec2 centre = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    const eng::Size design = eng::Director::instance().visibleSize();
    out[0] = centre.x / design.width;
    out[1] = 1 - centre.y / design.height;
    return 1;
}

}  // extern "C"

int main() {
    g_game = new Game();
    g_game->saving = EM_ASM_INT({ return Module.fightgameSaving ? 1 : 0; }) != 0;

    RunnerOptions options;
    options.assetsDir = kAssets;
    options.dataDir = kData;
    g_game->launcher = std::make_unique<Launcher>(options, "fightgame");
    if (const int code = g_game->launcher->prepare()) {
        EM_ASM({
            if (Module.fightgameFailed) Module.fightgameFailed("the game's files are incomplete");
        });
        return code;
    }
    if (!g_game->saving)
        eng::Settings::instance().playWithoutSaving("another tab of the game holds the saved progress");
    settingsChanged();  // the file as read from IndexedDB

    ToolJni::init()->hostless = [](const char* text, int code) {
        std::printf("bridge: %s (%d)\n", text, code);
        std::fflush(stdout);
    };

    // The back key on the main menu ends the game, as it closes the app on a phone (the sound is shut
    // down already): a tab cannot close itself, so the page says so and offers a new start.
    DesktopHost::setBackKeyHandler([] {
        eng::Settings::instance().flush();
        if (settingsChanged()) persist();
        g_game->app.quit(0);
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.fightgameEnded) Module.fightgameEnded();
        });
    });

    auto platform = std::make_unique<eng::SdlPlatform>();
    DesktopControls::installFromSettings(platform->desktopInput());
    g_game->app.setPlatform(std::move(platform));
    if (!g_game->app.launch()) {
        EM_ASM({
            if (Module.fightgameFailed) Module.fightgameFailed("the game cannot start");
        });
        return 1;
    }
    noteScreen();
    g_game->app.setStepHook(beforeStep);
    EM_ASM({
        if (Module.fightgameStarted) Module.fightgameStarted();
    });
    // 0 frames a second: the browser's animation callback, once per display refresh; each callback runs
    // the fixed 1/60 s steps due at that time, whatever the refresh rate.
    emscripten_set_main_loop(frameCallback, 0, 0);
    return 0;
}
