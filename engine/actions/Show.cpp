// Visibility on.
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace eng {

// Turns the target's visibility on, doing nothing without a target; its reverse is a new Hide
// action.
Show* Show::create() {
    auto* a = new Show();
    a->autorelease();
    return a;
}

void Show::execute() {
    if (_target) _target->setVisible(true);
}

FiniteTimeAction* Show::reverse() const {
    return Hide::create();
}

}  // namespace eng
