// Per-node action lists stepped once per frame. Removals during an update only null the slots; the
// lists are compacted after the update, so nothing is freed under a running action and the frame
// allocates nothing.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/FrameTime.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

ActionManager& ActionManager::instance() {
    static ActionManager* manager = new ActionManager();  // outlives static destructors of nodes
    return *manager;
}

ActionManager::~ActionManager() {
    for (Element* e : _elements) {
        for (Action* a : e->actions)
            if (a) a->release();
        delete e;
    }
    for (StepperEntry* s : _steppers) delete s;
}

ActionManager::Element* ActionManager::elementFor(Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

ActionManager::Element* ActionManager::ensureElement(Node* target, bool paused) {
    if (Element* e = elementFor(target)) return e;
    auto* e = new Element();
    e->target = target;
    e->paused = paused;
    e->actions.reserve(4);
    _elements.push_back(e);
    _byTarget[target] = e;
    return e;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = ensureElement(target, paused);
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) return;
    action->retain();
    // Started now so it captures the node's current state; stepped from the next update on.
    action->_firstFrame = _current + 1;
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::detachActions(Element* e, bool callStop) {
    for (Action*& a : e->actions) {
        if (!a) continue;
        Action* action = a;
        a = nullptr;  // first, so a stop() that reenters sees it gone
        if (callStop) action->stop();
        action->release();
    }
    _dirty = true;
}

void ActionManager::dropElementIfEmpty(Element* e) {
    if (e->removed || e->stepper) return;
    for (Action* a : e->actions)
        if (a) return;
    e->removed = true;
    _byTarget.erase(e->target);
    _dirty = true;
    if (!_updating) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = elementFor(action->getTarget());
    if (!e) {
        // A finished or stopped action has no target any more; search all lists.
        for (Element* el : _elements)
            if (!el->removed &&
                std::find(el->actions.begin(), el->actions.end(), action) != el->actions.end()) {
                e = el;
                break;
            }
        if (!e) return;
    }
    for (Action*& a : e->actions) {
        if (a != action) continue;
        a = nullptr;
        action->stop();
        action->release();
        _dirty = true;
        break;
    }
    dropElementIfEmpty(e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = elementFor(target);
    if (!e) return;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) {
            removeAction(a);
            return;
        }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = elementFor(target);
    if (!e) return;
    detachActions(e, true);
    dropElementIfEmpty(e);
}

void ActionManager::removeAllActions() {
    for (Element* e : _elements) {
        if (e->removed) continue;
        detachActions(e, true);
    }
    for (Element* e : _elements) dropElementIfEmpty(e);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Element* e = elementFor(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(Node* target) const {
    Element* e = elementFor(target);
    if (!e) return 0;
    size_t n = 0;
    for (Action* a : e->actions) n += a ? 1 : 0;
    return n;
}

size_t ActionManager::actionCount() const {
    size_t n = 0;
    for (Element* e : _elements)
        for (Action* a : e->actions) n += a ? 1 : 0;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = elementFor(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = elementFor(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    Element* e = elementFor(target);
    return e ? e->paused : (target && target->isPaused());
}

void ActionManager::addStepper(Node* owner, Stepper fn) {
    if (!owner || !fn) return;
    Element* e = ensureElement(owner, owner->isPaused());
    if (e->stepper) {
        if (e->stepper != _runningStepper)
            e->stepper->fn = std::move(fn);  // never replace a running callback
        return;
    }
    e->stepper = new StepperEntry{e, std::move(fn)};
    _steppers.push_back(e->stepper);
}

void ActionManager::removeStepper(Node* owner) {
    Element* e = elementFor(owner);
    if (!e || !e->stepper) return;
    e->stepper->element = nullptr;  // deleted by compact(), after it is surely not running
    e->stepper = nullptr;
    _dirty = true;
    dropElementIfEmpty(e);
    if (!_updating) compact();
}

bool ActionManager::hasStepper(Node* owner) const {
    Element* e = elementFor(owner);
    return e && e->stepper;
}

void ActionManager::forgetTarget(Node* target) {
    removeAllActionsFromTarget(target);
    removeStepper(target);
}

void ActionManager::compact() {
    if (!_dirty || _updating) return;
    _dirty = false;
    for (Element* e : _elements)
        if (!e->removed)
            e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
    auto gone = std::stable_partition(_steppers.begin(), _steppers.end(),
                                      [](const StepperEntry* s) { return s->element != nullptr; });
    for (auto it = gone; it != _steppers.end(); ++it) delete *it;
    _steppers.erase(gone, _steppers.end());
    auto removed = std::stable_partition(_elements.begin(), _elements.end(),
                                         [](const Element* e) { return !e->removed; });
    for (auto it = removed; it != _elements.end(); ++it) delete *it;
    _elements.erase(removed, _elements.end());
}

void ActionManager::update(float) {
    if (_updating) return;
    ++_frame;
    _current = _frame;
    _updating = true;
    // Actions and steppers added during this update belong to this frame and wait for the next.
    const size_t elementCount = _elements.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* e = _elements[i];
        if (e->removed || e->paused || skipped(e->target)) continue;
        const size_t actionCount = e->actions.size();
        for (size_t j = 0; j < actionCount && !e->removed; ++j) {
            Action* a = e->actions[j];
            if (!a || a->_firstFrame > _frame) continue;
            a->retain();  // a callback may remove it (or its node) while it steps
            a->step();
            if (e->actions.size() > j && e->actions[j] == a && a->isDone()) {
                e->actions[j] = nullptr;
                a->stop();
                a->release();
                _dirty = true;
            }
            a->release();
            if (e->paused) break;  // a callback paused the node
        }
        if (!e->removed) {
            bool any = false;
            for (Action* a : e->actions) any = any || a;
            if (!any && !e->stepper) {
                e->removed = true;
                _byTarget.erase(e->target);
                _dirty = true;
            }
        }
    }
    // Steppers run after every action of the frame.
    const size_t stepperCount = _steppers.size();
    for (size_t i = 0; i < stepperCount; ++i) {
        StepperEntry* s = _steppers[i];
        if (!s->element || s->element->paused || s->element->target->isPaused() ||
            skipped(s->element->target))
            continue;
        _runningStepper = s;
        s->fn(FRAME_DT);  // the entry stays allocated until compact(), even if removed meanwhile
        _runningStepper = nullptr;
    }
    _updating = false;
    compact();
    // Nothing else runs logic in this frame: from here on new work belongs to the next frame.
    _current = _frame + 1;
    Scheduler::instance().endFrame();
}

// ---- holding ----

void ActionManager::setHeld(Node* target, bool held) {
    const auto it = std::find(_held.begin(), _held.end(), target);
    if (held && it == _held.end()) _held.push_back(target);
    if (!held && it != _held.end()) _held.erase(it);
}

bool ActionManager::skipped(const Node* target) const {
    if (!_solo && _held.empty()) return false;
    return _solo != (std::find(_held.begin(), _held.end(), target) != _held.end());
}

}  // namespace eng
