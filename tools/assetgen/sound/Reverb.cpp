// Comb and allpass lengths are the usual mutually prime sizes for 44.1 kHz; the right side is offset.
#include "tools/assetgen/sound/Reverb.h"

namespace assetgen::sound {

namespace {
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassLengths[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
}  // namespace

// Room size 0 to 1 gives a comb feedback of 0.7 to 0.98, so 0.5 gives 0.84. It must stay below 1
// or the tail would never die away.
Reverb::Reverb(double roomSize, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * roomSize)), damp_(static_cast<float>(damping * 0.4)) {
    for (int side = 0; side < 2; ++side) {
        // The first comb is 1116 samples on the left and 1139 on the right, so the two tails
        // differ.
        for (int len : kCombLengths)
            combs_[side].push_back({std::vector<float>(len + side * kStereoSpread, 0.f)});
        for (int len : kAllpassLengths)
            allpasses_[side].push_back({std::vector<float>(len + side * kStereoSpread, 0.f)});
    }
}

std::pair<float, float> Reverb::process(float in) {
    float out[2] = {0, 0};
    const float input = in * 0.015f;
    for (int side = 0; side < 2; ++side) {
        for (auto& c : combs_[side]) {
            // Read before the slot is overwritten, so the delay is the full line length.
            const float y = c.line[c.pos];
            // A one-pole lowpass inside the loop: with damping above 0, highs fade faster on each
            // pass.
            c.store = y * (1 - damp_) + c.store * damp_;
            c.line[c.pos] = input + c.store * feedback_;
            if (++c.pos == c.line.size()) c.pos = 0;
            out[side] += y;
        }
        for (auto& a : allpasses_[side]) {
            const float buf = a.line[a.pos];
            const float y = -out[side] + buf;
            a.line[a.pos] = out[side] + buf * 0.5f;
            if (++a.pos == a.line.size()) a.pos = 0;
            out[side] = y;
        }
    }
    return {out[0], out[1]};
}

Buffer Reverb::apply(const Buffer& dry, double roomSize, double damping, double wet, double tailSeconds) {
    Reverb reverb(roomSize, damping);
    Buffer out(dry.size() + samplesOf(tailSeconds), 0.0f);
    // Past the end of `dry`, zeros let the lines ring out; a `tailSeconds` of 0 cuts the ring at
    // the dry length.
    for (size_t i = 0; i < out.size(); ++i) {
        const float in = i < dry.size() ? dry[i] : 0.0f;
        const auto [l, r] = reverb.process(in);
        out[i] = static_cast<float>(in + wet * 0.5 * (l + r));
    }
    return out;
}

}  // namespace assetgen::sound
