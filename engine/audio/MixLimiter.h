// Look-ahead peak limiter for the final mix: 16-bit interleaved frames in, the same out, never above the
// ceiling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// The mixer adds every playing sound at a fraction of its level (the headroom), so the sum stays far from
// the 16-bit limits; this brings it back up by `makeup` and holds the peaks at `ceiling` (of full scale)
// with a gain envelope that falls over `lookAheadFrames` before a loud peak and recovers over about
// `releaseSeconds`. The channels share one gain, so the stereo image does not move. The output lags
// the input by `lookAheadFrames`.
class MixLimiter {
public:
    MixLimiter(int channels, int rate, double makeup, double ceiling, size_t lookAheadFrames = 64,
               double releaseSeconds = 0.08);
    // Processes `frames` frames in place.
    void process(int16_t* samples, size_t frames);
    // Silence in the delay line and the gain back at 1 (a new device, a new run).
    void reset();
    int channels() const { return _channels; }
    // The lowest gain applied since the last reset (1 = the limiter never acted).
    double lowestGain() const { return _lowest; }

private:
    int _channels;
    double _makeup, _ceiling, _release;
    size_t _lookAhead;
    // Delay line of the input (already multiplied by makeup) and the gains each frame needs.
    std::vector<float> _delay;
    std::vector<double> _need;
    // Positions of the frames whose needed gain is still a candidate for the window's minimum.
    std::vector<size_t> _minQueue;
    size_t _queueHead = 0, _queueTail = 0;
    std::vector<float> _leaving;  // the frame leaving the delay line
    std::vector<double> _held;    // the windowed minimum of the last lookAhead + 1 frames, for the average
    double _heldSum = 0;
    size_t _pos = 0;  // frames seen since reset
    double _gain = 1.0;
    double _lowest = 1.0;
};

}  // namespace eng
