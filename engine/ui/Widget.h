// Base of every layout widget: a node with a tag, touch handling through the input dispatcher and lookup by
// name.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/WidgetDesc.h"

namespace eng {

class TouchListener;
class Touch;

// Began: a finger came down inside; Moved: it moved (inside or not); Ended: lifted inside;
// Cancelled: lifted outside, or the system cancelled the touch.
enum class TouchEventType { Began, Moved, Ended, Cancelled };

class Widget : public Node {
public:
    using TouchHandler = std::function<void(Widget* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    virtual WidgetKind getKind() const { return WidgetKind::Panel; }

    // A widget claims a touch only while touch-enabled; swallowing keeps a claimed touch from the
    // listeners behind it, off lets them see it too.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallow; }

    // Handlers run in the order they were added; each gets every event of every claimed touch.
    void addTouchHandler(TouchHandler handler);
    // A handler for a tap: called when a touch on the widget ends there.
    void addTapHandler(std::function<void()> onTap);
    void clearTouchHandlers() { _handlers.clear(); }
    size_t touchHandlerCount() const { return _handlers.size(); }

    // True while a claimed touch is held inside the widget's box.
    bool isHighlighted() const { return _highlighted; }
    // Whether a design-space point lies in the widget's box (content rect mapped to the world, closed edges).
    bool hitTest(const Vec2& world) const;

    // First widget called `name` below this one (depth first, in draw order), or nullptr. Never logs.
    Widget* findWidgetOrNull(const std::string& name) const;
    // Like findWidgetOrNull, but a missing name logs one line naming the layout and the widget and
    // yields an empty invisible placeholder (kept as a child of this widget, and handed out again for
    // the same name), never nullptr.
    Widget* findWidget(const std::string& name);
    // The same with a kind check: a missing name or a widget of another kind gives a placeholder T.
    template <class T>
    T* find(const std::string& name);
    // As root->findWidget(name); a null root (a layout that failed to load) also yields a placeholder,
    // kept by a holder that lives for the whole run.
    static Widget* findByName(Widget* root, const std::string& name);

    // Layout file this widget came from: its own, or the nearest ancestor's that has one.
    std::string layoutFile() const;
    void setLayoutFile(const std::string& path) { _layoutFile = path; }
    bool isPlaceholder() const { return _placeholder; }
    // For a placeholder: the name it stands in for.
    const std::string& placeholderFor() const { return _placeholderFor; }

    // Size fixed by the layout or by code; pictures loaded later do not change it.
    void setContentSize(const Size& size) override;
    bool hasExplicitSize() const { return _explicitSize; }

    void onEnter() override;
    void cleanup() override;

protected:
    // Extra conditions for claiming a touch (a disabled button claims nothing).
    virtual bool canClaimTouch() const { return _touchEnabled; }
    // Called when the held touch enters or leaves the box (buttons show their pressed picture).
    virtual void onHighlightChanged() {}
    // Sets the size a picture asks for, unless the size is fixed.
    void setNaturalSize(const Size& size);
    void logMissing(const std::string& name, const char* wantedKind, const Widget* found);
    void adoptPlaceholder(Widget* placeholder, const std::string& name);

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void dispatch(TouchEventType type);
    void registerListener();

    bool _touchEnabled = false;
    bool _swallow = true;
    bool _highlighted = false;
    bool _placeholder = false;
    bool _explicitSize = false;
    int _claimedTouch = -1;
    TouchListener* _listener = nullptr;  // owned by the input dispatcher while registered
    std::vector<TouchHandler> _handlers;
    std::string _layoutFile;
    std::string _placeholderFor;
};

template <class T>
T* Widget::find(const std::string& name) {
    Widget* found = findWidgetOrNull(name);
    if (T* typed = dynamic_cast<T*>(found)) return typed;
    T* placeholder = nullptr;
    for (Node* child : getChildren()) {
        auto* p = dynamic_cast<T*>(child);
        if (p && p->isPlaceholder() && p->placeholderFor() == name) placeholder = p;
    }
    if (!placeholder) {
        placeholder = T::create();
        adoptPlaceholder(placeholder, name);
    }
    logMissing(name, std::is_same_v<T, Widget> ? "widget" : widgetKindName(placeholder->getKind()), found);
    return placeholder;
}

}  // namespace eng
