// Fades a node's opacity to a value; zero length acts in one step.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

namespace eng {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    uint8_t getTargetOpacity() const { return _to; }

protected:
    bool initWithDuration(float duration, uint8_t opacity);

    uint8_t _to = 255;
    uint8_t _from = 255;
};

}  // namespace eng
