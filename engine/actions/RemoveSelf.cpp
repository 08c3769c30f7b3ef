// Removal of the target as the last step of a sequence.
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace eng {

RemoveSelf* RemoveSelf::create() {
    auto* a = new RemoveSelf();
    a->autorelease();
    return a;
}

void RemoveSelf::execute() {
    if (_target) _target->removeFromParentAndCleanup(true);
}

}  // namespace eng
