// The gain for the frame leaving the delay line is the average, over the look-ahead window, of the
// window minimum of the gains each frame needs. Every minimum in that average already covers the
// leaving frame, so the average never lets it exceed the ceiling, and it falls in a straight ramp
// rather than a step (a step in gain is a click).
#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace eng {

MixLimiter::MixLimiter(int channels, int rate, double makeup, double ceiling, size_t lookAheadFrames,
                       double releaseSeconds)
    : channels_(std::max(channels, 1)),
      makeup_(makeup),
      ceiling_(ceiling),
      release_(1.0 - std::exp(-1.0 / (std::max(releaseSeconds, 1e-4) * std::max(rate, 1)))),
      lookAhead_(std::max<size_t>(lookAheadFrames, 1)) {
    reset();
}

void MixLimiter::reset() {
    const size_t window = lookAhead_ + 1;
    delay_.assign(window * static_cast<size_t>(channels_), 0.0f);
    leaving_.assign(static_cast<size_t>(channels_), 0.0f);
    need_.assign(window, 1.0);
    held_.assign(window, 1.0);
    heldSum_ = static_cast<double>(window);
    minQueue_.assign(window + 1, 0);
    queueHead_ = queueTail_ = 0;
    // Positions start one window in, so the silent history before the first frame needs no special case.
    pos_ = window;
    gain_ = 1.0;
    lowest_ = 1.0;
}

void MixLimiter::process(int16_t* samples, size_t frames) {
    const size_t window = lookAhead_ + 1, queueSize = window + 1;
    const size_t ch = static_cast<size_t>(channels_);
    const double limit = ceiling_ * 32767.0;
    for (size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * ch;
        const size_t slot = pos_ % window;
        // Frame pos_ - lookAhead leaves; its slot is the one after the new frame's.
        const size_t out = (pos_ + 1) % window;
        std::copy_n(delay_.begin() + static_cast<std::ptrdiff_t>(out * ch), ch, leaving_.begin());

        double peak = 0;
        for (size_t c = 0; c < ch; ++c) {
            const double v = frame[c] * makeup_;
            delay_[slot * ch + c] = static_cast<float>(v);
            peak = std::max(peak, std::fabs(v));
        }
        const double need = peak > limit ? limit / peak : 1.0;
        need_[slot] = need;

        // Minimum need over frames pos_ - lookAhead .. pos_: a queue of rising needs, oldest first.
        while (queueTail_ > queueHead_ && need_[minQueue_[(queueTail_ - 1) % queueSize] % window] >= need)
            --queueTail_;
        minQueue_[queueTail_ % queueSize] = pos_;
        ++queueTail_;
        while (minQueue_[queueHead_ % queueSize] + lookAhead_ < pos_) ++queueHead_;
        const double held = need_[minQueue_[queueHead_ % queueSize] % window];

        heldSum_ += held - held_[slot];
        held_[slot] = held;
        if (slot == 0) {  // keeps rounding from building up
            heldSum_ = 0;
            for (double h : held_) heldSum_ += h;
        }
        const double average = std::min(1.0, heldSum_ / static_cast<double>(window));
        gain_ = average < gain_ ? average : gain_ + (average - gain_) * release_;
        lowest_ = std::min(lowest_, gain_);

        for (size_t c = 0; c < ch; ++c)
            frame[c] = static_cast<int16_t>(std::lround(std::clamp(leaving_[c] * gain_, -limit, limit)));
        ++pos_;
    }
}

}  // namespace eng
