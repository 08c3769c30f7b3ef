// How many fixed game steps a loop tick owes at a given wall time: pure arithmetic, no clock of its own.
#pragma once

namespace eng {

// Step k of the current timeline is due at origin + k * stepSeconds, where the origin is the time of the
// first tick (which runs step 0 at once). A tick that comes late owes the steps whose times have passed,
// at most maxStepsPerTick: the rest are dropped, so a slow machine slows the game down rather than
// running it in bursts. A gap between two ticks of more than stallSeconds (a stopped process, a hidden
// browser tab, a dragged window) is dropped altogether: the timeline starts again at that tick with one
// step. Slot times come from a multiplication, not from adding intervals up, so a tick exactly on time
// never owes 0 or 2 because of rounding.
class FramePacer {
public:
    explicit FramePacer(double stepSeconds = 1.0 / 60, int maxStepsPerTick = 4, double stallSeconds = 0.25);

    // Steps due at `nowSeconds` (any monotonic clock, seconds); counts them as run.
    int stepsDue(double nowSeconds);
    // Time from `nowSeconds` until the next step is due; 0 when one is due already (or before the first
    // tick).
    double secondsUntilNextStep(double nowSeconds) const;
    // Forgets the timeline: the next tick counts as the first (after background / foreground).
    void reset();

    double stepSeconds() const { return _step; }
    int maxStepsPerTick() const { return _maxSteps; }

private:
    int restart(double nowSeconds);

    double _step;
    int _maxSteps;
    double _stall;
    bool _started = false;
    double _origin = 0;
    double _lastTick = 0;
    long long _consumed = 0;  // slots 0 .. _consumed - 1 are run or dropped
};

}  // namespace eng
