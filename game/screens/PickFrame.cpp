// PickFrame: a soft gold glow with a bright rim, in screen coordinates.
#include "game/screens/PickFrame.h"

#include "engine/base/Redraw.h"
#include "engine/render/Renderer.h"

// Keeps one node, handed over through setTarget, and on each draw reads its box afresh and paints
// three nested borders around it, so the frame follows a target that moves or scales without
// another call.
PickFrame* PickFrame::create() {
    auto* frame = new PickFrame();
    frame->autorelease();
    return frame;
}

PickFrame::~PickFrame() {
    // Assigning null gives up the reference that setTarget took.
    eng::assignRef(_target, static_cast<eng::Node*>(nullptr));
}

void PickFrame::setTarget(eng::Node* target) {
    if (target != _target) eng::Redraw::request();
    eng::assignRef(_target, target);
}

void PickFrame::draw(eng::Renderer& renderer, const eng::AffineTransform&, const eng::DrawState&) {
    if (!_target || !_target->isRunning()) return;
    // A hidden ancestor hides the target while the target's own flag stays true, so the whole
    // chain is checked.
    for (const eng::Node* n = _target; n; n = n->getParent())
        if (!n->isVisible()) return;
    const eng::Rect box = _target->getBoundingBox();
    const eng::Node* parent = _target->getParent();
    // The box is already in the parent's space; the target's own transform would apply its
    // position and scale twice.
    const eng::Rect world = parent ? parent->getNodeToWorldTransform().applyToRect(box) : box;
    // Outside in: a faint glow, a warmer one, then the bright rim on the portrait's edge.
    const struct {
        float out, thickness;
        eng::Color4B colour;
    } rings[] = {{10, 5, {255, 200, 60, 90}}, {6, 4, {255, 210, 80, 170}}, {3, 4, {255, 244, 170, 255}}};
    // For a box 100 wide at x 0, the first ring starts at -10, is 120 wide and covers 10 to 5
    // points outside the edge; the last reaches from 3 outside to 1 inside.
    for (const auto& ring : rings) {
        const float x = world.origin.x - ring.out, y = world.origin.y - ring.out;
        const float w = world.size.width + 2 * ring.out, h = world.size.height + 2 * ring.out,
                    t = ring.thickness;
        renderer.drawSolidRect(eng::Rect(x, y, w, t), ring.colour);
        renderer.drawSolidRect(eng::Rect(x, y + h - t, w, t), ring.colour);
        // The sides stop short of the top and bottom strips, since overlapping translucent corners
        // would look brighter.
        renderer.drawSolidRect(eng::Rect(x, y + t, t, h - 2 * t), ring.colour);
        renderer.drawSolidRect(eng::Rect(x + w - t, y + t, t, h - 2 * t), ring.colour);
    }
}
