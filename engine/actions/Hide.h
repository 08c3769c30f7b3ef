// Makes a node invisible (zero length).
#pragma once

#include "engine/actions/Action.h"

namespace eng {

class Hide : public ActionInstant {
public:
    static Hide* create();
    void execute() override;
    FiniteTimeAction* reverse() const override;
};

}  // namespace eng
