// Widget touch handling and lookup by name.
// Touches arrive through the engine's input dispatcher: each touch-enabled widget owns one listener,
// registered when the widget enters the running scene (or is enabled there), so the dispatcher's rules
// (front-most first, swallowing, paused or invisible ancestors get nothing) apply to widgets exactly as
// to any other node.
#include "engine/ui/Widget.h"

#include <cmath>

#include "engine/base/Redraw.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/log/Log.h"

namespace eng {

namespace {
const char* const kWidgetTag = "ui";

// Depth first in draw order. Widgets may sit below plain nodes that game code added, so every node is
// searched.
Widget* searchBelow(const Node* node, const std::string& name) {
    for (Node* child : node->getChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        if (w && !w->isPlaceholder() && w->getName() == name) return w;
        if (Widget* found = searchBelow(child, name)) return found;
    }
    return nullptr;
}
}  // namespace

Widget* Widget::create() {
    auto* w = new Widget();
    if (!w->init()) {
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

bool Widget::init() {
    if (!Node::init()) return false;
    _explicitSize = false;  // sizes set while the node initialised itself are not the layout's
    return true;
}

Widget::~Widget() = default;

void Widget::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
    if (enabled && isRunning()) registerListener();
}

void Widget::setSwallowTouches(bool swallow) {
    _swallow = swallow;
    if (_listener) _listener->setSwallow(swallow);
}

void Widget::addTouchHandler(TouchHandler handler) {
    if (handler) _handlers.push_back(std::move(handler));
}

void Widget::addTapHandler(std::function<void()> onTap) {
    addTouchHandler([onTap = std::move(onTap)](Widget*, TouchEventType type) {
        if (type == TouchEventType::Ended) onTap();
    });
}

bool Widget::hitTest(const Vec2& world) const {
    const AffineTransform t = getNodeToWorldTransform();
    const double det = double(t.a) * t.d - double(t.b) * t.c;
    if (std::fabs(det) < 1e-12) return false;  // scaled to nothing: no area to touch
    const Vec2 local = getWorldToNodeTransform().apply(world);
    const Size size = getContentSize();
    // A small tolerance keeps points on the edge inside despite rounding in the inverse transform.
    const float eps = 1e-3f;
    return local.x >= -eps && local.y >= -eps && local.x <= size.width + eps && local.y <= size.height + eps;
}

Widget* Widget::findWidgetOrNull(const std::string& name) const {
    if (name.empty()) return nullptr;
    return searchBelow(this, name);
}

Widget* Widget::findWidget(const std::string& name) {
    return find<Widget>(name);
}

Widget* Widget::findByName(Widget* root, const std::string& name) {
    if (root) return root->findWidget(name);
    static Widget* const holder = [] {
        Widget* w = Widget::create();
        w->retain();
        w->setLayoutFile("(a layout that did not load)");
        return w;
    }();
    return holder->findWidget(name);
}

std::string Widget::layoutFile() const {
    for (const Node* n = this; n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (w && !w->_layoutFile.empty()) return w->_layoutFile;
    }
    return {};
}

void Widget::logMissing(const std::string& name, const char* wantedKind, const Widget* found) {
    std::string file = layoutFile();
    if (file.empty()) file = "(not from a layout file)";
    if (found) {
        logPrint(LogPriority::Error, kWidgetTag,
                 "layout '%s': widget '%s' is a %s, not a %s; using an empty placeholder", file.c_str(),
                 name.c_str(), widgetKindName(found->getKind()), wantedKind);
    } else {
        logPrint(LogPriority::Error, kWidgetTag,
                 "layout '%s': no widget named '%s' (wanted a %s); using an empty placeholder", file.c_str(),
                 name.c_str(), wantedKind);
    }
}

void Widget::adoptPlaceholder(Widget* placeholder, const std::string& name) {
    // Kept in the tree so that code holding it as a member may call it for as long as this widget lives.
    placeholder->_placeholder = true;
    placeholder->_placeholderFor = name;
    placeholder->setTouchEnabled(false);
    placeholder->setVisible(false);
    addChild(placeholder);
}

void Widget::setContentSize(const Size& size) {
    _explicitSize = true;
    Node::setContentSize(size);
}

void Widget::setNaturalSize(const Size& size) {
    if (!_explicitSize) Node::setContentSize(size);
}

void Widget::onEnter() {
    Node::onEnter();
    // Widgets that never take touches stay out of the dispatcher; the listener is kept once made.
    if (_touchEnabled) registerListener();
}

void Widget::cleanup() {
    // The dispatcher drops the listeners of cleaned-up nodes; register again if the widget comes back.
    Node::cleanup();
    _listener = nullptr;
    if (_highlighted) Redraw::request();
    _highlighted = false;
    _claimedTouch = -1;
}

void Widget::registerListener() {
    if (_listener) return;
    _listener = TouchListener::create();
    _listener->setSwallow(_swallow);
    _listener->onBegan = [this](Touch* t) { return onTouchBegan(t); };
    _listener->onMoved = [this](Touch* t) { onTouchMoved(t); };
    _listener->onEnded = [this](Touch* t) { onTouchEnded(t); };
    _listener->onCancelled = [this](Touch* t) { onTouchCancelled(t); };
    InputDispatcher::instance().addTouchListener(_listener, this);
}

bool Widget::onTouchBegan(Touch* touch) {
    if (_claimedTouch != -1 || !canClaimTouch() || !hitTest(touch->getLocation())) return false;
    _claimedTouch = touch->getId();
    _highlighted = true;
    Redraw::request();
    onHighlightChanged();
    dispatch(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (touch->getId() != _claimedTouch) return;
    const bool inside = hitTest(touch->getLocation());
    if (inside != _highlighted) {
        _highlighted = inside;
        Redraw::request();
        onHighlightChanged();
    }
    dispatch(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
    if (touch->getId() != _claimedTouch) return;
    const bool inside = hitTest(touch->getLocation());
    _claimedTouch = -1;
    _highlighted = false;
    Redraw::request();
    onHighlightChanged();
    dispatch(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::onTouchCancelled(Touch* touch) {
    if (touch->getId() != _claimedTouch) return;
    _claimedTouch = -1;
    _highlighted = false;
    Redraw::request();
    onHighlightChanged();
    dispatch(TouchEventType::Cancelled);
}

void Widget::dispatch(TouchEventType type) {
    // A handler may remove this widget (closing an overlay) or add handlers: keep both alive and stable.
    retain();
    const std::vector<TouchHandler> handlers = _handlers;
    for (const TouchHandler& h : handlers) h(this, type);
    release();
}

}  // namespace eng
