// Moves a node to a position; the last frame lands exactly on it.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(float duration, const Vec2& position);

    Vec2 _end;
    Vec2 _start;
};

}  // namespace eng
