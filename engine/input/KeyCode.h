// Keys the engine reports; the back key (Escape on the desktop) has code 6.
#pragma once

#include <string>

namespace eng {

enum class KeyCode : int {
    NONE = 0,
    MENU = 1,
    HOME = 2,
    VOLUME_UP = 3,
    VOLUME_DOWN = 4,
    PAUSE = 5,
    BACK = 6,       // Android back; desktop backends report Escape as BACK
    ESCAPE = BACK,  // same key
    ENTER = 10,
    SPACE = 11,
    TAB = 12,
    BACKSPACE = 13,
    DELETE = 14,
    INSERT = 15,
    HOME_KEY = 16,  // the keyboard's Home (HOME is the Android home button)
    END = 17,
    PAGE_UP = 18,
    PAGE_DOWN = 19,
    LEFT_SHIFT = 20,
    RIGHT_SHIFT = 21,
    LEFT_CTRL = 22,
    RIGHT_CTRL = 23,
    LEFT_ALT = 24,
    RIGHT_ALT = 25,
    UP = 30,
    DOWN = 31,
    LEFT = 32,
    RIGHT = 33,
    MINUS = 40,
    EQUALS = 41,
    COMMA = 42,
    PERIOD = 43,
    SLASH = 44,
    SEMICOLON = 45,
    DIGIT_0 = 48,  // '0' .. '9'
    DIGIT_1,
    DIGIT_2,
    DIGIT_3,
    DIGIT_4,
    DIGIT_5,
    DIGIT_6,
    DIGIT_7,
    DIGIT_8,
    DIGIT_9,
    A = 65,  // 'A' .. 'Z'
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1 = 101,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    KEYPAD_0 = 120,  // the number block's '0' .. '9'
    KEYPAD_1,
    KEYPAD_2,
    KEYPAD_3,
    KEYPAD_4,
    KEYPAD_5,
    KEYPAD_6,
    KEYPAD_7,
    KEYPAD_8,
    KEYPAD_9,
};

// Lower-case key names as desktop keyboards name them ("a", "7", "space", "return", "escape", "up",
// "f11", "left shift", "backspace", "keypad 1"); "back" and "enter" are accepted too. Unknown names give
// NONE.
KeyCode keyCodeFromName(const std::string& name);
// The canonical lower-case name ("escape" for BACK, "return" for ENTER); "" for NONE or unknown values.
std::string keyCodeName(KeyCode code);

}  // namespace eng
