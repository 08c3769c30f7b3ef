// Script: a line is split into words; each command checks its own words.
#include "game/app/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "game/core/Global.h"
#include "game/core/GlobalFields.h"

namespace {

using Kind = ScriptCommand::Kind;

// Accepts a word only when strtoll uses all of it: "12x" stops at the x, so *end is not the
// terminating zero and the word is refused. `out` is written on success alone, so a caller's
// default survives a bad word.
bool toInt(const std::string& word, int64_t& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    if (*end || errno) return false;
    out = value;
    return true;
}

// strtof reads "nan" and "inf" without an error, hence the isfinite test. Without it a NaN would
// pass the range check of `stick`, since NaN > 1 is false.
bool toFloat(const std::string& word, float& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(word.c_str(), &end);
    if (*end || errno || !std::isfinite(value)) return false;
    out = value;
    return true;
}

constexpr int kMaxFinger = 9;

// Reads the optional finger word at `index`; true when absent or valid.
bool optionalFinger(const std::vector<std::string>& words, size_t index, ScriptCommand& command,
                    std::string& problem) {
    if (words.size() <= index) return true;
    int64_t finger = 0;
    // A word after the finger is an error too: `release 1 2` has three words, more than index 1 +
    // 1.
    if (words.size() > index + 1 || !toInt(words[index], finger) || finger < 0 || finger > kMaxFinger) {
        problem = "the finger must be a number from 0 to " + std::to_string(kMaxFinger);
        return false;
    }
    command.finger = static_cast<int>(finger);
    return true;
}

// Needs at least one word. The kind and some operands are stored before the checks finish, so a
// command is usable only when this returns true; otherwise `problem` says why.
bool parseLine(const std::vector<std::string>& words, ScriptCommand& command, std::string& problem) {
    const std::string& verb = words[0];
    const size_t args = words.size() - 1;
    auto noArgs = [&](Kind kind) {
        command.kind = kind;
        if (args != 0) problem = verb + " takes no arguments";
        return args == 0;
    };
    if (verb == "frames") {
        command.kind = Kind::Frames;
        // The argument count is tested first because words[1] does not exist on a bare `frames`
        // line. `frames 0` is valid and steps nothing.
        if (args != 1 || !toInt(words[1], command.count) || command.count < 0) {
            problem = "frames wants one frame count of 0 or more";
            return false;
        }
        return true;
    }
    if (verb == "tap" || verb == "press") {
        command.kind = verb == "tap" ? Kind::Tap : Kind::Press;
        if (args < 1 || args > 2) {
            problem = verb + " wants a node name and an optional finger";
            return false;
        }
        // The name is not looked up here: it has to match a node of the scene running when the
        // command is reached, so ScriptRunner finds it then.
        command.name = words[1];
        return optionalFinger(words, 2, command, problem);
    }
    if (verb == "release" || verb == "up" || verb == "cancel") {
        command.kind = verb == "release" ? Kind::Release : verb == "up" ? Kind::Up : Kind::Cancel;
        return optionalFinger(words, 1, command, problem);
    }
    if (verb == "down" || verb == "move") {
        command.kind = verb == "down" ? Kind::Down : Kind::Move;
        if (args < 2 || args > 3 || !toFloat(words[1], command.x) || !toFloat(words[2], command.y)) {
            problem = verb + " wants X Y in design points and an optional finger";
            return false;
        }
        return optionalFinger(words, 3, command, problem);
    }
    if (verb == "key" || verb == "keydown" || verb == "keyup") {
        command.kind = verb == "key" ? Kind::Key : verb == "keydown" ? Kind::KeyDown : Kind::KeyUp;
        if (args != 1) {
            problem = verb + " wants one key name";
            return false;
        }
        command.name = words[1];
        command.key = eng::keyCodeFromName(words[1]);
        if (command.key == eng::KeyCode::NONE) {
            problem = "unknown key '" + words[1] + "'";
            return false;
        }
        return true;
    }
    if (verb == "pad") {
        command.kind = Kind::Pad;
        if (args < 1 || args > 2 || (args == 2 && words[2] != "down" && words[2] != "up")) {
            problem = "pad wants a controller button and an optional down or up";
            return false;
        }
        const auto button = eng::padButtonFromName(words[1]);
        if (!button) {
            problem = "unknown controller button '" + words[1] +
                      "' (a b x y back guide start leftstick rightstick leftshoulder rightshoulder dpup "
                      "dpdown dpleft dpright)";
            return false;
        }
        command.name = words[1];
        command.pad = *button;
        // A bare `pad a` stays Kind::Pad, a press and a release in one command; the third word
        // turns it into one half of that.
        if (args == 2) command.kind = words[2] == "down" ? Kind::PadDown : Kind::PadUp;
        return true;
    }
    if (verb == "stick") {
        command.kind = Kind::Stick;
        if (args != 2 || !toFloat(words[1], command.x) || !toFloat(words[2], command.y) ||
            std::fabs(command.x) > 1 || std::fabs(command.y) > 1) {
            problem = "stick wants X Y from -1 to 1 (x right, y up)";
            return false;
        }
        return true;
    }
    if (verb == "background") return noArgs(Kind::Background);
    if (verb == "foreground") return noArgs(Kind::Foreground);
    if (verb == "dump") return noArgs(Kind::Dump);
    if (verb == "screenshot") {
        command.kind = Kind::Screenshot;
        if (args != 1) {
            problem = "screenshot wants one file name";
            return false;
        }
        command.name = words[1];
        return true;
    }
    if (verb == "text") {
        command.kind = Kind::Text;
        if (args != 1) {
            problem = "text wants one word to type (no spaces)";
            return false;
        }
        command.name = words[1];
        return true;
    }
    if (verb == "set") {
        command.kind = Kind::Set;
        if (args < 2) {
            problem = "set wants a field and its value(s)";
            return false;
        }
        command.name = words[1];
        command.values.assign(words.begin() + 2, words.end());
        // Fighter values are told apart before the Global lookup below. Only the number can be
        // checked now; whether a fight is running is known when the command runs.
        if (Script::isFighterField(command.name)) {
            float value = 0;
            if (command.values.size() != 1 || !toFloat(command.values[0], value)) {
                problem = command.name + " wants one number";
                return false;
            }
            return true;
        }
        if (!GlobalFields::has(command.name)) {
            problem = "no Global field or fighter value called '" + command.name + "'";
            return false;
        }
        // Check the values on a scratch object; the run sets the real one.
        Global* scratch = new Global();
        // The result is kept so that the scratch object is released whether the values are good or
        // bad.
        const bool ok = GlobalFields::set(*scratch, command.name, command.values, problem);
        scratch->release();
        return ok;
    }
    problem = "unknown command '" + verb + "'";
    return false;
}

// A `p2` line: player 2 has keys, a controller and a pad and buttons of its own, but no touch screen.
bool parsePlayer2Line(const std::vector<std::string>& words, ScriptCommand& command, std::string& problem) {
    const char* const kUse = "p2 goes before tap, press, release, key, keydown, keyup, pad or stick";
    if (words.size() < 2) {
        problem = kUse;
        return false;
    }
    // Without the prefix the rest is an ordinary line, so player 2's commands share parseLine's
    // argument checks.
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    const std::string& verb = rest[0];
    if (verb == "p2") {
        problem = kUse;
        return false;
    }
    // Refused by verb before the arguments are read, so `p2 down` without coordinates gets the
    // reason that matters, not a complaint about X and Y.
    if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel") {
        problem = "player 2 has no touch screen: use p2 press with a pad zone or a button";
        return false;
    }
    if (!parseLine(rest, command, problem)) return false;
    // The test is on the kind, not the verb, because `pad a` and `pad a down` differ only there. A
    // line such as `p2 frames 5` gets through parseLine and is turned away by the default case.
    switch (command.kind) {
        case Kind::Tap:
        case Kind::Press:
            if (!Script::isPlayer2Target(command.name)) {
                problem = "p2 " + verb +
                          " wants a pad zone (up down right left right_up right_down left_up left_down) or a "
                          "button (ti qingji zhongji fangyu)";
                return false;
            }
            break;
        case Kind::Release:
        case Kind::Key:
        case Kind::KeyDown:
        case Kind::KeyUp:
        case Kind::Pad:
        case Kind::PadDown:
        case Kind::PadUp:
        case Kind::Stick:
            break;
        default:
            problem = kUse;
            return false;
    }
    // Set last, on the accepted path. It counts from 0, so 1 is the second player;
    // ScriptRunner::execute sends such a command to executePlayer2.
    command.player = 1;
    return true;
}

}  // namespace

