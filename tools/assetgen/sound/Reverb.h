// Small room/hall reverb (parallel damped combs into series allpasses), mono in, stereo out.
#pragma once

#include <utility>
#include <vector>

#include "tools/assetgen/sound/Dsp.h"

namespace assetgen::sound {

class Reverb {
public:
    // roomSize 0..1 sets the decay, damping 0..1 darkens the tail.
    Reverb(double roomSize, double damping);
    std::pair<float, float> process(float in);
    // Mono convenience: returns dry + wet * reverb of `dry`, extended by `tailSeconds`.
    static Buffer apply(const Buffer& dry, double roomSize, double damping, double wet, double tailSeconds);

private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> line;
        size_t pos = 0;
    };
    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
    float feedback_, damp_;
};

}  // namespace assetgen::sound
