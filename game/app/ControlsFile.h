// The desktop controls: default keys and controller buttons, and the remapping file that overrides them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/GamePad.h"
#include "engine/input/KeyCode.h"

// The file is "controls.txt" in the settings folder (see docs/controls-file.md). A line
// "ACTION = KEY, KEY..." replaces the keys of one action, "pad ACTION = BUTTON, ..." its controller
// buttons; "none" leaves the action without any. A bad line is reported and ignored. Lines starting
// "p1 " or "p2 " do the same for player 1 or player 2 of two people on one machine (player 2 has the
// pad and the four buttons only); the one-player lines never touch them, nor they the one-player ones.
class ControlsFile {
public:
    enum class Action : int {
        Up,
        Down,
        Left,
        Right,
        Ti,
        Qingji,
        Zhongji,
        Fangyu,
        Fight,
        Pause,
        Back,
        FullScreen,
        Count
    };
    static constexpr size_t kActionCount = size_t(Action::Count);

    struct Set {
        std::array<std::vector<eng::KeyCode>, kActionCount> keys;
        std::array<std::vector<eng::PadButton>, kActionCount> pad;
        const std::vector<eng::KeyCode>& keysOf(Action a) const { return keys[size_t(a)]; }
        const std::vector<eng::PadButton>& padOf(Action a) const { return pad[size_t(a)]; }
    };
    // One player's controls, and (`versus`) player 1's and player 2's when two play. The two players share
    // the keyboard, so no key is both players'; each has a controller of its own.
    struct Bindings : Set {
        std::array<Set, 2> versus;
    };
    // The actions player 2 has: the pad's four sides and the four buttons.
    static bool isPlayer2Action(Action action);

    static const char* kFileName;  // "controls.txt"

    // Arrows and WASD, J K L I, Return, P, Escape, F11; d-pad, X A B Y, Start, Back. Two players: player
    // 1 W A S D, F G H T (ti, qingji, zhongji, fangyu), Return, P, Escape, F11 and the first controller as
    // above; player 2 the arrows, keypad 1 2 3 0 and the second controller's d-pad and X A B Y.
    static Bindings defaults();
    // The defaults with every good line of `text` applied; each bad line adds
    // "<file>:<line>: <problem>: <the line>" to `problems`.
    static Bindings parse(const std::string& text, const std::string& fileName,
                          std::vector<std::string>& problems);
    // Reads `path`: a missing file gives the defaults and no problem; an unreadable one is a problem.
    static Bindings load(const std::string& path, std::vector<std::string>& problems);

    // "up", "down", "left", "right", "ti", "qingji", "zhongji", "fangyu", "fight", "pause", "back",
    // "fullscreen".
    static const char* actionName(Action action);
    static std::optional<Action> actionFromName(const std::string& name);
};
