// Calls a function once (zero length); in a sequence it runs in the frame the previous action ends.
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace eng {

class CallFunction : public ActionInstant {
public:
    static CallFunction* create(std::function<void()> fn);

    void execute() override;
    FiniteTimeAction* reverse() const override;

protected:
    std::function<void()> _fn;
};

}  // namespace eng
