// Handlers of a node for single touches; each finger is offered separately and claimed separately.
#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace eng {

class Touch;

class TouchListener : public Ref {
public:
    static TouchListener* create();

    // Answers whether the listener claims this touch; only claimed touches get the other callbacks.
    // A missing onBegan claims nothing.
    std::function<bool(Touch*)> onBegan;
    std::function<void(Touch*)> onMoved;
    std::function<void(Touch*)> onEnded;
    std::function<void(Touch*)> onCancelled;

    // A swallowing listener that claims a touch hides it from the listeners behind it.
    void setSwallow(bool swallow) { _swallow = swallow; }
    bool isSwallow() const { return _swallow; }
    // A disabled listener gets nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

private:
    TouchListener() = default;
    bool _swallow = false;
    bool _enabled = true;
};

}  // namespace eng
