// A scenario script: one command a line, checked as a whole before the run starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/GamePad.h"
#include "engine/input/KeyCode.h"

struct ScriptCommand {
    enum class Kind {
        Frames,
        Tap,
        Press,
        Release,
        Down,
        Move,
        Up,
        Cancel,
        Key,
        KeyDown,
        KeyUp,
        Pad,
        PadDown,
        PadUp,
        Stick,
        Background,
        Foreground,
        Set,
        Dump,
        Screenshot,
        Text
    };

    Kind kind = Kind::Frames;
    int line = 0;       // 1-based line in the file
    std::string text;   // the line as written, for messages
    int64_t count = 0;  // frames
    std::string name;   // node name (tap, press), key name, field (set), file (screenshot), typed text
    eng::KeyCode key = eng::KeyCode::NONE;
    eng::PadButton pad = eng::PadButton::A;
    float x = 0, y = 0;  // down, move, stick
    int finger = 0;
    std::vector<std::string> values;  // set
    // 1 for a `p2` line (player 2 of a versus game), else 0.
    int player = 0;
};

class Script {
public:
    // Blank lines and lines starting with '#' are skipped. On the first malformed line (unknown command,
    // wrong arguments, unknown key or Global field, bad value, `p2` before a command it cannot go with)
    // returns nothing and sets `error` to "<file>:<line>: <problem>: <the line>".
    static std::optional<std::vector<ScriptCommand>> parse(const std::string& text,
                                                           const std::string& fileName, std::string& error);
    // Fighter values `set` accepts besides the Global fields.
    static bool isFighterField(const std::string& name);
    // What `p2 tap` and `p2 press` touch: the pad's zones and the four buttons.
    static bool isPlayer2Target(const std::string& name);
};
