// Handlers of a node for key presses and releases.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/input/KeyCode.h"

namespace eng {

class KeyListener : public Ref {
public:
    static KeyListener* create();

    std::function<void(KeyCode)> onPressed;
    std::function<void(KeyCode)> onReleased;
    // Typed text (UTF-8), as the keyboard's layout and input method make it; apart from the keys, which
    // still come as presses and releases.
    std::function<void(const std::string&)> onText;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

private:
    KeyListener() = default;
    bool _enabled = true;
};

}  // namespace eng
