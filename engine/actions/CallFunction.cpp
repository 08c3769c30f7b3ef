// A callback as an action.
#include "engine/actions/CallFunction.h"

namespace eng {

CallFunction* CallFunction::create(std::function<void()> fn) {
    auto* a = new CallFunction();
    a->_fn = std::move(fn);
    a->autorelease();
    return a;
}

void CallFunction::execute() {
    if (_fn) _fn();
}

// Copies the callback into a new action, so the reverse calls the same function again rather than
// undoing its effect.
FiniteTimeAction* CallFunction::reverse() const {
    return CallFunction::create(_fn);
}

}  // namespace eng
