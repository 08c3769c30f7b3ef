// Base of the game's application object: lifecycle callbacks and the frame loop on a platform backend.
#pragma once

#include <functional>
#include <memory>

#include "engine/app/FramePacer.h"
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
    // The game's own shut-down steps that need no display (the audio device, say); from displayLost().
    virtual void onDisplayLost() {}

    // Chooses the backend before launch (default: the SDL window platform).
    void setPlatform(std::unique_ptr<Platform> platform);
    Platform& platform();

    // Starts the platform and calls the launch callbacks; false when one fails. Idempotent.
    bool launch();
    bool isLaunched() const { return _launched; }

    // Launches if needed, runs frames until quit() (window closed), shuts down; the exit code. On a
    // window: tick() then a wait, paced by the present where it waits for the display's refresh,
    // otherwise by sleeping to the next step's time (a tick that shows nothing sleeps too). Headless:
    // one frame per tick, back to back.
    int run();
    // Launches if needed and runs up to `frames` frames (real time and tick() on a window, one frame per
    // tick back to back headless), stopping early on quit; no shut-down. Returns the frames run (on a
    // window: the step slots, each a frame also while in the background).
    int runFrames(int frames);
    // One frame (Director::stepFrame: a whole frame, or only events while in the background).
    bool stepFrame();

    // One tick of a real-time loop at wall time `nowSeconds` (any monotonic clock: the desktop's steady
    // clock, the browser's animation time): runs the fixed 1/60 s steps the pacer says are due (input,
    // scheduler and actions for each; the draw only after the last), and returns the steps run. Before
    // each step slot the step hook (if any) is asked; false ends the tick there. In the background a
    // slot only delivers events. Launches if needed.
    int tick(double nowSeconds);
    // Called before each step slot of tick(); false stops the tick (the rest of the owed slots are
    // dropped). The runner numbers its frames here and stops at its frame limit.
    void setStepHook(std::function<bool()> hook) { _stepHook = std::move(hook); }
    // The pacing of tick(); its timeline restarts when the game comes back from the background.
    FramePacer& pacer() { return _pacer; }
    // After tick(): sleeps until the pacer's next step slot, unless the tick showed its frame by a
    // present that waits for the display (which paced it already). Nothing headless.
    void waitForNextStep();
    // For loops that step one frame per tick themselves (a script in a window): counts the frame just
    // run on the pacer's timeline (a late one is not made up) and waits as waitForNextStep does.
    void waitForNextFrame();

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
    // The display went away under the game (the X connection was lost, the window destroyed from
    // outside): the shut-down steps that need no display run as on a close (pending settings saved,
    // onDisplayLost(), output flushed), with one log line, and the process ends with exit code 1.
    [[noreturn]] void displayLost();

private:
    std::unique_ptr<Platform> _platform;
    FramePacer _pacer;
    std::function<bool()> _stepHook;
    bool _tickPresented = false;  // the last tick showed a frame
    bool _inTick = false;
    bool _restartPacer = false;  // the game came back from the background during a tick
    bool _launched = false;
    bool _quit = false;
    bool _background = false;
    int _exitCode = 0;
};

}  // namespace eng
