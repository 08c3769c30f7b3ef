// A scene that plays a change from the running scene to an incoming one over a number of frames.
#pragma once

#include "engine/scene/Scene.h"

namespace eng {

// The incoming scene is built by the caller; it enters (onEnter) when the transition starts, so its
// timers and actions run from the transition's first frame. The outgoing scene keeps running until
// the end. Touches and keys are ignored while the transition plays. Frames: max(1, round(seconds * 60)).
class TransitionScene : public Scene {
public:
    Scene* inScene() const { return _in; }
    Scene* outScene() const { return _out; }
    int durationFrames() const { return _durationFrames; }
    int elapsedFrames() const { return _elapsed; }
    // 0 at the start, 1 on the last frame.
    float progress() const;

    void onEnter() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parent) override;

    // Director use: one frame of the transition, after the frame's actions (the director steps it
    // itself, so the count does not depend on when the scheduler takes new work).
    void stepFrame();
    // Director use: the scene being left (retained), set before onEnter.
    void setOutScene(Scene* scene);
    // Director use: the transition is over; the outgoing scene exits (onExit, cleanup) and input comes back.
    void finish();
    // Director use: replaced before its end; both scenes exit and input comes back.
    void abandon();

protected:
    TransitionScene() = default;
    ~TransitionScene() override;
    bool initWithDuration(float seconds, Scene* incoming);
    // Draws both scenes for `progress` (0..1).
    virtual void drawTransition(Renderer& renderer, const AffineTransform& parentToWorld,
                                const DrawState& parent, float progress) = 0;

private:
    static void exitScene(Scene*& scene);

    Scene* _in = nullptr;
    Scene* _out = nullptr;
    int _durationFrames = 1;
    int _elapsed = 0;
    bool _done = false;
};

}  // namespace eng
