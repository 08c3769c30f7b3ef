// Stereo mix bus for seamless music loops: whatever rings past the end wraps into the start, and the
// reverb runs over the loop twice so its tail at the end already feeds the head.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/assetgen/sound/Dsp.h"

namespace assetgen::sound {

class LoopMix {
public:
    explicit LoopMix(size_t lengthSamples);
    size_t length() const { return length_; }
    // pan -1 (left) .. 1 (right), equal power; `send` is the share that also goes to the reverb.
    void add(const Buffer& src, size_t offset, double gain, double pan = 0.0, double send = 0.2);
    // Left and right channels of exactly length() samples, reverb and a low cut applied, peak at `peak`.
    std::vector<Buffer> render(double roomSize, double damping, double wet, double peak) const;

private:
    size_t length_;
    Buffer left_, right_, send_;
};

}  // namespace assetgen::sound
