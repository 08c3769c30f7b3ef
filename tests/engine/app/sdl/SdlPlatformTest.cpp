// SDL events become touches, keys and lifecycle calls (SDL's dummy video driver, real event queue).
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../AppFixture.h"
#include "engine/app/sdl/SdlPlatform.h"
#include "engine/app/sdl/SdlView.h"
#include "engine/render/Image.h"

namespace eng::testing {
namespace {

// Puts hand-made SDL events into SDL's real queue and checks what the recording app receives. The
// push helpers set only the fields the tests need and leave the rest zero. Events wait in the
// queue, which the whole process shares, until stepFrame() or run() lets the platform read them.
// SetUp therefore empties it after launch, so that a test sees only its own events.
void pushMouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// SDL gives finger positions as fractions of the window, unlike the mouse's points: 0.5, 0.25 in
// 800 x 480 is 400, 120 from the top, or 400, 360 with y flipped.
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

void pushKey(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    SDL_PushEvent(&event);
}

void pushWindow(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

class SdlApp : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<RecordingApp>(&recorded);
        app->setPlatform(std::make_unique<SdlPlatform>());
        ASSERT_TRUE(app->launch());
        ASSERT_FALSE(Director::instance().view()->isHeadless()) << "the SDL platform must open a window";
        // Opening the window can cause events of its own. Pumping first brings them into the
        // queue, so the flush catches them too.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { app.reset(); }
    Recorded recorded;
    std::unique_ptr<RecordingApp> app;
};

TEST_F(SdlApp, MouseAndFingersAreTouchesAndMadeUpMiceAreDropped) {
    // The window is 800 x 480 points, so window points equal design points with y flipped.
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 80);
    // SDL marks mouse events it makes out of finger touches with this id. Passing them on would
    // report one finger twice.
    pushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 300, 300);
    // The finger's own id 77 is not passed on: it gets touch id 1, as the mouse holds 0.
    pushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    pushMouseButton(SDL_MOUSEBUTTONUP, 0, 110, 80);
    pushFinger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    app->platform().touchBegan(5, Vec2(20, 30));  // injected by code: after the system's events
    app->stepFrame();
    EXPECT_EQ(joined(recorded.input),
              "began 0 100,400 | began 1 400,360 | ended 0 110,400 | ended 1 400,360 | began 5 20,30");
}

TEST_F(SdlApp, EscapeIsTheBackKeyAndRepeatsAreDropped) {
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    // A held key sends further key-down events with the repeat flag; only the first may be logged.
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE, true);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    pushKey(SDL_KEYUP, SDLK_p);
    app->stepFrame();
    EXPECT_EQ(joined(recorded.input),
              "key 6 down | key 6 up | key " + std::to_string(int(KeyCode::P)) + " up");
}

TEST_F(SdlApp, MinimiseIsBackgroundRestoreIsForegroundAndQuitEndsTheLoop) {
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    // Each window event gets its own step. The platform must read the queue even while in the
    // background, or the restore would never arrive.
    app->stepFrame();
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    app->stepFrame();
    EXPECT_EQ(joined(recorded.calls), "context | launched | background | foreground");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(app->run(), 0);
}

TEST_F(SdlApp, WindowScreenshotIsTheDesignSizeWhateverTheWindowSize) {
    auto* view = static_cast<SdlView*>(Director::instance().view());
    // Differs from the design size on purpose, so a screenshot taken at window size would be 1000
    // x 600 and fail.
    SDL_SetWindowSize(view->window(), 1000, 600);
    app->stepFrame();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("runtime-window-" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(Director::instance().saveScreenshot(path));
    auto shot = Image::load(path);
    // Removed before the checks, so a failed one leaves no file behind; the image is already
    // loaded.
    std::filesystem::remove(path);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width(), 800);
    EXPECT_EQ(shot->height(), 480);
}

}  // namespace
}  // namespace eng::testing
