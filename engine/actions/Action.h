// Base classes of timed node actions; an action advances by one whole frame per step.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace eng {

class Node;

// An action is run on one node by the ActionManager (Node::runAction). It is stepped once per frame,
// from the frame after the one it was started in; it must not run on two nodes at once.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Called once before the first step; remembers the node and its start state.
    virtual void startWithTarget(Node* target);
    // Advances one frame.
    virtual void step() = 0;
    virtual bool isDone() const = 0;
    // Called when the action finished or was removed; clears the target. Composites stop their
    // running children.
    virtual void stop();

    Node* getTarget() const { return _target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;

private:
    friend class ActionManager;
    uint64_t _firstFrame = 0;
};

// An action of known length in whole frames: max(1, round(seconds * 60)), or 0 for a zero-length
// action, which does all its work in its first step.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    int getFrames() const { return _frames; }
    // The opposite action (auto-released), or nullptr when it has none.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    void setDuration(float seconds);
    void setFrames(int frames) { _frames = frames; }

    float _duration = 0;
    int _frames = 0;
};

// An action spread over its frames; subclasses implement update(t) for t in (0, 1], where step k of
// N frames gives t = k / N (so the last step lands exactly on t = 1).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step() override;
    bool isDone() const override;
    int getElapsedFrames() const { return _elapsed; }

    virtual void update(float t) = 0;

protected:
    int _elapsed = 0;
};

// A zero-length action: does its work in one step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step() override;
    bool isDone() const override { return _done; }

    virtual void execute() = 0;

private:
    bool _done = false;
};

}  // namespace eng
