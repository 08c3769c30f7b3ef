// Visibility off.
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace eng {

Hide* Hide::create() {
    auto* a = new Hide();
    a->autorelease();
    return a;
}

void Hide::execute() {
    // The target is set by startWithTarget and cleared by stop, so executing outside that span
    // changes nothing.
    if (_target) _target->setVisible(false);
}

FiniteTimeAction* Hide::reverse() const {
    return Show::create();
}

}  // namespace eng
