// Base of the game's application object: lifecycle callbacks and the frame loop on a platform backend.
#pragma once

#include <memory>

#include "engine/app/Platform.h"

namespace eng {

// Start-up order: platform start, initContextAttributes(), onLaunchFinished() (which usually makes the
// view and runs the first scene), then the frames. Background and foreground arrive from the platform
// (window minimised / restored) or from a runner through enterBackground() / enterForeground().
class Application {
public:
    Application();
    virtual ~Application();
    // The one application object (nullptr before it is made).
    static Application* instance();

    virtual bool onLaunchFinished() { return true; }
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}
    // Called before the view is made; overrides call View::setContextAttributes.
    virtual void initContextAttributes() {}

    // Chooses the backend before launch (default: the SDL window platform).
    void setPlatform(std::unique_ptr<Platform> platform);
    Platform& platform();

    // Starts the platform and calls the launch callbacks; false when one fails. Idempotent.
    bool launch();
    bool isLaunched() const { return _launched; }

    // Launches if needed, runs frames until quit() (window closed), shuts down; the exit code.
    int run();
    // Launches if needed and runs up to `frames` loop ticks (real time on a window, back to back headless),
    // stopping early on quit; no shut-down. Returns the ticks run.
    int runFrames(int frames);
    // One loop tick (Director::stepFrame: a whole frame, or only events while in the background).
    bool stepFrame();

    void quit(int exitCode = 0);
    bool isQuitRequested() const { return _quit; }
    int exitCode() const { return _exitCode; }

    // Lifecycle; each notifies the game once per change (repeated calls do nothing).
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return _background; }

    // Ends the scenes, saves pending settings, closes the view and stops the platform (run() does this
    // at the end).
    void shutdown();

private:
    std::unique_ptr<Platform> _platform;
    bool _launched = false;
    bool _quit = false;
    bool _background = false;
    int _exitCode = 0;
};

}  // namespace eng
