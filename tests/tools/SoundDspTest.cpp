// The synthesiser pieces whose faults would be heard: the peak limiter, edge fades and the music loop's wrap.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/assetgen/sound/Dsp.h"
#include "tools/assetgen/sound/LoopMix.h"

namespace {

using assetgen::sound::Buffer;

// The phase at sample i is 2*pi*freq*i/kSampleRate, so the signal starts at exactly 0 and never
// exceeds amp.
Buffer sine(double freq, double amp, size_t n) {
    Buffer b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = float(amp * std::sin(2 * M_PI * freq * i / assetgen::sound::kSampleRate));
    return b;
}

TEST(SoundDsp, LimiterHoldsTheCeilingAndLeavesQuietSignalsAlone) {
    const double ceiling = 0.75;
    struct Case {
        const char* name;
        Buffer signal;
        bool changes;
    };
    // The sine stays under the 0.75 ceiling, so the one sample at 2.0 is all that needs limiting.
    Buffer spike = sine(440, 0.5, 4000);
    spike[2000] = 2.0f;
    Buffer square(4000);
    // Blocks of 50 samples alternate, -1.5 for 0 to 49, then 1.5 for 50 to 99, so every sample is
    // twice the ceiling.
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.5f : -1.5f;
    Case cases[] = {{"single spike", spike, true},
                    {"loud square", square, true},
                    {"quiet sine", sine(440, 0.7, 4000), false}};
    for (auto& c : cases) {
        const Buffer before = c.signal;
        assetgen::sound::limitPeaks(c.signal, ceiling);
        EXPECT_LE(assetgen::sound::peakOf(c.signal), ceiling + 1e-6) << c.name;
        // The 0.7 sine peaks below 0.75 and must come back exactly equal, not just close.
        if (!c.changes) {
            EXPECT_EQ(c.signal, before) << c.name << " was changed although below the ceiling";
        }
    }
}

TEST(SoundDsp, FadedEdgesStartAndEndAtZero) {
    Buffer b(2000, 0.9f);
    assetgen::sound::fadeEdges(b, 0.002, 0.01);
    EXPECT_EQ(b.front(), 0.0f);
    EXPECT_LT(std::fabs(b.back()), 0.01f) << "last sample " << b.back();
    // Sample 1000 is the midpoint of 2000, so neither fade may reach that far.
    EXPECT_FLOAT_EQ(b[1000], 0.9f) << "the middle must stay untouched";
}

TEST(SoundDsp, LoopMixWrapsWhatRingsPastTheEndIntoTheStart) {
    const size_t length = 44100;
    assetgen::sound::LoopMix mix(length);
    // The 2000-sample note starts at 43100: its first 1000 samples fill the loop's end and the
    // other 1000 wrap to 0 to 999.
    mix.add(sine(1000, 1.0, 2000), length - 1000, 1.0, 0.0, 0.0);
    const auto out = mix.render(0.5, 0.5, 0.0, 0.5);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0].size(), length) << "the loop keeps its length";
    // Sums the squared samples of the first channel. The 900-sample windows stay inside the 1000
    // samples sounding on each side of the seam.
    auto energy = [&](size_t from, size_t to) {
        double e = 0;
        for (size_t i = from; i < to; ++i) e += double(out[0][i]) * out[0][i];
        return e;
    };
    EXPECT_GT(energy(0, 900), 10.0) << "the note's second half must sound at the loop start";
    EXPECT_GT(energy(length - 900, length), 10.0);
    EXPECT_LT(energy(2000, length - 2000), 1e-3) << "nothing in between";
}

}  // namespace
