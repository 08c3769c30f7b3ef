// Delivers touches and keys to the listeners of nodes, front-most node in draw order first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

namespace eng {

class Node;
class Touch;
class TouchListener;
class KeyListener;

// Rules:
// - several fingers may be down at once; each id is a touch of its own, offered to every listener;
// - a listener whose onBegan answers true claims the touch and alone gets its moved/ended/cancelled;
//   a swallowing listener that claims it hides the touch from the listeners behind it;
// - listeners are asked front-most first: the owner drawn last comes first (ties: the later added);
// - a listener whose owner, or an ancestor of it, is paused, invisible or not running gets nothing;
// - adding and removing listeners from inside a callback is safe; a listener added during an event
//   sees the next event.
class InputDispatcher {
public:
    static InputDispatcher& instance();

    // The dispatcher retains the listener until it is removed or its owner is cleaned up.
    void addTouchListener(TouchListener* listener, Node* owner);
    void addKeyListener(KeyListener* listener, Node* owner);
    void removeTouchListener(TouchListener* listener);
    void removeKeyListener(KeyListener* listener);
    void removeListenersFor(Node* owner);
    void removeAllListeners();
    bool hasListener(const void* listener) const;
    size_t listenerCount() const;

    // Locations in design space.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Ends every touch still down as cancelled (e.g. when the app goes to the background).
    void cancelAllTouches();
    void key(KeyCode code, bool pressed);
    // Typed text (UTF-8) to the key listeners with an onText, front-most first.
    void text(const std::string& utf8);
    // While a screen takes typing, the keys that type (letters, digits, space, punctuation, backspace,
    // delete, return) reach its key listeners as they are, never as the game's key bindings.
    void setTextEntry(bool on) { _textEntry = on; }
    bool isTextEntry() const { return _textEntry; }

    // While disabled (a scene transition runs) events are dropped; touches still down are cancelled
    // for their listeners when disabling.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    size_t touchesDown() const { return _touches.size(); }
    // Whether this touch is still down (not yet ended or cancelled), whoever saw its events.
    bool isDown(const Touch* touch) const;

private:
    struct Entry {
        void* listener = nullptr;  // TouchListener* or KeyListener*
        Node* owner = nullptr;
        bool isTouch = true;
        bool removed = false;
        uint64_t order = 0;        // registration order
        std::vector<int> claimed;  // touch ids claimed by a touch listener
    };
    enum class Phase { Moved, Ended, Cancelled };

    InputDispatcher() = default;
    ~InputDispatcher();
    void addEntry(void* listener, Node* owner, bool isTouch);
    void removeEntry(Entry* entry);
    void collect(bool touch, std::vector<Entry*>& out);
    void dispatchPhase(int id, Vec2 location, Phase phase);
    void compact();
    static bool canReceive(const Entry* entry);
    std::vector<Entry*>& scratch();
    // Calls `deliver` for each key listener that can receive now, front-most first.
    void toKeyListeners(const std::function<void(KeyListener&)>& deliver);

    std::vector<Entry*> _entries;
    std::vector<Touch*> _touches;                                // fingers down
    std::vector<std::unique_ptr<std::vector<Entry*>>> _scratch;  // per nesting depth, reused
    uint64_t _nextOrder = 0;
    int _depth = 0;
    bool _enabled = true;
    bool _hasRemoved = false;
    bool _textEntry = false;
};

}  // namespace eng
