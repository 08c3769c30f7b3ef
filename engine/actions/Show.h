// Makes a node visible (zero length).
#pragma once

#include "engine/actions/Action.h"

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();
    void execute() override;
    FiniteTimeAction* reverse() const override;
};

}  // namespace eng
