// Game-controller buttons and axes as the engine names them, independent of any backend.
#pragma once

#include <optional>
#include <string>

namespace eng {

// Positions on an ordinary game controller: A is the bottom face button, B the right, X the left, Y the top.
enum class PadButton : int {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Axes normalised to -1..1 with x to the right and y up (triggers 0..1).
enum class PadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Lower-case names: "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
// "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright".
std::optional<PadButton> padButtonFromName(const std::string& name);
std::string padButtonName(PadButton button);

}  // namespace eng
