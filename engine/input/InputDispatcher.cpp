// Touch and key delivery. Listeners are ordered by the draw order of their owners at the moment of
// each event (front-most first). Entries removed during an event are only marked; they are freed after
// the outermost event, so a listener can remove itself (or its node) from inside its own callback.
#include "engine/input/InputDispatcher.h"

#include <algorithm>

#include "engine/input/KeyListener.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

constexpr size_t kMaxDepth = 128;

// Ancestors from the root down to `node`; returns the count (capped, deep trees compare by the cap).
size_t chainOf(const Node* node, const Node** out) {
    size_t n = 0;
    for (const Node* p = node; p; p = p->getParent()) n++;
    size_t len = std::min(n, kMaxDepth);
    size_t skip = n - len;
    const Node* p = node;
    for (size_t i = 0; i < skip; ++i) p = p->getParent();
    for (size_t i = len; i-- > 0; p = p->getParent()) out[i] = p;
    return len;
}

// -1 when a is drawn before b, 1 when after, 0 when the same node or in different trees.
int drawOrder(const Node* a, const Node* b) {
    if (a == b) return 0;
    const Node* ca[kMaxDepth];
    const Node* cb[kMaxDepth];
    const size_t na = chainOf(a, ca), nb = chainOf(b, cb);
    if (na == 0 || nb == 0 || ca[0] != cb[0]) return 0;
    size_t k = 0;
    while (k < na && k < nb && ca[k] == cb[k]) ++k;
    if (k == na && k == nb) return 0;
    if (k == na) return cb[k]->getLocalZOrder() < 0 ? 1 : -1;  // a is an ancestor of b
    if (k == nb) return ca[k]->getLocalZOrder() < 0 ? -1 : 1;  // b is an ancestor of a
    const Node* x = ca[k];
    const Node* y = cb[k];
    if (x->getLocalZOrder() != y->getLocalZOrder()) return x->getLocalZOrder() < y->getLocalZOrder() ? -1 : 1;
    return x->getOrderOfArrival() < y->getOrderOfArrival() ? -1 : 1;
}

}  // namespace

InputDispatcher& InputDispatcher::instance() {
    static InputDispatcher* dispatcher = new InputDispatcher();  // outlives static destructors of nodes
    return *dispatcher;
}

std::vector<InputDispatcher::Entry*>& InputDispatcher::scratch() {
    // One list per nesting level (an event handler may cause another event); addresses stay put.
    while (_scratch.size() <= static_cast<size_t>(_depth))
        _scratch.push_back(std::make_unique<std::vector<Entry*>>());
    return *_scratch[_depth];
}

InputDispatcher::~InputDispatcher() {
    for (Entry* e : _entries) {
        static_cast<Ref*>(e->listener)->release();
        delete e;
    }
    for (Touch* t : _touches) t->release();
}

void InputDispatcher::addEntry(void* listener, Node* owner, bool isTouch) {
    if (!listener || !owner || hasListener(listener)) return;
    auto* e = new Entry();
    e->listener = listener;
    e->owner = owner;
    e->isTouch = isTouch;
    e->order = ++_nextOrder;
    static_cast<Ref*>(listener)->retain();
    _entries.push_back(e);
}

void InputDispatcher::addTouchListener(TouchListener* listener, Node* owner) {
    addEntry(listener, owner, true);
}

void InputDispatcher::addKeyListener(KeyListener* listener, Node* owner) {
    addEntry(listener, owner, false);
}

void InputDispatcher::removeEntry(Entry* e) {
    if (e->removed) return;
    e->removed = true;
    _hasRemoved = true;
    if (_depth == 0) compact();
}

void InputDispatcher::removeTouchListener(TouchListener* listener) {
    for (Entry* e : _entries)
        if (e->listener == listener && !e->removed) removeEntry(e);
}

void InputDispatcher::removeKeyListener(KeyListener* listener) {
    for (Entry* e : _entries)
        if (e->listener == listener && !e->removed) removeEntry(e);
}

void InputDispatcher::removeListenersFor(Node* owner) {
    bool any = false;
    for (Entry* e : _entries)
        if (e->owner == owner && !e->removed) {
            e->removed = true;
            e->owner = nullptr;  // the node may be on its way out
            any = true;
        }
    if (any) {
        _hasRemoved = true;
        if (_depth == 0) compact();
    }
}

void InputDispatcher::removeAllListeners() {
    for (Entry* e : _entries) e->removed = true;
    _hasRemoved = true;
    if (_depth == 0) compact();
}

bool InputDispatcher::hasListener(const void* listener) const {
    for (const Entry* e : _entries)
        if (e->listener == listener && !e->removed) return true;
    return false;
}

size_t InputDispatcher::listenerCount() const {
    size_t n = 0;
    for (const Entry* e : _entries) n += e->removed ? 0 : 1;
    return n;
}

void InputDispatcher::compact() {
    if (!_hasRemoved || _depth > 0) return;
    _hasRemoved = false;
    size_t w = 0;
    for (size_t r = 0; r < _entries.size(); ++r) {
        Entry* e = _entries[r];
        if (e->removed) {
            static_cast<Ref*>(e->listener)->release();
            delete e;
        } else {
            _entries[w++] = e;
        }
    }
    _entries.resize(w);
}

bool InputDispatcher::canReceive(const Entry* e) {
    if (e->removed || !e->owner || !e->owner->isRunning()) return false;
    const bool enabled = e->isTouch ? static_cast<TouchListener*>(e->listener)->isEnabled()
                                    : static_cast<KeyListener*>(e->listener)->isEnabled();
    if (!enabled) return false;
    for (const Node* n = e->owner; n; n = n->getParent())
        if (!n->isVisible() || n->isPaused()) return false;
    return true;
}

