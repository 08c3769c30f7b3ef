// Button menu: one finger at a time; a button acts when the finger that pressed it lifts on it.
#include "engine/scene/Menu.h"

#include "engine/input/InputDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/ImageButton.h"

namespace eng {

Menu* Menu::create() {
    auto* m = new Menu();
    if (!m->init()) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    _listener = TouchListener::create();
    _listener->retain();
    _listener->setSwallow(true);
    _listener->onBegan = [this](Touch* t) { return touchBegan(t); };
    _listener->onMoved = [this](Touch* t) { touchMoved(t); };
    _listener->onEnded = [this](Touch* t) { touchEnded(t); };
    _listener->onCancelled = [this](Touch* t) { touchCancelled(t); };
    InputDispatcher::instance().addTouchListener(_listener, this);
    return true;
}

Menu::~Menu() {
    if (_listener) _listener->release();
    if (_selected) _selected->release();
}

void Menu::select(ImageButton* button) {
    if (_selected) _selected->setPressed(false);
    assignRef(_selected, button);  // held: the button may be removed while the finger is down
    if (_selected) _selected->setPressed(true);
}

void Menu::onEnter() {
    Layer::onEnter();
    // A cleanup (removal with cleanup) dropped the listener; a menu that is added again listens again.
    InputDispatcher& input = InputDispatcher::instance();
    if (!input.hasListener(_listener)) input.addTouchListener(_listener, this);
}

ImageButton* Menu::buttonAt(const Vec2& local) const {
    // Children are in draw order; the last drawn is the front-most.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* button = dynamic_cast<ImageButton*>(*it);
        if (!button || !button->isVisible() || !button->isEnabled()) continue;
        if (button->getBoundingBox().containsPoint(local)) return button;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    if (!_enabled || _touchId >= 0) return false;
    ImageButton* button = buttonAt(convertTouchToNodeSpace(touch));
    if (!button) return false;
    _touchId = touch->getId();
    select(button);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (touch->getId() != _touchId) return;
    ImageButton* button = buttonAt(convertTouchToNodeSpace(touch));
    if (button != _selected) select(button);
}

void Menu::touchEnded(Touch* touch) {
    if (touch->getId() != _touchId) return;
    _touchId = -1;
    ImageButton* button = _selected;
    if (!button) return;
    button->retain();
    select(nullptr);
    // Still under the finger and still ours (the menu may have changed while the finger was down).
    if (button->getParent() == this && button == buttonAt(convertTouchToNodeSpace(touch))) button->activate();
    button->release();
}

void Menu::touchCancelled(Touch* touch) {
    if (touch->getId() != _touchId) return;
    _touchId = -1;
    select(nullptr);
}

}  // namespace eng
