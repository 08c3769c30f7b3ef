// Runs the frame loop: the running scene, scene changes, and the fixed 1/60 s frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/FrameTime.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace eng {

class ActionManager;
class EventSource;
class InputDispatcher;
class Renderer;
class Scene;
class Scheduler;
class StatsOverlay;
class TransitionScene;
class View;

// One frame (stepFrame), always in this order:
//   0. frame boundary: a requested scene change takes effect (the last request wins);
//   1. input events (the event source is pumped);
//   2. scheduler (per-frame steps and timers), 3. actions and steppers (then a running transition
//   advances one frame);
//   4. draw, 5. autorelease drain (after a scene change the texture cache then drops the pictures
//   nothing holds any more), 6. the settings written during the frame are saved together,
//   7. the fixed engine clock advances 1/60 s.
// While the frame loop is stopped (background) stepFrame only pumps lifecycle events and lets the fixed
// clock advance: no game time passes and frameCount() stays.
class Director {
public:
    static Director& instance();

    // The first scene starts at once (onEnter, onTransitionFinished); with a scene already running this
    // is replaceScene.
    void runScene(Scene* scene);
    // Takes effect at the next frame boundary; a later request before it wins. The old scene gets
    // onExit and cleanup and is released; the new one onEnter, then onTransitionFinished (a transition
    // scene brings its incoming scene in the same way when it ends).
    void replaceScene(Scene* scene);
    Scene* runningScene() const { return _running; }
    // The requested scene that has not taken effect yet, or nullptr.
    Scene* pendingScene() const { return _pending; }
    bool isInTransition() const;

    Scheduler& scheduler() const;
    ActionManager& actionManager() const;
    InputDispatcher& inputDispatcher() const;

    Size visibleSize() const;
    Vec2 visibleOrigin() const { return Vec2(0, 0); }

    // Real time between frames on the desktop (game time per frame is always 1/60 s).
    void setFrameInterval(double seconds);
    double frameInterval() const { return _frameInterval; }

    // Background / foreground: while stopped no frame steps.
    void stopFrameLoop();
    void startFrameLoop();
    bool isFrameLoopRunning() const { return _loopRunning; }

    // Frames stepped so far.
    uint64_t frameCount() const { return _frames; }

    // A small frame-statistics overlay (frames per second, draw calls) in the bottom-left corner.
    void setStatsOverlay(bool enabled) { _statsOverlay = enabled; }
    bool isStatsOverlay() const { return _statsOverlay; }

    // The view that shows the frames (nullptr until one is set). Drawing without a view makes a
    // headless one on first use.
    void setView(View* view);
    View* view() const { return _view; }
    Renderer& renderer();

    void setEventSource(EventSource* source) { _eventSource = source; }
    EventSource* eventSource() const { return _eventSource; }

    // Headless simulation (benchmarks, re-simulated frames): while off, frames step everything but the
    // draw phase. On by default; the game's state never depends on drawing.
    void setDrawingEnabled(bool enabled);
    bool isDrawingEnabled() const { return _drawing; }

    // One whole frame; false when the frame loop is stopped (nothing stepped). Its draw phase draws and
    // shows the frame only when something asked for a redraw since the last frame drawn (Redraw.h) or
    // the stats overlay is on: a still screen costs no drawing and no present.
    bool stepFrame() { return stepFrame(true); }
    // The same without its draw phase when `draw` is false: a loop tick that owes several steps draws
    // only after the last.
    bool stepFrame(bool draw);
    // Input events and, if something asked for a redraw, a draw, but no step: scheduler, actions,
    // transitions and the engine clock stand still (a replay paused in a window). Scene changes wait.
    void idleFrame();
    // True when the last stepFrame (or idleFrame) drew and showed a frame.
    bool drewLastStep() const { return _drewLastStep; }
    // Off: every frame is drawn whether anything changed or not (for measuring the drawing).
    void setDrawOnlyChanges(bool enabled) { _onlyChanges = enabled; }
    bool isDrawOnlyChanges() const { return _onlyChanges; }
    // For tests: each frame that skips its draw is drawn into a recording anyway and compared with the
    // last frame drawn; a difference (something changed the picture without asking for a redraw) logs
    // one error naming the frame, is counted, and that frame is drawn. Each frame drawn is also drawn
    // in part, as a window redraws only where it changed (DrawList::changedAreas): the last frame's
    // pixels with the changed areas drawn anew must be the frame's pixels (software renderer, 800 x
    // 480); a difference logs one error naming the frame and is counted too. A window drawing in part
    // checks its own pixels the same way (Renderer::setRedrawCheck); its misses count here too.
    void setRedrawCheck(bool enabled);
    uint64_t redrawCheckMisses() const;
    // Writes the last drawn frame as an 800 x 480 PNG (draws one now if no frame was drawn yet).
    bool saveScreenshot(const std::string& path);

    // Ends the running, pending and transition scenes (onExit, cleanup, release) and drains the
    // autorelease pool; the view and frame count stay. For shut-down and between tests.
    void end();

    // Called by a transition scene when it has played to its end; the incoming scene takes over at the
    // next frame boundary unless another scene was requested meanwhile.
    void transitionFinished(TransitionScene* transition);

private:
    Director();
    ~Director();
    void applyPendingScene();
    void drawFrame();
    // Whether the draw phase of this frame may be skipped (the picture on screen is this frame's).
    bool canSkipDraw();
    // The redraw check of a partially redrawn frame (the frame just drawn against the one before).
    void checkPartialRedraw();
    void exitScene(Scene* scene);

    Scene* _running = nullptr;
    Scene* _pending = nullptr;
    TransitionScene* _finishedTransition = nullptr;
    View* _view = nullptr;
    EventSource* _eventSource = nullptr;
    StatsOverlay* _stats = nullptr;
    double _frameInterval = 1.0 / 60.0;
    uint64_t _frames = 0;
    bool _loopRunning = true;
    bool _statsOverlay = false;
    bool _drewFrame = false;
    bool _drewLastStep = false;
    bool _onlyChanges = true;
    bool _screenLeft = false;                              // a scene exited this frame
    std::unique_ptr<Renderer> _checkDrawn, _checkSkipped;  // recordings of the redraw check
    std::unique_ptr<Renderer> _checkNext;                  // the frame being drawn, for the partial check
    Image _checkShownPixels;                               // the last frame drawn, drawn in software
    uint64_t _checkMisses = 0;
    bool _drawing = true;
};

}  // namespace eng
