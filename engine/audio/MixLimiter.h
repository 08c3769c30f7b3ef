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
    int channels() const { return channels_; }
    // The lowest gain applied since the last reset (1 = the limiter never acted).
    double lowestGain() const { return lowest_; }

private:
    int channels_;
    double makeup_, ceiling_, release_;
    size_t lookAhead_;
    // Delay line of the input (already multiplied by makeup) and the gains each frame needs.
    std::vector<float> delay_;
    std::vector<double> need_;
    // Positions of the frames whose needed gain is still a candidate for the window's minimum.
    std::vector<size_t> minQueue_;
    size_t queueHead_ = 0, queueTail_ = 0;
    std::vector<float> leaving_;  // the frame leaving the delay line
    std::vector<double> held_;    // the windowed minimum of the last lookAhead + 1 frames, for the average
    double heldSum_ = 0;
    size_t pos_ = 0;  // frames seen since reset
    double gain_ = 1.0;
    double lowest_ = 1.0;
};

}  // namespace eng
