// FocusFrame: four solid bars around the target's box in screen coordinates.
#include "game/app/FocusFrame.h"

#include "engine/base/Redraw.h"
#include "engine/render/Renderer.h"

// The frame goes to the autorelease pool, so a caller that wants to keep it must retain it or add
// it to a parent.
FocusFrame* FocusFrame::create() {
    auto* frame = new FocusFrame();
    frame->autorelease();
    return frame;
}

FocusFrame::~FocusFrame() {
    // Releases the retained target; the cast gives the null the pointer type of _target.
    eng::assignRef(_target, static_cast<eng::Node*>(nullptr));
}

void FocusFrame::setTarget(eng::Node* target) {
    // The comparison must come before the assignment, which makes both equal; setting the same
    // target again asks for no redraw.
    if (target != _target) eng::Redraw::request();
    eng::assignRef(_target, target);
}

void FocusFrame::draw(eng::Renderer& renderer, const eng::AffineTransform&, const eng::DrawState&) {
    if (!_target || !_target->isRunning()) return;
    for (const eng::Node* n = _target; n; n = n->getParent())
        if (!n->isVisible()) return;  // a hidden button shows no focus
    // The box is in the parent's space, so the parent's transform, not the target's own, takes it
    // to the screen.
    const eng::Rect box = _target->getBoundingBox();
    const eng::Node* parent = _target->getParent();
    const eng::Rect world = parent ? parent->getNodeToWorldTransform().applyToRect(box) : box;
    const float t = kThickness;
    // The frame lies just outside the box: a box at (100, 50) of 80 x 30 gives x 96, y 46, w 88, h
    // 38, and the upper bar starts at 46 + 38 - 4 = 80, the box's upper edge.
    const float x = world.origin.x - t, y = world.origin.y - t;
    const float w = world.size.width + 2 * t, h = world.size.height + 2 * t;
    const eng::Color4B colour{255, 214, 64, 255};
    renderer.drawSolidRect(eng::Rect(x, y, w, t), colour);
    renderer.drawSolidRect(eng::Rect(x, y + h - t, w, t), colour);
    renderer.drawSolidRect(eng::Rect(x, y, t, h), colour);
    renderer.drawSolidRect(eng::Rect(x + w - t, y, t, h), colour);
}
