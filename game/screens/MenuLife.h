// A little life on the main menu: clouds drifting across the evening sky, birds crossing, the pagoda's
// windows flickering like lanterns.
#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

// Drawn over the menu's background and under its title; takes no touches. Moves by its own frame count
// (no randomness, no clock), so every run shows the same sky.
class MenuLife : public eng::Node {
public:
    static MenuLife* create();

    void update(float dt) override;
    void draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld,
              const eng::DrawState& state) override;
    int64_t frame() const { return frames; }

private:
    // Frames per picture of the moving sky (15 a second).
    static constexpr int64_t kFramesPerPicture = 4;

    MenuLife() = default;
    bool init() override;
    int64_t frames = 0;
};