// Exact, case-sensitive match. The runner treats a name found in DesktopControls::kZoneNames as a
// pad zone and any other as a button, so the zone names here and there must agree.
bool Script::isPlayer2Target(const std::string& name) {
    for (const char* target : {"up", "down", "right", "left", "right_up", "right_down", "left_up",
                               "left_down", "ti", "qingji", "zhongji", "fangyu"})
        if (name == target) return true;
    return false;
}

// Each name is a fighter and a value joined by one dot; the runner cuts it there, so a new name
// must keep that shape.
bool Script::isFighterField(const std::string& name) {
    return name == "player.hp" || name == "player.mp" || name == "ai.hp" || name == "ai.mp" ||
           name == "player2.hp" || name == "player2.mp";
}

// Stops at the first bad line and drops the commands already read, so a script with a mistake near
// its end runs nothing at all. Text without commands gives an empty list, which is a success.
std::optional<std::vector<ScriptCommand>> Script::parse(const std::string& text, const std::string& fileName,
                                                        std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline removes the line feed but leaves the carriage return of a Windows line ending,
        // which would otherwise end up in command.text and in messages.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A NUL byte would cut a word short unseen (a text file has none): the line is refused.
        if (line.find('\0') != std::string::npos) {
            error = fileName + ":" + std::to_string(number) + ": a NUL byte in the line (not a text file?)";
            return std::nullopt;
        }
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;) words.push_back(word);
        // `words` holds no empty strings, so words[0][0] exists. A # further along is an ordinary
        // word: `frames 5 # wait` fails for having too many arguments.
        if (words.empty() || words[0][0] == '#') continue;
        ScriptCommand command;
        command.line = number;
        command.text = line;
        std::string problem;
        const bool parsed =
            words[0] == "p2" ? parsePlayer2Line(words, command, problem) : parseLine(words, command, problem);
        if (!parsed) {
            error = fileName + ":" + std::to_string(number) + ": " + problem + ": " + line;
            return std::nullopt;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}
