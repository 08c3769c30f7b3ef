// Replay window controls.
#include "game/app/ReplayControls.h"

#include <algorithm>

int ReplayControls::takeSteps() {
    if (!_paused) {
        _stepsOwed = 0;
        return _speed;
    }
    const int steps = std::min(_stepsOwed, 4);
    // With 6 steps owed, one call returns 4 and the next returns 2.
    _stepsOwed -= steps;
    return steps;
}
