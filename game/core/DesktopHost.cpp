// DesktopHost: one handler, called on the main thread.
#include "game/core/DesktopHost.h"

namespace {
std::function<void()>& handler() {
    static std::function<void()> instance;
    return instance;
}
}  // namespace

void DesktopHost::setBackKeyHandler(std::function<void()> newHandler) {
    handler() = std::move(newHandler);
}

void DesktopHost::backKeyReleasedOnMenu() {
    if (handler()) handler()();
}
