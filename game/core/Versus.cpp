// Versus: the picks and player 2's frame of input. Limits: main thread only.
#include "game/core/Versus.h"

namespace versus {

namespace {
Setup g_setup;
input::Frame g_pending;
}  // namespace

Setup& current() {
    return g_setup;
}

void reset() {
    g_setup = Setup{};
    g_pending = input::Frame{};
}

void push(input::Kind kind, uint8_t arg) {
    g_pending.push(kind, arg);
}

void setFlags(uint8_t flags) {
    g_pending.flags |= flags;
}

input::Frame take() {
    const input::Frame frame = g_pending;
    g_pending = input::Frame{};
    return frame;
}

}  // namespace versus
