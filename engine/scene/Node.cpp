// Scene-graph node. Children stay sorted by (z, order of arrival), so drawing never sorts; the
// transform is cached until position, anchor, size, scale or rotation change.
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Redraw.h"
#include "engine/base/Trig.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/log/Log.h"

namespace eng {

namespace {
// Keeps a retained child tree and walks it for lifecycle, drawing and coordinate conversion.
// insertChild() puts each child into its sorted slot, so visit() needs a single pass, handing the
// accumulated transform and tint downward. Setters store a value, mark the cached matrix stale
// where geometry changed and request a redraw; the matrix is rebuilt on the next read. Schedules,
// actions and listeners live in singletons that know the node by its pointer, so cleanup() and the
// destructor must withdraw them there.
int g_liveNodes = 0;
uint64_t g_arrival = 0;

// Multiplies two 0..255 values with rounding, so 255 leaves the other factor unchanged: 200 with
// 128 gives (25600 + 127) / 255 = 100.
DrawState cascade(const DrawState& parent, uint8_t opacity, const Color3B& color) {
    auto mul = [](unsigned x, unsigned y) { return static_cast<uint8_t>((x * y + 127) / 255); };
    DrawState s;
    s.opacity = mul(parent.opacity, opacity);
    s.color =
        Color3B(mul(parent.color.r, color.r), mul(parent.color.g, color.g), mul(parent.color.b, color.b));
    return s;
}
}  // namespace

Node::Node() {
    ++g_liveNodes;
}

Node::~Node() {
    // Nothing may keep calling into a node that is gone.
    ActionManager::instance().forgetTarget(this);
    Scheduler::instance().unscheduleAllForTarget(this);
    InputDispatcher::instance().removeListenersFor(this);
    for (Node* child : _children) {
        // Cleared before the release, because a child that is also retained elsewhere outlives
        // this node and must not keep a dangling parent pointer.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    --g_liveNodes;
}

int Node::liveNodeCount() {
    return g_liveNodes;
}

Node* Node::create() {
    auto* n = new Node();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool Node::init() {
    return true;
}

// ---- children ----

void Node::addChild(Node* child) {
    // Keeps the z order already stored in the child; the inner check lets a null child reach the
    // logged error below.
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        ENG_LOGE("Node", "addChild: null child");
        return;
    }
    if (child == this || child->_parent) {
        ENG_LOGE("Node", "addChild: child \"%s\" already has a parent", child->_name.c_str());
        return;
    }
    // This reference belongs to the child list; removeChild(), removeAllChildrenWithCleanup() or
    // the destructor gives it back.
    child->retain();
    child->_parent = this;
    insertChild(child, localZOrder);
    // A parent that is already running will not get another onEnter() for this child, so both
    // lifecycle calls are made here, after the child is linked and sorted.
    if (_running) {
        child->onEnter();
        child->onTransitionFinished();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the child is added, so its onEnter() can already read the tag.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

// Expects the child to be absent from the list and leaves its reference count alone, which lets
// both addChild() and reorderChild() use it. With siblings at z 0, 0, 5, a new child with z 0
// lands at index 2, before the 5.
void Node::insertChild(Node* child, int localZOrder) {
    Redraw::request();
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++g_arrival;
    // Newest arrival: goes behind every sibling of equal or lower z.
    auto pos = std::upper_bound(_children.begin(), _children.end(), localZOrder,
                                [](int z, const Node* n) { return z < n->_localZOrder; });
    _children.insert(pos, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    child->retain();  // survives its own onExit/cleanup
    if (_running) child->onExit();
    if (cleanup) child->cleanup();
    // Looked up only now, because onExit() or cleanup() may have changed the list. If the child
    // has already left it, the list's reference is not released a second time.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        Redraw::request();
        _children.erase(it);
        child->_parent = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // Swapping the list out first keeps the loop steady while callbacks run: they see an empty
    // child list, and a child they add goes into the new list and stays.
    children.swap(_children);
    if (!children.empty()) Redraw::request();
    for (Node* child : children) {
        if (_running) child->onExit();
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
        child->release();
    }
}

// The child keeps its reference and parent throughout and gets no lifecycle calls; only its slot
// and arrival number change.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    _children.erase(it);
    insertChild(child, localZOrder);
}

// With a parent, even an unchanged z counts as a new arrival, so the node moves in front of its
// siblings of equal z.
void Node::setLocalZOrder(int z) {
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

// With duplicate tags the first in draw order wins. Tags start at -1, so asking for -1 finds the
// first child without a tag of its own.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

// Each child's whole subtree is searched before the next sibling, so a deep match under the first
// child wins over a direct child later in the list.
Node* Node::findChildByNameRecursive(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
        if (Node* found = child->findChildByNameRecursive(name)) return found;
    }
    return nullptr;
}

// ---- transform and looks ----

void Node::setVisible(bool visible) {
    if (visible == _visible) return;
    _visible = visible;
    Redraw::request();
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity == _opacity) return;
    _opacity = opacity;
    Redraw::request();
}

void Node::setColor(const Color3B& color) {
    if (color.r == _color.r && color.g == _color.g && color.b == _color.b) return;
    _color = color;
    Redraw::request();
}

void Node::setPosition(const Vec2& position) {
    if (position == _position) return;
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == _anchor) return;
    _anchor = anchor;
    markTransformDirty();
}

// Size is part of the transform because the anchor is a fraction of it: at anchor x 0.5 and scale
// 1 without rotation, growing the width from 40 to 60 moves the left edge 10 units left.
void Node::setContentSize(const Size& size) {
    if (size.width == _contentSize.width && size.height == _contentSize.height) return;
    _contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX == _scaleX && scaleY == _scaleY) return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, _scaleY);
}

