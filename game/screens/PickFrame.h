// The glowing frame around the portrait of the hero the player has picked.
#pragma once

#include "engine/scene/Node.h"

// Draws around its target's box wherever the target is; nothing without a target. The target is retained;
// the frame takes no touches and is no button, so taps and the keyboard focus are as without it.
class PickFrame : public eng::Node {
public:
    static PickFrame* create();
    ~PickFrame() override;

    void setTarget(eng::Node* target);
    eng::Node* target() const { return _target; }
    void draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld,
              const eng::DrawState& state) override;

private:
    PickFrame() = default;
    eng::Node* _target = nullptr;
};
