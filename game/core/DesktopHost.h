// The desktop's stand-in for the Java host: what the back key on the main menu leads to.
#pragma once

#include <functional>

// On Android the Java host decides what "Game Exit" leads to and no handler is set; the desktop program
// sets one that quits.
class DesktopHost {
public:
    static void setBackKeyHandler(std::function<void()> handler);
    // Called by the main menu after its own back-key steps.
    static void backKeyReleasedOnMenu();
};
