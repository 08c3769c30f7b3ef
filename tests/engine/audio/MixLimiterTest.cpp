// The mix limiter: quiet mixes pass unchanged (made up, delayed), loud sums never pass the ceiling, the
// gain falls before a peak in a ramp instead of a step and recovers afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/MixLimiter.h"

namespace {

constexpr int kRate = 44100;
constexpr double kMakeup = 4.0, kCeiling = 0.89125;
constexpr size_t kLookAhead = 64;
const double kLimit = kCeiling * 32767;

// Stereo frames of a sine at `level` of full scale as the mixer hands them over (at a quarter level).
std::vector<int16_t> mixedSine(double level, double hz, size_t frames, size_t start = 0) {
    std::vector<int16_t> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double v = level * 32767 / kMakeup * std::sin(2 * M_PI * hz * double(i + start) / kRate);
        out[2 * i] = out[2 * i + 1] = int16_t(std::lround(v));
    }
    return out;
}

TEST(MixLimiter, QuietMixComesOutMadeUpAndDelayed) {
    eng::MixLimiter limiter(2, kRate, kMakeup, kCeiling, kLookAhead);
    const auto in = mixedSine(0.8, 440, 4096);
    auto out = in;
    // Odd block sizes, as the device asks for them.
    for (size_t at = 0, block = 333; at < 4096; at += block)
        limiter.process(out.data() + 2 * at, std::min(block, 4096 - at));
    for (size_t i = 0; i < kLookAhead; ++i)
        ASSERT_EQ(out[2 * i], 0) << "frame " << i << " precedes the delay";
    for (size_t i = kLookAhead; i < 4096; ++i)
        ASSERT_NEAR(out[2 * i], in[2 * (i - kLookAhead)] * kMakeup, 0.5)
            << "frame " << i << ": a sound below the ceiling must pass unchanged";
    EXPECT_EQ(limiter.lowestGain(), 1.0);
}

TEST(MixLimiter, LoudSumsStayBelowTheCeilingWithoutClicks) {
    struct Case {
        const char* what;
        double level;  // of full scale, after make-up
        size_t loudFrames;
    };
    const Case cases[] = {{"four effects peaking together", 3.9, 8000},
                          {"one sample spike from silence", 3.9, 1},
                          {"just over the ceiling", 0.95, 5000}};
    for (const Case& c : cases) {
        eng::MixLimiter limiter(2, kRate, kMakeup, kCeiling, kLookAhead);
        const size_t quiet = 2000, total = quiet + c.loudFrames + kRate;
        std::vector<int16_t> in(total * 2, 0);
        const auto loud = mixedSine(c.level, 220, c.loudFrames);
        const auto after = mixedSine(0.5, 220, kRate, c.loudFrames);
        std::copy(loud.begin(), loud.end(), in.begin() + 2 * quiet);
        if (c.loudFrames == 1) in[2 * quiet] = in[2 * quiet + 1] = int16_t(c.level * 32767 / kMakeup);
        std::copy(after.begin(), after.end(), in.begin() + 2 * (quiet + c.loudFrames));
        auto out = in;
        limiter.process(out.data(), total);

        int peak = 0;
        for (int16_t v : out) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LE(peak, kLimit + 0.5) << c.what << ": peak " << peak << " above the ceiling " << kLimit;
        EXPECT_GE(peak, 0.9 * kLimit) << c.what << ": peak " << peak << ", the limiter took too much";
        // The gain (output over delayed input) changes by a small amount from frame to frame.
        // Measured where the signal is large enough to show it; a step over a gap is spread over the gap.
        double worstStep = 0, previous = 1.0;
        size_t previousAt = kLookAhead;
        for (size_t i = kLookAhead; i < total; ++i) {
            const double x = in[2 * (i - kLookAhead)] * kMakeup;
            if (std::fabs(x) < 2000) continue;
            const double gain = out[2 * i] / x;
            worstStep = std::max(worstStep, std::fabs(gain - previous) / double(i - previousAt));
            previous = gain;
            previousAt = i;
        }
        EXPECT_LT(worstStep, 0.02) << c.what << ": the gain changes by " << worstStep << " in one frame";
        // Half a second after the loud part the sound is back at its own level.
        const size_t late = quiet + c.loudFrames + kRate / 2 + kLookAhead;
        double late_in = 0, late_out = 0;
        for (size_t i = late; i < late + 2000; ++i) {
            late_in = std::max(late_in, std::fabs(in[2 * (i - kLookAhead)] * kMakeup));
            late_out = std::max(late_out, std::fabs(double(out[2 * i])));
        }
        EXPECT_NEAR(late_out / late_in, 1.0, 0.01) << c.what << ": the gain did not recover";
        EXPECT_LT(limiter.lowestGain(), 1.0) << c.what;
    }
}

}  // namespace
