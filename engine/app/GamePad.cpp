// GamePad: the button name table.
#include "engine/app/GamePad.h"

namespace eng {

namespace {
// Converts controller buttons to and from their text names through one table indexed by the enum's
// value, so the entries must keep PadButton's order.
const char* const kButtonNames[] = {"a",
                                    "b",
                                    "x",
                                    "y",
                                    "back",
                                    "guide",
                                    "start",
                                    "leftstick",
                                    "rightstick",
                                    "leftshoulder",
                                    "rightshoulder",
                                    "dpup",
                                    "dpdown",
                                    "dpleft",
                                    "dpright"};
// Catches a missing or extra name at compile time, but not two names in swapped places.
static_assert(sizeof(kButtonNames) / sizeof(kButtonNames[0]) == size_t(PadButton::Count));
}  // namespace

std::optional<PadButton> padButtonFromName(const std::string& name) {
    // Exact, case-sensitive match: "dpup" gives DpadUp, while "DpUp" gives nullopt.
    for (int i = 0; i < int(PadButton::Count); ++i)
        if (name == kButtonNames[i]) return PadButton(i);
    return std::nullopt;
}

std::string padButtonName(PadButton button) {
    const int i = int(button);
    // Count, or a stray integer cast to PadButton, gives an empty string instead of a read past
    // the table.
    return i >= 0 && i < int(PadButton::Count) ? kButtonNames[i] : "";
}

}  // namespace eng
