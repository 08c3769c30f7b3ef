// The frame drawn around the button that the keyboard or the controller has focused on a menu screen.
#pragma once

#include "engine/scene/Node.h"

// Lies on top of its scene and draws a bright frame around its target's box, wherever the target is now.
// The target is retained while shown; the frame takes no touches.
class FocusFrame : public eng::Node {
public:
    static FocusFrame* create();
    ~FocusFrame() override;

    void setTarget(eng::Node* target);
    eng::Node* target() const { return _target; }
    void draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld,
              const eng::DrawState& state) override;

    static constexpr float kThickness = 4;

private:
    FocusFrame() = default;
    eng::Node* _target = nullptr;
};
