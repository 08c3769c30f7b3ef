// Installs the game's screen flow before any test runs, as the game does at start-up.
#include "game/flow/GameFlow.h"

namespace {
const bool kInstalled = [] {
    gameflow::install();
    return true;
}();
}  // namespace
