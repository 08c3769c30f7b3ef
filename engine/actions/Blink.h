// Blinks a node a number of times over a duration; its visibility is restored when the blink ends.
#pragma once

#include "engine/actions/Action.h"

namespace eng {

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    bool initWithDuration(float duration, int times);

    int _times = 1;
    bool _originalVisible = true;
};

}  // namespace eng