void InputDispatcher::collect(bool touch, std::vector<Entry*>& out) {
    out.clear();
    for (Entry* e : _entries)
        if (e->isTouch == touch && canReceive(e)) out.push_back(e);
    // Insertion sort: few listeners, no allocation, and robust when owners sit in different trees.
    auto frontFirst = [](const Entry* x, const Entry* y) {
        const int order = drawOrder(x->owner, y->owner);
        if (order != 0) return order > 0;
        return x->order > y->order;
    };
    for (size_t i = 1; i < out.size(); ++i) {
        Entry* e = out[i];
        size_t j = i;
        for (; j > 0 && frontFirst(e, out[j - 1]); --j) out[j] = out[j - 1];
        out[j] = e;
    }
}

void InputDispatcher::touchBegan(int id, Vec2 location) {
    // A finger that is already down and begins again lost its end somewhere: close it first.
    for (Touch* t : _touches)
        if (t->getId() == id) {
            touchCancelled(id, t->getLocation());
            break;
        }
    auto* touch = new Touch(id, location);
    _touches.push_back(touch);
    if (!_enabled) return;

    std::vector<Entry*>& list = scratch();
    ++_depth;
    collect(true, list);
    for (size_t i = 0; i < list.size(); ++i) {
        Entry* e = list[i];
        if (!canReceive(e)) continue;  // an earlier callback may have paused, hidden or removed it
        auto* listener = static_cast<TouchListener*>(e->listener);
        if (!listener->onBegan || !listener->onBegan(touch)) continue;
        if (e->removed) continue;
        e->claimed.push_back(id);
        if (listener->isSwallow()) break;
    }
    list.clear();
    --_depth;
    compact();
}

void InputDispatcher::dispatchPhase(int id, Vec2 location, Phase phase) {
    auto it =
        std::find_if(_touches.begin(), _touches.end(), [id](const Touch* t) { return t->getId() == id; });
    if (it == _touches.end()) return;
    Touch* touch = *it;
    touch->moveTo(location);
    if (phase != Phase::Moved) _touches.erase(it);

    std::vector<Entry*>& list = scratch();
    ++_depth;
    list.clear();
    if (_enabled) collect(true, list);
    for (size_t i = 0; i < list.size(); ++i) {
        Entry* e = list[i];
        if (std::find(e->claimed.begin(), e->claimed.end(), id) == e->claimed.end()) continue;
        if (phase != Phase::Moved) e->claimed.erase(std::find(e->claimed.begin(), e->claimed.end(), id));
        if (!canReceive(e)) continue;
        auto* listener = static_cast<TouchListener*>(e->listener);
        auto& fn = phase == Phase::Moved   ? listener->onMoved
                   : phase == Phase::Ended ? listener->onEnded
                                           : listener->onCancelled;
        if (fn) fn(touch);
    }
    list.clear();
    if (phase != Phase::Moved) {
        // The finger is gone: no listener may keep a claim on its id (ids are reused).
        for (Entry* e : _entries)
            e->claimed.erase(std::remove(e->claimed.begin(), e->claimed.end(), id), e->claimed.end());
        touch->release();
    }
    --_depth;
    compact();
}

bool InputDispatcher::isDown(const Touch* touch) const {
    return std::find(_touches.begin(), _touches.end(), touch) != _touches.end();
}

void InputDispatcher::touchMoved(int id, Vec2 location) {
    dispatchPhase(id, location, Phase::Moved);
}

void InputDispatcher::touchEnded(int id, Vec2 location) {
    dispatchPhase(id, location, Phase::Ended);
}

void InputDispatcher::touchCancelled(int id, Vec2 location) {
    dispatchPhase(id, location, Phase::Cancelled);
}

void InputDispatcher::cancelAllTouches() {
    while (!_touches.empty()) {
        Touch* t = _touches.back();
        touchCancelled(t->getId(), t->getLocation());
    }
}

void InputDispatcher::toKeyListeners(const std::function<void(KeyListener&)>& deliver) {
    std::vector<Entry*>& list = scratch();
    ++_depth;
    collect(false, list);
    for (size_t i = 0; i < list.size(); ++i) {
        Entry* e = list[i];
        if (canReceive(e)) deliver(*static_cast<KeyListener*>(e->listener));
    }
    list.clear();
    --_depth;
    compact();
}

void InputDispatcher::key(KeyCode code, bool pressed) {
    if (!_enabled) return;
    toKeyListeners([&](KeyListener& listener) {
        auto& fn = pressed ? listener.onPressed : listener.onReleased;
        if (fn) fn(code);
    });
}

void InputDispatcher::text(const std::string& utf8) {
    if (!_enabled || utf8.empty()) return;
    toKeyListeners([&](KeyListener& listener) {
        if (listener.onText) listener.onText(utf8);
    });
}

void InputDispatcher::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    if (!enabled) {
        // Claimed touches end for their listeners now; the fingers stay tracked but belong to nobody.
        ++_depth;
        for (size_t i = 0; i < _entries.size(); ++i) {
            Entry* e = _entries[i];
            if (!e->isTouch || e->claimed.empty()) continue;
            std::vector<int> ids;
            ids.swap(e->claimed);
            if (!canReceive(e)) continue;
            auto* listener = static_cast<TouchListener*>(e->listener);
            for (int id : ids)
                for (Touch* t : _touches)
                    if (t->getId() == id && listener->onCancelled) listener->onCancelled(t);
        }
        --_depth;
        compact();
    }
    _enabled = enabled;
}

}  // namespace eng
