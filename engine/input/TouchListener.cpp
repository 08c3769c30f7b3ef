// Touch listener factory.
#include "engine/input/TouchListener.h"

namespace eng {

TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    l->autorelease();
    return l;
}

}  // namespace eng
