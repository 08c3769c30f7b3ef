// Waits for a duration (used inside sequences).
#pragma once

#include "engine/actions/Action.h"

namespace eng {

class Delay : public ActionInterval {
public:
    static Delay* create(float duration);

    void update(float) override {}
    FiniteTimeAction* reverse() const override;
};

}  // namespace eng
