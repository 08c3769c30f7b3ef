// Key names in the lower-case form that desktop keyboards (and the scenario runner) use.
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace eng {

namespace {

// Translates between key names and key codes through one table, built on first use and shared by
// both directions. A name lookup lower-cases its input and takes the first row with that name; a
// code lookup takes the first row with that code. Several names may share a code, so row order
// decides which name comes back. Names in the table must be lower case, or no input could match
// them.
struct NamedKey {
    const char* name;
    KeyCode code;
};

// The first name of a code is its canonical name.
const std::vector<NamedKey>& namedKeys() {
    // Built once by the lambda, with initialisation that C++ makes thread-safe, and constant
    // afterwards, so lookups need no lock.
    static const std::vector<NamedKey> keys = [] {
        // Keep the preferred name first among rows of one code: BACK comes back as "escape",
        // though "back" and "ac back" are accepted too. "home" is the keyboard key, while "ac
        // home" gives HOME.
        std::vector<NamedKey> k = {
            {"escape", KeyCode::BACK},
            {"back", KeyCode::BACK},
            {"ac back", KeyCode::BACK},
            {"menu", KeyCode::MENU},
            {"ac home", KeyCode::HOME},
            {"volumeup", KeyCode::VOLUME_UP},
            {"volume up", KeyCode::VOLUME_UP},
            {"volumedown", KeyCode::VOLUME_DOWN},
            {"volume down", KeyCode::VOLUME_DOWN},
            {"pause", KeyCode::PAUSE},
            {"return", KeyCode::ENTER},
            {"enter", KeyCode::ENTER},
            {"keypad enter", KeyCode::ENTER},
            {"space", KeyCode::SPACE},
            {"tab", KeyCode::TAB},
            {"backspace", KeyCode::BACKSPACE},
            {"delete", KeyCode::DELETE},
            {"insert", KeyCode::INSERT},
            {"home", KeyCode::HOME_KEY},
            {"end", KeyCode::END},
            {"pageup", KeyCode::PAGE_UP},
            {"page up", KeyCode::PAGE_UP},
            {"pagedown", KeyCode::PAGE_DOWN},
            {"page down", KeyCode::PAGE_DOWN},
            {"left shift", KeyCode::LEFT_SHIFT},
            {"right shift", KeyCode::RIGHT_SHIFT},
            {"left ctrl", KeyCode::LEFT_CTRL},
            {"right ctrl", KeyCode::RIGHT_CTRL},
            {"left alt", KeyCode::LEFT_ALT},
            {"right alt", KeyCode::RIGHT_ALT},
            {"up", KeyCode::UP},
            {"down", KeyCode::DOWN},
            {"left", KeyCode::LEFT},
            {"right", KeyCode::RIGHT},
            {"-", KeyCode::MINUS},
            {"=", KeyCode::EQUALS},
            {",", KeyCode::COMMA},
            {".", KeyCode::PERIOD},
            {"/", KeyCode::SLASH},
            {";", KeyCode::SEMICOLON},
        };
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        // Relies on DIGIT_0 to DIGIT_9 being consecutive in the enum: "7" becomes 48 + 7 = 55.
        for (int i = 0; i < 10; ++i)
            k.push_back({digits[i], static_cast<KeyCode>(static_cast<int>(KeyCode::DIGIT_0) + i)});
        static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
        // Needs A to Z to stay consecutive and in alphabetical order: "c" is index 2, so 65 + 2 =
        // 67.
        for (int i = 0; i < 26; ++i)
            k.push_back({letters[i], static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i)});
        static const char* functions[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                          "f7", "f8", "f9", "f10", "f11", "f12"};
        // The index is one less than the key's number: "f11" is at index 10, giving 101 + 10 =
        // 111.
        for (int i = 0; i < 12; ++i)
            k.push_back({functions[i], static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i)});
        static const char* keypad[] = {"keypad 0", "keypad 1", "keypad 2", "keypad 3", "keypad 4",
                                       "keypad 5", "keypad 6", "keypad 7", "keypad 8", "keypad 9"};
        // Also in one word, for lists split at spaces (the scenario runner's lines).
        static const char* keypadWord[] = {"keypad0", "keypad1", "keypad2", "keypad3", "keypad4",
                                           "keypad5", "keypad6", "keypad7", "keypad8", "keypad9"};
        for (int i = 0; i < 10; ++i) {
            // Pushed before the one-word form, so keyCodeName answers "keypad 1" for code 121, not
            // "keypad1".
            k.push_back({keypad[i], static_cast<KeyCode>(static_cast<int>(KeyCode::KEYPAD_0) + i)});
            k.push_back({keypadWord[i], static_cast<KeyCode>(static_cast<int>(KeyCode::KEYPAD_0) + i)});
        }
        return k;
    }();
    return keys;
}

}  // namespace

KeyCode keyCodeFromName(const std::string& name) {
    std::string lower(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which bytes of non-ASCII text could otherwise produce.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Compares the whole string without trimming, so " a" or an empty name falls through to NONE.
    for (const NamedKey& k : namedKeys())
        if (lower == k.name) return k.code;
    return KeyCode::NONE;
}

std::string keyCodeName(KeyCode code) {
    // NONE and unassigned values such as 7 have no row and end in the empty string.
    for (const NamedKey& k : namedKeys())
        if (k.code == code) return k.name;
    return "";
}

}  // namespace eng
