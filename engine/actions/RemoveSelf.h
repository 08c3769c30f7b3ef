// Removes the node from its parent with cleanup (zero length); ends a sequence of a throw-away node.
#pragma once

#include "engine/actions/Action.h"

namespace eng {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void execute() override;
};

}  // namespace eng
