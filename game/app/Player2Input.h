// Player 2's keys and game controller, for two people on one machine: in a fight they become player 2's
// input events (versus::push), on the other screens they move and press the keyboard focus.
#pragma once

#include <string>

#include "engine/app/DesktopInput.h"

// In a fight (its controller shown): a direction held from none is a Tap (Right zone: right side, Left
// zone: left side, any other: neither) then PadDown with the zone and kGrabbed; a change of zone is
// PadMoved; letting go is PadUp; a button going down is Press. While the fight's controller takes no
// touches (the intro, the pause overlay, the result) a let-go still reaches the fight, other directions
// move the focus (or wait for play to resume when there is nothing to focus), and "qingji" presses the
// focused button, as on every screen without a fight. A new fight's pad starts with nothing held.
class Player2Input {
public:
    // The sink to give DesktopInput::setSecondPlayerSink; `input` is where the focus is pressed.
    static eng::DesktopInput::SecondPlayerSink sink(eng::DesktopInput& input);
    // Forgets the fight it spoke to (tests).
    static void reset();
};
