// The desktop controls of the game: keys and controller buttons bound to touches on the controller's widgets.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/DesktopInput.h"
#include "game/app/ControlsFile.h"

class ControllerScene;
namespace eng {
class Node;
class Widget;
}  // namespace eng

// Targets: the pad zones "up" ... "left_down" and the buttons "ti", "qingji", "zhongji", "fangyu", "fight"
// of the running screen's controller (while it is shown and not frozen), and the fight's "pause" button
// (while shown). A zone is touched at its centre, pulled toward the knob where needed, so that the knob
// is grabbed and a move to it keeps that zone.
class DesktopControls {
public:
    // The zones in the order of the directions (up, down, right, left, right_up, right_down, left_up,
    // left_down).
    static const std::array<std::string, 8> kZoneNames;

    // Binds `input` to `bindings` (replacing what it had) and points it at the running screen. While a
    // versus game is on (versus::current()), the two players' bindings hold instead, player 2's going to
    // Player2Input.
    static void install(eng::DesktopInput& input, const ControlsFile::Bindings& bindings);
    // Reads "controls.txt" of the settings folder (each bad line is logged under the tag "controls") and
    // installs the result.
    static void installFromSettings(eng::DesktopInput& input);

    // Where `target` can be touched in the running screen now.
    static std::optional<eng::TouchTarget> locate(const std::string& target);
    // The controller of the running screen that takes touches now (shown, not frozen), or nullptr.
    static ControllerScene* activeController();
    // The front-most shown controller of the running screen, frozen or not, or nullptr.
    static ControllerScene* shownController();
    // The point (pad space) at which a finger on `zone` grabs the knob and starts that zone's operation.
    static eng::Vec2 zoneTouchPoint(const ControllerScene& controller, const eng::Widget* zone);

    // Screens without a controller to play on (menus, the pause overlay, the result): the directions move
    // a focus (a tint) over the buttons a finger could press, and Return or the controller's A press the
    // focused one ("focus" is the fallback target of "fight" and "qingji").
    static const char* const kFocusTarget;
    // The buttons a finger could press on such a screen, in draw order (none while a controller is active).
    static std::vector<eng::Node*> menuButtons();
    // Moves the focus to the nearest button that way (the first move: to the button nearest the middle);
    // false when the screen has no buttons for it.
    static bool moveFocus(eng::PadDirection direction);
    static eng::Node* focusedButton();
};
