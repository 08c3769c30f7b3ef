// Formant synthesis: band-limited buzz with pitch jitter, breath noise and four parallel resonators whose
// frequencies glide between vowels. Coefficients are refreshed every 32 samples.
#include "tools/assetgen/sound/Voice.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "tools/assetgen/sound/Biquad.h"
#include "tools/assetgen/sound/Rng.h"

namespace assetgen::sound {

namespace {

using Formants = std::array<double, 4>;

// Centre frequencies in Hz, lowest first, one for each of voice()'s resonators. Any letter outside
// these six throws, so a mistyped key in an utterance stops the render.
Formants vowelFormants(char v) {
    switch (v) {
        case 'a':
            return {760, 1220, 2500, 3500};
        case 'i':
            return {300, 2250, 3000, 3600};
        case 'u':
            return {330, 800, 2300, 3300};
        case 'e':
            return {500, 1800, 2500, 3500};
        case 'o':
            return {520, 900, 2450, 3400};
        case 'A':
            return {640, 1190, 2390, 3400};
    }
    throw std::invalid_argument(std::string("unknown vowel '") + v + "'");
}

// Piecewise linear lookup shared by vowels and pitch: `value` turns a key's payload into a number
// before blending. Keys must be non-empty and sorted by time; outside their range the end values
// hold. With pitch keys 1.0 at 0 and 1.2 at 0.5, x = 0.25 gives 1.1. Two keys at the same time
// make a step.
template <typename T, typename F>
double interpolate(const std::vector<std::pair<double, T>>& keys, double x, F value) {
    if (x <= keys.front().first) return value(keys.front().second);
    for (size_t k = 1; k < keys.size(); ++k) {
        if (x <= keys[k].first) {
            const double span = keys[k].first - keys[k - 1].first;
            const double w = span > 0 ? (x - keys[k - 1].first) / span : 1.0;
            return value(keys[k - 1].second) * (1 - w) + value(keys[k].second) * w;
        }
    }
    return value(keys.back().second);
}

}  // namespace

Buffer voice(const VoiceTraits& traits, const Utterance& u, uint64_t seed) {
    Rng rng(seed);
    // A plosive takes the first 25 ms, then the aspiration follows. With 0.05 s of aspiration and
    // a 0.3 s vowel, the sound lasts 0.375 s.
    const double preSeconds = u.aspiration + (u.plosive ? 0.025 : 0.0);
    const double total = preSeconds + u.seconds;
    Buffer out(samplesOf(total));
    std::array<Biquad, 4> formant;
    const std::array<double, 4> gains = {1.0, 0.55, 0.28, 0.12};
    const std::array<double, 4> bandwidths = {90, 110, 160, 220};
    Biquad breathHp, burstHp, burstLp;
    breathHp.highpass(600.0, 0.7);
    burstHp.highpass(2500.0, 0.7);
    burstLp.lowpass(7000.0, 0.7);
    double phase = 0.0, subPhase = 0.0, lowpassed = 0.0, jitter = 0.0, wobblePhase = rng.uniform() * 6.28;
    bool weakPulse = false;
    const double wobbleRate = 4.0 + rng.uniform() * 2.0;

    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kSampleRate;
        // Negative during the lead-in, where the clamp below holds x at 0: the resonators already
        // stand on the first vowel when the "h" noise passes through them.
        const double tv = t - preSeconds;  // time within the vowel
        const double x = std::clamp(tv / u.seconds, 0.0, 1.0);
        if (i % 32 == 0) {
            for (int k = 0; k < 4; ++k) {
                double f = interpolate(u.vowels, x, [&](char v) { return vowelFormants(v)[k]; });
                if (k == 0) f *= 1.0 + 0.08 * (u.strain - 1.0);  // a strained shout opens the mouth
                f *= traits.formantScale;
                // The scale is in both f and the bandwidth, so it cancels in the ratio: a smaller
                // or larger voice shifts the resonances without changing their sharpness.
                formant[k].bandpass(f, f / (bandwidths[k] * traits.formantScale));
            }
        }
        // Random steps smoothed into a slow drift that stays within 2 % of the pitch.
        jitter += (rng.bipolar() * 0.02 - jitter) * 0.02;
        wobblePhase += 2 * M_PI * wobbleRate / kSampleRate;
        const double semis = traits.wobble * std::sin(wobblePhase);
        const double f0 = traits.f0 * interpolate(u.pitch, x, [](double r) { return r; }) * (1.0 + jitter) *
                          std::pow(2.0, semis / 12.0);
        const double dt = f0 / kSampleRate;
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            // Flips once per period, so every second pulse is weaker; at rough 0.5 it has 0.7 of
            // the level.
            weakPulse = !weakPulse;
        }
        subPhase += dt * 0.5;
        if (subPhase >= 1.0) subPhase -= 1.0;
        double buzz = -(2.0 * phase - 1.0 - polyBlep(phase, dt));
        buzz *= weakPulse ? 1.0 - 0.6 * traits.rough : 1.0;
        buzz += traits.sub * (1.0 - 2.0 * subPhase + polyBlep(subPhase, dt * 0.5)) * 0.6;
        lowpassed += (buzz - lowpassed) * 0.35;  // glottal roll-off

        // Envelopes: "h" noise before the vowel, a "t" burst, then the voiced part with attack and release.
        double voicedEnv = 0.0, noiseEnv = traits.breath * 0.35;
        if (tv < 0) {
            voicedEnv = 0.0;
            // Negative while the plosive's slot runs, which keeps the "h" silent until the burst
            // is over.
            const double th = t - (u.plosive ? 0.025 : 0.0);
            noiseEnv = th >= 0 ? 0.9 * std::min(1.0, th / 0.01) : 0.0;
        } else {
            const double a = std::min(1.0, tv / u.attack);
            const double relStart = 1.0 - u.release;
            // Reaches 0 at the vowel's end. With release 0.4 the fall starts at x = 0.6, and at x
            // = 0.8 the level is 0.5^1.6, about 0.33.
            const double r = x < relStart ? 1.0 : std::pow(1.0 - (x - relStart) / u.release, 1.6);
            voicedEnv = a * r;
            noiseEnv *= voicedEnv;
            // The "h" fades over the vowel's first 30 ms instead of stopping dead at the onset.
            if (u.aspiration > 0 && tv < 0.03) noiseEnv += 0.9 * (1.0 - tv / 0.03);
        }
        double noise = breathHp.process(static_cast<float>(rng.bipolar())) * noiseEnv;
        double burst = 0.0;
        if (u.plosive && t < 0.012)
            burst =
                burstLp.process(burstHp.process(static_cast<float>(rng.bipolar()))) * 1.5 * (1.0 - t / 0.012);

        const double source = lowpassed * voicedEnv * 1.8 + noise;
        double s = 0.0;
        for (int k = 0; k < 4; ++k) s += gains[k] * formant[k].process(static_cast<float>(source));
        const double drive = traits.drive * u.strain;
        // Dividing by tanh(drive) maps s = 0.5 to 1 at any drive, so drive must not be 0. The
        // burst joins after the resonators and the saturation, which leaves it unshaped by the
        // vowel.
        s = std::tanh(drive * s * 2.0) / std::tanh(drive) + burst;
        out[i] = static_cast<float>(s);
    }
    highpassInPlace(out, 70.0);
    // Measured after the high-pass, which changes the peak. A silent buffer stays as it is.
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

}  // namespace assetgen::sound
