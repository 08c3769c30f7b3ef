// Scales a node to a factor (x and y alike or each its own); zero length acts in one step.
#pragma once

#include "engine/actions/Action.h"

namespace eng {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(float duration, float scaleX, float scaleY);

    float _endX = 1, _endY = 1;
    float _startX = 1, _startY = 1;
};

}  // namespace eng
