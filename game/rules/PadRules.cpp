// The controller's rules that need no carrier, and the rules made once for a RequestSink.
#include "game/rules/PadRules.h"

#include "game/rules/PadRulesInline.h"

namespace padrules {

bool isHelpless(HEROSTATE state) {
    return state == KNOCKDOWN || state == SPECIAL || state == FROZEN || state == BLOWN_AWAY || state == BOUND;
}

// A touch began: two in a row on the same side zone arm the special; anywhere else disarms it.
void tap(ControllerState& s, uint8_t arg) {
    const int32_t side = arg <= 2 ? int32_t(arg) : 0;
    if (side == 0) {
        s.firstTap = false;
        s.secondTap = false;
        return;
    }
    if (s.lastTapSide != side) {
        s.lastTapSide = side;
        s.firstTap = false;
        s.secondTap = false;
    }
    if (!s.firstTap)
        s.firstTap = true;
    else
        s.secondTap = true;
}

FighterMove jumpMove() {
    // Up and back down by the same amount negated (so the way down's x is -0).
    const float dx = 0;
    return FighterMove::chain(stage::kJumpHalfSeconds, dx, stage::kJumpHeight, stage::kJumpHalfSeconds, -dx,
                              -stage::kJumpHeight, FighterMove::JumpEnd);
}

FighterMove slideMove(bool right) {
    // A wait that keeps the fighter in place while the slide's timer steps it sideways.
    return FighterMove::chain(kSlideSeconds, 0, 0,
                              right ? FighterMove::SlideRightEnd : FighterMove::SlideLeftEnd);
}

template void applyEvent(Pad&, const input::Event&);
template bool startZone(Pad&, input::Zone);
template void runTimer(Pad&, int32_t);
template void zoneCall(Pad&, input::Zone);
template void walk(Pad&, bool);
template void step(Pad&, bool);
template void moveEnded(Pad&, FighterMove::End);
template bool special(Pad&);
template void endPadOperation(Pad&);

}  // namespace padrules
