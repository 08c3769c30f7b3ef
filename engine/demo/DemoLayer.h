// Demo screen: sprites moving, fading, turning and mirrored; a tap makes a burst; every few seconds the
// next screen comes in through a fade or a page turn.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Scene;
}

namespace demo {

class DemoLayer : public eng::Layer {
public:
    // `round` picks the colours and which transition leads to the next screen.
    static eng::Scene* scene(int round);
    static DemoLayer* create(int round);

    // Name of the generated ball picture in the texture cache.
    static constexpr const char* kBallPicture = "demo/ball.png";
    static void makeBallPicture();

private:
    DemoLayer() = default;
    bool initWithRound(int round);
    void burst(eng::Vec2 at);

    int _round = 0;
};

}  // namespace demo