void Node::setScaleY(float scaleY) {
    setScale(_scaleX, scaleY);
}

void Node::setRotation(float degrees) {
    if (degrees == _rotation) return;
    _rotation = degrees;
    markTransformDirty();
}

// Rebuilds the matrix only when a setter marked it stale. A subclass that changes position,
// anchor, size, scale or rotation directly must call markTransformDirty(), or the old matrix is
// returned.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    float cosR = 1, sinR = 0;
    if (_rotation != 0) {
        const double rad = static_cast<double>(_rotation) * M_PI / 180.0;
        const SinCos sc = sinCos(rad);
        cosR = static_cast<float>(sc.cos);
        sinR = static_cast<float>(sc.sin);
    }
    // Clockwise rotation in a y-up space: x axis goes to (cos, -sin), y axis to (sin, cos).
    AffineTransform t;
    t.a = cosR * _scaleX;
    t.b = -sinR * _scaleX;
    t.c = sinR * _scaleY;
    t.d = cosR * _scaleY;
    const Vec2 ap = getAnchorPointInPoints();
    // Chosen so that the anchor lands exactly on the position. Position x 100, width 40, anchor
    // 0.5 and scale 2 without rotation give tx = 100 - 2 * 20 = 60, and the anchor at 20 maps to 2
    // * 20 + 60 = 100.
    t.tx = _position.x - (t.a * ap.x + t.c * ap.y);
    t.ty = _position.y - (t.b * ap.x + t.d * ap.y);
    _transform = t;
    _transformDirty = false;
    return _transform;
}

// Composes from this node outward to the root, applying each parent's matrix after the one built
// so far. The product is not cached, so every call walks all ancestors.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent)
        t = AffineTransform::concat(t, p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return getNodeToWorldTransform().apply(local);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

// Covers this node's own content only, not its children. A 40 x 20 node turned by 90 degrees gives
// a box 20 wide and 40 high.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// Brings the point into node space instead of testing the bounding box, so the empty corners
// around a rotated node do not count as hits.
bool Node::hitTest(const Vec2& world) const {
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(convertToNodeSpace(world));
}

// ---- schedules ----

void Node::scheduleUpdate() {
    Scheduler::instance().scheduleUpdate(this, [this](float dt) { update(dt); });
    // Pauses the target again after adding, so a schedule made on a paused node waits for resume()
    // too.
    if (_paused) Scheduler::instance().pauseTarget(this);
}

void Node::unscheduleUpdate() {
    Scheduler::instance().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Scheduler::instance().schedule(std::move(fn), this, key, interval, repeat, delay);
    if (_paused) Scheduler::instance().pauseTarget(this);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    Scheduler::instance().scheduleOnce(std::move(fn), this, key, delay);
    if (_paused) Scheduler::instance().pauseTarget(this);
}

void Node::unschedule(const std::string& key) {
    Scheduler::instance().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Scheduler::instance().isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAll() {
    Scheduler::instance().unscheduleAllForTarget(this);
    // The pause is repeated after clearing, keeping the scheduler in step with _paused for
    // schedules added later.
    if (_paused) Scheduler::instance().pauseTarget(this);
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    // Handing over _paused lets an action added to a paused node start out paused. A null action
    // is skipped and returned as null.
    if (action) ActionManager::instance().addAction(action, this, _paused);
    return action;
}

void Node::stopAllActions() {
    ActionManager::instance().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    ActionManager::instance().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    ActionManager::instance().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return ActionManager::instance().getActionByTag(tag, const_cast<Node*>(this));
}

size_t Node::runningActionCount() const {
    return ActionManager::instance().getNumberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// ---- pause and lifecycle ----

void Node::pause() {
    _paused = true;
    Scheduler::instance().pauseTarget(this);
    ActionManager::instance().pauseTarget(this);
}

void Node::resume() {
    _paused = false;
    Scheduler::instance().resumeTarget(this);
    ActionManager::instance().resumeTarget(this);
}

void Node::onEnter() {
    // Set before the loop so that a child added from within it is entered by addChild(); the
    // _running check below then skips that child instead of entering it twice.
    _running = true;
    // By index: an onEnter may add children (they are entered by addChild itself).
    for (size_t i = 0; i < _children.size(); ++i)
        if (!_children[i]->_running) _children[i]->onEnter();
}

void Node::onTransitionFinished() {
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->onTransitionFinished();
}

// Children leave before their parent, and _running stays true until they have all been told.
void Node::onExit() {
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i]->_running) _children[i]->onExit();
    _running = false;
}

// Stops activity in the whole subtree but leaves the children attached and _running unchanged, so
// the nodes can be added to a tree again.
void Node::cleanup() {
    ActionManager::instance().forgetTarget(this);
    Scheduler::instance().unscheduleAllForTarget(this);
    InputDispatcher::instance().removeListenersFor(this);
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->cleanup();
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parent) {
    // Returning here skips the whole subtree, whatever the children's own visibility.
    if (!_visible) return;
    const AffineTransform nodeToWorld = AffineTransform::concat(getNodeToParentTransform(), parentToWorld);
    const DrawState state = cascade(parent, _opacity, _color);
    size_t i = 0;
    const size_t n = _children.size();
    // Relies on the list being sorted by z: with children at -1, 0 and 3, this loop draws the
    // first, then the node draws itself, and the last loop continues from the same index with 0
    // and 3.
    for (; i < n && _children[i]->_localZOrder < 0; ++i) _children[i]->visit(renderer, nodeToWorld, state);
    draw(renderer, nodeToWorld, state);
    for (; i < n; ++i) _children[i]->visit(renderer, nodeToWorld, state);
}

void Node::draw(Renderer&, const AffineTransform&, const DrawState&) {}

}  // namespace eng
