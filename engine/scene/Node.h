// The scene-graph node: transform, children, lifecycle, schedules, actions and drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Redraw.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawState.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

class Action;
class Renderer;
class Touch;

// Node space: (0,0)-(content size), y up. Node-to-parent transform:
// translate(position) * rotate(rotation, clockwise) * scale * translate(-anchor * content size).
// Ownership: a node retains its children; removing a child releases it. Factories return
// auto-released nodes. Subclasses that override onEnter/onExit/cleanup/pause/resume call the base.
class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // Children, kept sorted by local z order, then by the order they were added.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // With cleanup the child's (and its subtree's) actions, schedules and listeners are stopped.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    // Moves the child behind its new z-order siblings (as if it had just been added with that z).
    void reorderChild(Node* child, int localZOrder);
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth first, this node's children before their children; this node itself is not matched.
    Node* findChildByNameRecursive(const std::string& name) const;
    Node* getParent() const { return _parent; }

    // Transform.
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    // Normalised (0..1) over the content size; a plain Node has (0,0).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchor; }
    Vec2 getAnchorPointInPoints() const {
        return {_anchor.x * _contentSize.width, _anchor.y * _contentSize.height};
    }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    // A negative x scale mirrors the node around its anchor.
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise positive.
    void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    // Multiplies down to the children when drawn.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    // Tint, multiplied down to the children when drawn.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // Space conversions; world is the design space of the root of the tree (the running scene).
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // Content rectangle (0,0,w,h) mapped into the parent's space, axis aligned.
    virtual Rect getBoundingBox() const;
    // Whether a design-space point lies on the content rectangle (edges included), in any rotation.
    bool hitTest(const Vec2& world) const;

    // Schedules with this node as the target (see Scheduler for the timing rules).
    void scheduleUpdate();
    void unscheduleUpdate();
    // Called every frame once scheduleUpdate() was called.
    virtual void update(float dt);
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0,
                  unsigned repeat = REPEAT_FOREVER, float delay = 0);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAll();

    // Actions on this node (see ActionManager). runAction returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t runningActionCount() const;

    // A paused node's own schedules, actions and stepper stop, and the touch and key listeners of the
    // node and of everything beneath it get no events; the children's schedules and actions go on.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    // Lifecycle: onEnter when the node joins the running scene, onExit when it leaves (both also for
    // the whole subtree). cleanup() stops the actions, stepper, schedules and listeners of the subtree.
    virtual void onEnter();
    virtual void onTransitionFinished();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // Draws the subtree: children with z < 0, then this node, then the rest. Invisible nodes draw
    // nothing, nor do their children.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parent);
    // Draws this node alone (nothing for a plain Node). `state` already holds this node's opacity and colour.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state);

    // Nodes alive in the process (for leak checks).
    static int liveNodeCount();

    // Order of arrival among siblings; compares draw order of siblings with equal z.
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }

protected:
    Node();

    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);
    // Every change of what the node shows goes through here, which also asks for a redraw.
    void markTransformDirty() {
        _transformDirty = true;
        Redraw::request();
    }

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    Vec2 _position;
    Vec2 _anchor;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color = Color3B::white();
    int _localZOrder = 0;
    int _tag = -1;
    std::string _name;
    bool _running = false;
    bool _paused = false;
    uint64_t _orderOfArrival = 0;

private:
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
};

}  // namespace eng
