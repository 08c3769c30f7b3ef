// Holds image buttons and turns touches into button presses (acts when the touch ends on a button).
#pragma once

#include "engine/scene/Layer.h"

namespace eng {

class ImageButton;
class TouchListener;
class Touch;

// A full-screen node at (0,0); buttons are its direct children, placed in its space. One finger at
// a time: the touch that began on a button presses it; moving off releases it, moving onto another
// button presses that one; lifting the finger on a pressed button calls its callback. Touches that
// begin on a button are swallowed.
class Menu : public Layer {
public:
    static Menu* create();
    bool init() override;
    ~Menu() override;

    void onEnter() override;
    // Front-most visible, enabled button child under a point in this menu's space, or nullptr.
    ImageButton* buttonAt(const Vec2& local) const;
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

protected:
    Menu() = default;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    void select(ImageButton* button);

    TouchListener* _listener = nullptr;
    ImageButton* _selected = nullptr;
    int _touchId = -1;
    bool _enabled = true;
};

}  // namespace eng
