// Standard second-order filter designs; frequencies are clamped below Nyquist so sweeps stay stable.
#include "tools/assetgen/sound/Biquad.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/sound/Dsp.h"

namespace assetgen::sound {

namespace {

// Turns a frequency and a Q into the coefficients that Biquad::process() runs on. Each design
// takes a cosine and alpha from params(), forms its polynomials and passes them to set(), which
// divides by a0. The filter memory stays untouched, so a design can change in mid-sound.
struct Params {
    double cosw, alpha;
};

Params params(double freq, double q) {
    // The upper bound works out at 19845 Hz.
    const double f = std::clamp(freq, 10.0, kSampleRate * 0.45);
    const double w = 2.0 * M_PI * f / kSampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05))};
}

}  // namespace

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::lowpass(double freq, double q) {
    const auto [c, a] = params(freq, q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::highpass(double freq, double q) {
    const auto [c, a] = params(freq, q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::bandpass(double freq, double q) {
    const auto [c, a] = params(freq, q);
    set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

void Biquad::peaking(double freq, double q, double gainDb) {
    const auto [c, a] = params(freq, q);
    // The centre gain is A squared, hence 40 and not 20: +6 dB gives A = 1.41 and a gain of 2.0.
    const double A = std::pow(10.0, gainDb / 40.0);
    set(1 + a * A, -2 * c, 1 - a * A, 1 + a / A, -2 * c, 1 - a / A);
}

}  // namespace assetgen::sound
