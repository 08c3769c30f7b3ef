// ControlsFile: line-by-line parsing; the file's lines win over the defaults, earlier lines over later ones.
// Limits: key names are the engine's (keyCodeFromName); the back key (Escape) can only be the back action.
#include "game/app/ControlsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>

namespace {

using Action = ControlsFile::Action;
using eng::KeyCode;
using eng::PadButton;

// Indexed by the value of Action: actionName reads entry i for action i, and actionFromName casts
// the index back, so the order must follow the enum. The assertion below catches a wrong count,
// not two swapped names.
const char* const kActionNames[] = {"up",      "down",   "left",  "right", "ti",   "qingji",
                                    "zhongji", "fangyu", "fight", "pause", "back", "fullscreen"};
static_assert(sizeof(kActionNames) / sizeof(kActionNames[0]) == ControlsFile::kActionCount);

// Text of blanks alone gives an empty string, since b then runs up to e. The casts matter because
// isspace is undefined for a negative char, which a byte of a UTF-8 name can be.
std::string trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Items come back trimmed and in lower case: "J, ,K" gives "j", "" and "k". The result holds at
// least one item, so a line with nothing after its '=' is reported as an empty name.
std::vector<std::string> splitList(const std::string& text) {
    // Every comma separates two items, so "j," has an empty second one.
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        items.push_back(lower(trim(text.substr(start, comma - start))));
    items.push_back(lower(trim(text.substr(start))));
    return items;
}

// Clears the value from the lists of every action, the one being bound included, so callers store
// the new list after this call.
template <typename T>
void removeEverywhere(std::array<std::vector<T>, ControlsFile::kActionCount>& lists, T value) {
    for (auto& list : lists) list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// `player` counts from 0, with -1 for the one-player set, while the message counts from 1: the
// action "ti" with player 1 reads "'ti' of player 2".
std::string problemOwner(size_t action, int player) {
    const std::string name = std::string("'") + kActionNames[action] + "'";
    return player < 0 ? name : name + " of player " + std::to_string(player + 1);
}

}  // namespace

const char* ControlsFile::kFileName = "controls.txt";

// A value beyond the table gives an empty string rather than a null pointer.
const char* ControlsFile::actionName(Action action) {
    const size_t i = size_t(action);
    return i < kActionCount ? kActionNames[i] : "";
}

// The match is exact and the table is in lower case; parse lowers the left side before asking.
std::optional<ControlsFile::Action> ControlsFile::actionFromName(const std::string& name) {
    for (size_t i = 0; i < kActionCount; ++i)
        if (name == kActionNames[i]) return Action(i);
    return std::nullopt;
}

// A range test on the enum: Up to Fangyu must stay contiguous, and an action inserted between them
// becomes one that player 2 has too.
bool ControlsFile::isPlayer2Action(Action action) {
    return action >= Action::Up && action <= Action::Fangyu;
}

// The set's own lists serve one player, and `versus` holds one set for each of two. The two versus
// key lists share no key, because both players use the same keyboard. Actions not named here, such
// as Fight on a controller, keep an empty list.
ControlsFile::Bindings ControlsFile::defaults() {
    Bindings b;
    auto keys = [&b](Action a, std::vector<KeyCode> list) { b.keys[size_t(a)] = std::move(list); };
    auto pad = [&b](Action a, std::vector<PadButton> list) { b.pad[size_t(a)] = std::move(list); };
    // Two players: the keyboard split in halves, a controller each (the first as one player's).
    Set& one = b.versus[0];
    Set& two = b.versus[1];
    auto both = [](Set& set, Action a, std::vector<KeyCode> list) { set.keys[size_t(a)] = std::move(list); };
    both(one, Action::Up, {KeyCode::W});
    both(one, Action::Down, {KeyCode::S});
    both(one, Action::Left, {KeyCode::A});
    both(one, Action::Right, {KeyCode::D});
    both(one, Action::Ti, {KeyCode::F});
    both(one, Action::Qingji, {KeyCode::G});
    both(one, Action::Zhongji, {KeyCode::H});
    both(one, Action::Fangyu, {KeyCode::T});
    both(one, Action::Fight, {KeyCode::ENTER});
    both(one, Action::Pause, {KeyCode::P});
    both(one, Action::Back, {KeyCode::BACK});
    both(one, Action::FullScreen, {KeyCode::F11});
    both(two, Action::Up, {KeyCode::UP});
    both(two, Action::Down, {KeyCode::DOWN});
    both(two, Action::Left, {KeyCode::LEFT});
    both(two, Action::Right, {KeyCode::RIGHT});
    both(two, Action::Ti, {KeyCode::KEYPAD_1});
    both(two, Action::Qingji, {KeyCode::KEYPAD_2});
    both(two, Action::Zhongji, {KeyCode::KEYPAD_3});
    both(two, Action::Fangyu, {KeyCode::KEYPAD_0});
    keys(Action::Up, {KeyCode::UP, KeyCode::W});
    keys(Action::Down, {KeyCode::DOWN, KeyCode::S});
    keys(Action::Left, {KeyCode::LEFT, KeyCode::A});
    keys(Action::Right, {KeyCode::RIGHT, KeyCode::D});
    keys(Action::Ti, {KeyCode::J});
    keys(Action::Qingji, {KeyCode::K});
    keys(Action::Zhongji, {KeyCode::L});
    keys(Action::Fangyu, {KeyCode::I});
    keys(Action::Fight, {KeyCode::ENTER});
    keys(Action::Pause, {KeyCode::P});
    keys(Action::Back, {KeyCode::BACK});
    keys(Action::FullScreen, {KeyCode::F11});
    pad(Action::Up, {PadButton::DpadUp});
    pad(Action::Down, {PadButton::DpadDown});
    pad(Action::Left, {PadButton::DpadLeft});
    pad(Action::Right, {PadButton::DpadRight});
    // The face buttons sit like J K L and I: left, bottom, right, top.
    pad(Action::Ti, {PadButton::X});
    pad(Action::Qingji, {PadButton::A});
    pad(Action::Zhongji, {PadButton::B});
    pad(Action::Fangyu, {PadButton::Y});
    pad(Action::Pause, {PadButton::Start});
    pad(Action::Back, {PadButton::Back});
    // Copies the finished one-player buttons, so it must stay after the pad calls above.
    one.pad = b.pad;
    // Both players may hold the same buttons, as each has a controller. Player 2's pause and back
    // stay unbound.
    for (size_t a = 0; a < kActionCount; ++a)
        if (isPlayer2Action(Action(a))) two.pad[a] = b.pad[a];
    return b;
}

// A line is applied whole or reported and dropped, never half used. Taking a key that only a
// default holds moves it: after "ti = w", up keeps just the arrow key, ti has W, and J does
// nothing.
ControlsFile::Bindings ControlsFile::parse(const std::string& text, const std::string& fileName,
                                           std::vector<std::string>& problems) {
    Bindings result = defaults();
    // Keys and buttons given by an earlier good line; a later line may not take them. Index 0 is the one
    // player, 1 and 2 the two players.
    std::array<Set, 3> claimed;
    // Kept apart from `claimed` because a "none" line claims nothing, yet still counts as the
    // action's one line.
    std::array<std::array<bool, kActionCount>, 3> keysSet{}, padSet{};
    auto setOf = [&result](int player) -> Set& {
        return player < 0 ? result : result.versus[size_t(player)];
    };
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank and comment lines are skipped, so reported numbers match the file.
        ++number;
        // trim would drop the CR from `line`, but messages quote `raw`.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Editors on some systems start a UTF-8 file with a byte-order mark: it is not part of the line.
        if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        const std::string line = trim(raw);
        // '#' starts a comment only at the head of a line; in "up = w # x" the whole "w # x" is
        // looked up as a key name.
        if (line.empty() || line[0] == '#') continue;
        // Only records the message; each caller must still `continue` to drop the line.
        auto fail = [&](const std::string& problem) {
            problems.push_back(fileName + ":" + std::to_string(number) + ": " + problem + ": " + raw);
        };
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            fail("expected ACTION = KEY, KEY... or pad ACTION = BUTTON, ...");
            continue;
        }
        std::string left = lower(trim(line.substr(0, eq)));
        // Removes a leading word only when a blank follows it. A lone "pad" therefore stays in
        // `left` and is reported as an unknown action.
        auto takeWord = [&left](const char* word) {
            const size_t n = std::strlen(word);
            if (left.rfind(word, 0) != 0 || left.size() <= n ||
                !std::isspace(static_cast<unsigned char>(left[n])))
                return false;
            left = trim(left.substr(n));
            return true;
        };
        // The player comes before "pad": "p2 pad up" is read, while "pad p2 up" leaves "p2 up",
        // which is no action.
        const int player = takeWord("p1") ? 0 : takeWord("p2") ? 1 : -1;
        const bool isPad = takeWord("pad");
        const auto action = actionFromName(left);
        if (!action) {
            fail("unknown action '" + left +
                 "' (up down left right ti qingji zhongji fangyu fight pause back fullscreen)");
            continue;
        }
        if (player == 1 && !isPlayer2Action(*action)) {
            fail("player 2 has only up down left right ti qingji zhongji fangyu");
            continue;
        }
        const size_t a = size_t(*action);
        // Shifts player -1, 0, 1 to index 0, 1, 2 of the claim tables.
        const size_t slot = size_t(player + 1);
        // Keys and buttons are tracked separately, so an action may have one line of each. A
        // rejected line sets no flag, and a later line for the same action can still succeed.
        if (isPad ? padSet[slot][a] : keysSet[slot][a]) {
            fail(std::string("the ") + (isPad ? "controller buttons" : "keys") + " of " +
                 problemOwner(a, player) + " were already given on an earlier line");
            continue;
        }
        const std::vector<std::string> names = splitList(line.substr(eq + 1));
        // "none" counts only when alone; in a longer list it is looked up like any other name.
        const bool none = names.size() == 1 && names[0] == "none";
        // The two players share the keyboard: a key claimed for either is taken; controllers are apart.
        std::vector<int> keyRivals = player < 0 ? std::vector<int>{-1} : std::vector<int>{0, 1};
        std::string problem;
        Set& target = setOf(player);
        if (isPad) {
            // Gathered aside first, so a bad name late in the list leaves the bindings untouched.
            std::vector<PadButton> buttons;
            for (const std::string& name : none ? std::vector<std::string>{} : names) {
                const auto button = eng::padButtonFromName(name);
                if (!button) {
                    problem = name.empty() ? "an empty button name (use none for no button)"
                                           : "unknown controller button '" + name + "'";
                    break;
                }
                for (size_t other = 0; other < kActionCount && problem.empty(); ++other)
                    if (std::count(claimed[slot].pad[other].begin(), claimed[slot].pad[other].end(), *button))
                        problem = "button '" + name + "' is already given to " + problemOwner(other, player);
                if (!problem.empty()) break;
                if (!std::count(buttons.begin(), buttons.end(), *button)) buttons.push_back(*button);
            }
            if (!problem.empty()) {
                fail(problem);
                continue;
            }
            // Only defaults can lose a button here, since one claimed by an earlier line was
            // refused above.
            for (PadButton button : buttons) removeEverywhere(target.pad, button);
            target.pad[a] = buttons;
            claimed[slot].pad[a] = buttons;
            padSet[slot][a] = true;
        } else {
            std::vector<KeyCode> keys;
            for (const std::string& name : none ? std::vector<std::string>{} : names) {
                const KeyCode key = eng::keyCodeFromName(name);
                if (key == KeyCode::NONE) {
                    problem = name.empty() ? "an empty key name (use none for no key)"
                                           : "unknown key '" + name + "'";
                    break;
                }
                // The rule runs one way: the back action itself may be given other keys, or none.
                if (key == KeyCode::BACK && *action != Action::Back) {
                    problem = "escape is the back key and cannot be given to '" + left + "'";
                    break;
                }
                // After "p1 ti = j", the line "p2 up = j" is refused, naming 'ti' of player 1; a
                // plain "up = j" is still free to use it.
                for (int rival : keyRivals)
                    for (size_t other = 0; other < kActionCount && problem.empty(); ++other) {
                        const auto& owned = claimed[size_t(rival + 1)].keys[other];
                        if (std::count(owned.begin(), owned.end(), key))
                            problem = "key '" + name + "' is already given to " + problemOwner(other, rival);
                    }
                if (!problem.empty()) break;
                if (!std::count(keys.begin(), keys.end(), key)) keys.push_back(key);
            }
            if (!problem.empty()) {
                fail(problem);
                continue;
            }
            // A key given to one player also leaves the other's defaults: if player 1 takes the up
            // arrow, player 2's up has no key left.
            for (KeyCode key : keys)
                for (int rival : keyRivals) removeEverywhere(setOf(rival).keys, key);
            target.keys[a] = keys;
            claimed[slot].keys[a] = keys;
            keysSet[slot][a] = true;
        }
    }
    return result;
}

// A missing file quietly gives the defaults; another failure to read gives them too, with one
// problem added.
ControlsFile::Bindings ControlsFile::load(const std::string& path, std::vector<std::string>& problems) {
    // Non-blocking, and only a regular file is read: a FIFO or a device in its place cannot stop the start.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is the normal case: nothing remapped.
        if (errno != ENOENT && errno != ENOTDIR)
            problems.push_back(path + ": cannot be read (" + std::strerror(errno) +
                               "); the default controls are used");
        return defaults();
    }
    struct stat info {};
    std::string text, why;
    // Asks about the open descriptor, not the path, so the type checked belongs to the very file
    // that is read.
    if (fstat(fd, &info) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
    } else {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            // An interrupted read is retried before it can be taken for an error.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) why = std::strerror(errno);
            if (n <= 0) break;
            text.append(buffer, size_t(n));
        }
    }
    close(fd);
    // An error after some good blocks also ends here, so a partly read file is not parsed.
    if (!why.empty()) {
        problems.push_back(path + ": cannot be read (" + why + "); the default controls are used");
        return defaults();
    }
    return parse(text, path, problems);
}
