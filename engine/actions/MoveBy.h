// Moves a node by an offset; moves running together on one node add up.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;
    const Vec2& getDelta() const { return _delta; }

protected:
    bool initWithDuration(float duration, const Vec2& delta);

    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

}  // namespace eng
