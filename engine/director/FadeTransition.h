// Scene change through a colour (black by default): the old scene fades out, then the new one fades in.
#pragma once

#include "engine/director/TransitionScene.h"

namespace eng {

class FadeTransition : public TransitionScene {
public:
    static FadeTransition* create(float seconds, Scene* incoming, Color3B through = Color3B::black());

protected:
    void drawTransition(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parent,
                        float progress) override;

private:
    FadeTransition() = default;
    Color3B _through;
};

}  // namespace eng
