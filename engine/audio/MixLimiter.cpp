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
    : _channels(std::max(channels, 1)),
      _makeup(makeup),
      _ceiling(ceiling),
      _release(1.0 - std::exp(-1.0 / (std::max(releaseSeconds, 1e-4) * std::max(rate, 1)))),
      _lookAhead(std::max<size_t>(lookAheadFrames, 1)) {
    reset();
}

void MixLimiter::reset() {
    const size_t window = _lookAhead + 1;
    _delay.assign(window * static_cast<size_t>(_channels), 0.0f);
    _leaving.assign(static_cast<size_t>(_channels), 0.0f);
    _need.assign(window, 1.0);
    _held.assign(window, 1.0);
    _heldSum = static_cast<double>(window);
    _minQueue.assign(window + 1, 0);
    _queueHead = _queueTail = 0;
    // Positions start one window in, so the silent history before the first frame needs no special case.
    _pos = window;
    _gain = 1.0;
    _lowest = 1.0;
}

void MixLimiter::process(int16_t* samples, size_t frames) {
    const size_t window = _lookAhead + 1, queueSize = window + 1;
    const size_t ch = static_cast<size_t>(_channels);
    const double limit = _ceiling * 32767.0;
    for (size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * ch;
        const size_t slot = _pos % window;
        // Frame _pos - lookAhead leaves; its slot is the one after the new frame's.
        const size_t out = (_pos + 1) % window;
        std::copy_n(_delay.begin() + static_cast<std::ptrdiff_t>(out * ch), ch, _leaving.begin());

        double peak = 0;
        for (size_t c = 0; c < ch; ++c) {
            const double v = frame[c] * _makeup;
            _delay[slot * ch + c] = static_cast<float>(v);
            peak = std::max(peak, std::fabs(v));
        }
        const double need = peak > limit ? limit / peak : 1.0;
        _need[slot] = need;

        // Minimum need over frames _pos - lookAhead .. _pos: a queue of rising needs, oldest first.
        while (_queueTail > _queueHead && _need[_minQueue[(_queueTail - 1) % queueSize] % window] >= need)
            --_queueTail;
        _minQueue[_queueTail % queueSize] = _pos;
        ++_queueTail;
        while (_minQueue[_queueHead % queueSize] + _lookAhead < _pos) ++_queueHead;
        const double held = _need[_minQueue[_queueHead % queueSize] % window];

        _heldSum += held - _held[slot];
        _held[slot] = held;
        if (slot == 0) {  // keeps rounding from building up
            _heldSum = 0;
            for (double h : _held) _heldSum += h;
        }
        const double average = std::min(1.0, _heldSum / static_cast<double>(window));
        _gain = average < _gain ? average : _gain + (average - _gain) * _release;
        _lowest = std::min(_lowest, _gain);

        for (size_t c = 0; c < ch; ++c)
            frame[c] = static_cast<int16_t>(std::lround(std::clamp(_leaving[c] * _gain, -limit, limit)));
        ++_pos;
    }
}

}  // namespace eng
