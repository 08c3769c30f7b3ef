// Every process with memory (reverb, filters) runs over two copies of the loop; the second copy is kept,
// so the end of the loop flows into its start without a seam.
#include "tools/assetgen/sound/LoopMix.h"

#include <algorithm>

#include "tools/assetgen/sound/Biquad.h"
#include "tools/assetgen/sound/Reverb.h"

namespace assetgen::sound {

// Collects sounds into dry left and right buffers plus a mono reverb send, all one loop long, then
// renders them to a finished stereo pair. The length must not be 0, because add wraps positions
// with a modulo. Rendering leaves the mix untouched, so more can be added afterwards.
LoopMix::LoopMix(size_t lengthSamples)
    : length_(lengthSamples),
      left_(lengthSamples, 0.f),
      right_(lengthSamples, 0.f),
      send_(lengthSamples, 0.f) {}

void LoopMix::add(const Buffer& src, size_t offset, double gain, double pan, double send) {
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * M_PI / 4.0;
    // The centre gives exactly `gain` on both sides; hard left gives 1.41 times on the left and 0
    // on the right.
    const double gl = gain * std::cos(angle) * M_SQRT2, gr = gain * std::sin(angle) * M_SQRT2;
    for (size_t i = 0; i < src.size(); ++i) {
        const size_t at = (offset + i) % length_;
        left_[at] += static_cast<float>(src[i] * gl);
        right_[at] += static_cast<float>(src[i] * gr);
        send_[at] += static_cast<float>(src[i] * gain * send);
    }
}

std::vector<Buffer> LoopMix::render(double roomSize, double damping, double wet, double peak) const {
    Reverb reverb(roomSize, damping);
    Biquad hpL, hpR;
    hpL.highpass(35.0, 0.7);
    hpR.highpass(35.0, 0.7);
    std::vector<Buffer> out(2, Buffer(length_));
    // The filters and reverb must keep their state between passes.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < length_; ++i) {
            const auto [wl, wr] = reverb.process(send_[i]);
            const float l = hpL.process(static_cast<float>(left_[i] + wet * wl));
            const float r = hpR.process(static_cast<float>(right_[i] + wet * wr));
            if (pass == 1) {
                out[0][i] = l;
                out[1][i] = r;
            }
        }
    }
    // One shared factor keeps the stereo balance.
    const double p = std::max(peakOf(out[0]), peakOf(out[1]));
    if (p > 0) {
        scale(out[0], peak / p);
        scale(out[1], peak / p);
    }
    return out;
}

}  // namespace assetgen::sound
