// The quiet loop under the stage or the training hall: on while the music switch is, paused in the
// background.
#pragma once

#include <string>

// One place (a fight's stage, the training hall) has the ambience at a time. The place that entered last
// owns it, so a screen leaving after the next one has entered (a transition) does not stop the next one's.
class Ambience {
public:
    // The place is shown: its loop plays if the music switch is on (else it waits for the switch).
    static void enter(const void* place, const std::string& path);
    // The place is gone: its loop stops. Nothing happens for a place that does not own the ambience.
    static void leave(const void* place);
    // The music switch was flipped while a place may be shown: off pauses the loop, on resumes (or
    // starts) it.
    static void musicSwitched(bool on);
    // The game goes to the background and comes back: a playing loop pauses and plays on again.
    static void enterBackground();
    static void enterForeground();
};
