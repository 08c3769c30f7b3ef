// Runs the actions of every node one frame at a time, then the per-frame steppers of animated nodes.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

// Rules:
// - actions are stepped once per update, from the frame after the one they were started in: started
//   during frame F (input events, timers or actions) the first step is in frame F + 1, so a 0.3 s move
//   ends in frame F + 18. update() ends the frame (it is the last logic step), so what starts between
//   updates belongs to the coming frame; work done before the first frame belongs to frame 0;
// - steppers run in every update from the first one that begins after they were added;
// - a paused target's actions and steppers do not advance; on resume they continue where they stopped;
// - removing actions (also the running one, also from inside an action's callback) is safe;
// - the manager retains the actions, not the nodes: a node that is destroyed drops its actions.
class ActionManager {
public:
    using Stepper = std::function<void(float dt)>;

    static ActionManager& instance();

    void update(float dt);

    // Retains the action and starts it on `target`; `paused` is the node's current paused state.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    size_t getNumberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    // A per-frame callback run after all actions of the frame; skipped while `owner` is paused.
    // One stepper per owner: adding again replaces the callback.
    void addStepper(Node* owner, Stepper fn);
    void removeStepper(Node* owner);
    bool hasStepper(Node* owner) const;

    // Forgets everything about a node that is being destroyed without touching it.
    void forgetTarget(Node* target);

    // As the scheduler's: a held node's actions and stepper run only in solo updates, which run nothing
    // else.
    void setHeld(Node* target, bool held);
    void setSolo(bool solo) { _solo = solo; }

    uint64_t frameCount() const { return _frame; }
    // The frame that an action started now belongs to.
    uint64_t currentFrame() const { return _current; }
    size_t actionCount() const;

private:
    struct StepperEntry;
    struct Element {
        Node* target = nullptr;
        bool paused = false;
        bool removed = false;
        std::vector<Action*> actions;  // nullptr = removed during an update
        StepperEntry* stepper = nullptr;
    };
    struct StepperEntry {
        Element* element = nullptr;  // nullptr = removed, deleted by compact()
        Stepper fn;
    };

    ActionManager() = default;
    ~ActionManager();
    Element* elementFor(Node* target) const;
    Element* ensureElement(Node* target, bool paused);
    void dropElementIfEmpty(Element* element);
    void detachActions(Element* element, bool callStop);
    void compact();

    std::vector<Element*> _elements;  // in order of first use
    std::unordered_map<Node*, Element*> _byTarget;
    std::vector<StepperEntry*> _steppers;  // in order of adding
    bool _solo = false;
    std::vector<Node*> _held;
    bool skipped(const Node* target) const;
    StepperEntry* _runningStepper = nullptr;
    uint64_t _frame = 0;    // updates run
    uint64_t _current = 0;  // frame that new actions belong to
    bool _updating = false;
    bool _dirty = false;
};

}  // namespace eng
