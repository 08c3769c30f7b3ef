// Sound sources built from oscillators, filtered noise and envelopes. Every function is deterministic for
// its seed; amplitudes are roughly unit peak so callers balance them with mix gains.
#include "tools/assetgen/sound/Instruments.h"

#include <algorithm>
#include <array>

#include "tools/assetgen/sound/Biquad.h"
#include "tools/assetgen/sound/Rng.h"

namespace assetgen::sound {

namespace {

// Decaying sine partial added into `b`.
void addPartial(Buffer& b, double freq, double amp, double t60, double attack, double phase = 0.0) {
    // Partials from 19845 Hz up (0.45 of the 44100 Hz rate) are dropped, so none reaches the
    // Nyquist limit and folds back as a false lower tone. A caller may therefore get fewer
    // partials than it asked for at high pitches.
    if (freq >= kSampleRate * 0.45) return;
    const double w = kTwoPi * freq / kSampleRate;
    for (size_t i = 0; i < b.size(); ++i) {
        const double env = attackDecay(i / kSampleRate, attack, t60);
        // The envelope starts at zero, so the time test is needed: without it the loop would stop
        // at the first sample. Past the attack, the remaining decay is too quiet to matter.
        if (env < 1e-5 && i / kSampleRate > attack) break;
        b[i] += static_cast<float>(amp * env * std::sin(w * i + phase));
    }
}

// Fades the last `seconds` of the buffer with a raised cosine counted back from the end: i = 0 is
// the final sample and gets gain 0. A fade longer than the buffer covers all of it, and an empty
// buffer skips the loop, so n = 0 never divides.
void releaseTail(Buffer& b, double seconds) {
    const size_t n = std::min(b.size(), samplesOf(seconds));
    for (size_t i = 0; i < n; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / n));
}

}  // namespace

// Plucked string as a delay line: a noise burst one period long circulates, and on each trip it is
// averaged and slightly reduced, so high partials die first. A positive `bendSemitones` starts the
// note below `freq` and rises to it over `bendSeconds`; a negative one starts above.
Buffer pluck(double freq, double seconds, double brightness, double t60, uint64_t seed, double bendSemitones,
             double bendSeconds) {
    Rng rng(seed);
    const size_t n = samplesOf(seconds);
    const double maxPeriod = kSampleRate / freq * std::pow(2.0, std::fabs(bendSemitones) / 12.0) + 8.0;
    // A power of two lets `mask` replace the modulo. Twice the longest period leaves room for the
    // first period behind the write position at size / 2. At 440 Hz without a bend, maxPeriod is
    // about 108.2, so the line gets 256 samples.
    size_t size = 1;
    while (size < maxPeriod * 2) size <<= 1;
    std::vector<float> line(size, 0.0f);
    const size_t mask = size - 1;

    // Excitation: low-passed noise with a pluck-position notch, written into the last period of the line.
    const double startFreq = freq * std::pow(2.0, -bendSemitones / 12.0);
    const int startPeriod = static_cast<int>(kSampleRate / startFreq);
    double lp = 0.0;
    // The smoothing coefficient runs from 0.15 (dull) to 0.95 (nearly raw noise), so `brightness`
    // sets how many high partials the string starts with.
    const double k = 0.15 + 0.8 * std::clamp(brightness, 0.0, 1.0);
    std::vector<float> exc(startPeriod);
    for (auto& e : exc) {
        lp += k * (rng.bipolar() - lp);
        e = static_cast<float>(lp);
    }
    // Subtracting a copy shifted by a seventh of the period weakens the partials whose numbers are
    // multiples of seven. A period of 112 samples gives a shift of 16; the shift wraps within the
    // burst so that it stays periodic.
    const int notch = std::max(1, startPeriod / 7);
    size_t w = size / 2;
    for (int i = 0; i < startPeriod; ++i)
        line[(w - startPeriod + i) & mask] = exc[i] - 0.6f * exc[(i + startPeriod - notch) % startPeriod];

    // Gain per trip round the line. The string makes t60 * freq trips in `t60` seconds, and
    // together they must give 0.001, which is -60 dB. For 440 Hz and 2 s that is 880 trips at
    // about 0.9922 each.
    const double loss = std::pow(10.0, -3.0 / (t60 * freq));
    Buffer out(n);
    double last = 0.0;
    Biquad body;
    body.peaking(260.0, 1.2, 4.0);
    Biquad low;
    low.highpass(70.0, 0.7);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / kSampleRate;
        double f = freq;
        if (bendSemitones != 0.0 && t < bendSeconds) {
            const double x = t / bendSeconds;
            // The squared term makes the bend ease into the target pitch. With a bend of 2
            // semitones to 440 Hz, it starts at 392 Hz and is only half a semitone flat (about
            // 427.5 Hz) halfway through.
            f = freq * std::pow(2.0, -bendSemitones * (1.0 - x) * (1.0 - x) / 12.0);
        }
        // Averaging two neighbouring samples below delays the loop by half a sample, so the read
        // distance is shortened by the same amount. Without this the note would sound flat, more
        // so at high pitches.
        const double delay = kSampleRate / f - 0.5;
        const double r = static_cast<double>(w) - delay;
        const double ri = std::floor(r);
        const double frac = r - ri;
        // The delay is rarely whole, so the read blends two neighbours. At 440 Hz with w = 128,
        // the delay is 99.73 and r is 28.27: samples 28 and 29 are mixed with weights 0.73 and
        // 0.27.
        const size_t i0 = static_cast<size_t>(static_cast<long long>(ri)) & mask;
        const double y = line[i0] * (1.0 - frac) + line[(i0 + 1) & mask] * frac;
        const double filtered = 0.5 * (y + last) * loss;
        last = y;
        line[w & mask] = static_cast<float>(filtered);
        ++w;
        // The body filters work on the output only. Inside the loop they would be applied again on
        // each trip and change the tuning and decay.
        out[i] = low.process(body.process(static_cast<float>(y)));
    }
    releaseTail(out, std::min(0.05, seconds * 0.3));
    const double p = peakOf(out);
    // Scaling comes last so that the fade and filters are included in the peak. A silent result
    // has no peak to divide by and stays as it is.
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

// Bowed string from two slightly detuned sawtooths and a little band noise, shaped by an envelope
// and then coloured by fixed resonances. `vibratoDepth` is in semitones; a `fromFreq` of zero or
// less means no slide into the note.
Buffer bowed(double freq, double seconds, double fromFreq, double vibratoDepth, uint64_t seed) {
    Rng rng(seed);
    const size_t n = samplesOf(seconds);
    Buffer out(n);
    Biquad lp, f1, f2, hp, noiseBand;
    lp.lowpass(3800.0, 0.7);
    f1.peaking(950.0, 1.4, 7.0);
    f2.peaking(2600.0, 2.0, 4.0);
    hp.highpass(220.0, 0.7);
    noiseBand.bandpass(3000.0, 1.0);
    double phaseA = rng.uniform(), phaseB = rng.uniform(), vibPhase = 0.0;
    const double slide = 0.09;
    for (size_t i = 0; i < n; ++i) {
        const double t = i / kSampleRate;
        double f = freq;
        if (fromFreq > 0 && t < slide) {
            const double x = t / slide;
            // Interpolating by ratio makes the slide even in pitch, and the squared term slows it
            // near the target. From 392 to 440 Hz, the halfway point is already at about 427.5 Hz.
            f = fromFreq * std::pow(freq / fromFreq, 1.0 - (1.0 - x) * (1.0 - x));
        }
        // Vibrato is absent for the first 0.18 s and reaches full depth at 0.48 s, so shorter
        // notes stay steady or nearly so.
        const double vibAmount = vibratoDepth * std::clamp((t - 0.18) / 0.3, 0.0, 1.0);
        vibPhase += kTwoPi * 5.6 / kSampleRate;
        f *= std::pow(2.0, vibAmount * std::sin(vibPhase) / 12.0);
        // The second sawtooth is 0.25 % sharp. At 440 Hz that is 1.1 Hz, a slow beat of about one
        // per second. Each oscillator needs its own step for polyBlep to smooth its jump over the
        // right width.
        const double dtA = f / kSampleRate, dtB = f * 1.0025 / kSampleRate;
        phaseA += dtA;
        if (phaseA >= 1.0) phaseA -= 1.0;
        phaseB += dtB;
        if (phaseB >= 1.0) phaseB -= 1.0;
        const double saw =
            (2.0 * phaseA - 1.0 - polyBlep(phaseA, dtA)) + 0.5 * (2.0 * phaseB - 1.0 - polyBlep(phaseB, dtB));
        const double attack = std::min(1.0, t / 0.07);
        const double release = std::clamp((seconds - t) / 0.12, 0.0, 1.0);
        const double swell = 0.85 + 0.15 * std::sin(M_PI * std::min(1.0, t / seconds));
        // The attack polynomial starts and ends with zero slope, which avoids a corner in the
        // level; at 35 ms it gives 0.5. The release reaches zero at `seconds`.
        const double env = attack * attack * (3 - 2 * attack) * release * swell;
        const double noise = noiseBand.process(static_cast<float>(rng.bipolar())) * 0.25;
        out[i] = static_cast<float>(env * (saw * 0.5 + noise));
        out[i] = hp.process(f2.process(f1.process(lp.process(out[i]))));
    }
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

// Three harmonics plus breath noise centred an octave above the note. Vibrato of 0.12 semitone
// fades in between 0.2 and 0.5 s.
Buffer flute(double freq, double seconds, uint64_t seed) {
    Rng rng(seed);
    const size_t n = samplesOf(seconds);
    Buffer out(n);
    Biquad breath;
    breath.bandpass(freq * 2.0, 2.0);
    double phase = 0.0, vib = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = i / kSampleRate;
        vib += kTwoPi * 5.0 / kSampleRate;
        const double f =
            freq * std::pow(2.0, 0.12 * std::clamp((t - 0.2) / 0.3, 0.0, 1.0) * std::sin(vib) / 12.0);
        // Phase is accumulated because the frequency changes from sample to sample; multiplying
        // the current frequency by time would make the phase jump.
        phase += kTwoPi * f / kSampleRate;
        const double tone = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase);
        const double attack = std::min(1.0, t / 0.05);
        const double release = std::clamp((seconds - t) / 0.08, 0.0, 1.0);
        const double chiff = std::exp(-t / 0.04);
        // Breath gain falls from 1.15 towards 0.25 with a 40 ms time constant, giving an airy
        // start to the note.
        const double noise = breath.process(static_cast<float>(rng.bipolar())) * (0.25 + 0.9 * chiff);
        out[i] = static_cast<float>(attack * release * (tone * 0.6 + noise));
    }
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

// A sine body with a falling pitch, a shorter inharmonic partial, and a noise hit. `hardness`
// raises both the hit's cutoff (900 Hz at 0, 3400 Hz at 1) and its level (0.4 to 1.2).
Buffer bigDrum(double pitchHz, double seconds, double hardness, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    Biquad noiseLp;
    noiseLp.lowpass(900.0 + 2500.0 * hardness, 0.8);
    double phase = 0.0, phase2 = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kSampleRate;
        // The pitch starts at 1.8 times `pitchHz` and drops quickly: for 60 Hz it goes from 108 Hz
        // to about 78 Hz after 35 ms.
        const double f = pitchHz * (1.0 + 0.8 * std::exp(-t / 0.035));
        phase += kTwoPi * f / kSampleRate;
        phase2 += kTwoPi * f * 1.59 / kSampleRate;
        const double body = std::sin(phase) * attackDecay(t, 0.002, seconds) +
                            0.3 * std::sin(phase2) * attackDecay(t, 0.002, seconds * 0.35);
        const double hit = noiseLp.process(static_cast<float>(rng.bipolar())) * std::exp(-t / 0.018) *
                           (0.4 + 0.8 * hardness);
        out[i] = static_cast<float>(body + hit);
    }
    releaseTail(out, 0.02);
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

Buffer smallDrum(double pitchHz, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(0.25));
    Biquad band;
    band.bandpass(2400.0, 0.9);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kSampleRate;
        // The pitch starts 40 % high and settles within a few hundredths of a second, which gives
        // the tone its snap.
        phase += kTwoPi * pitchHz * (1.0 + 0.4 * std::exp(-t / 0.01)) / kSampleRate;
        const double tone = std::sin(phase) * attackDecay(t, 0.001, 0.16);
        const double rattle =
            band.process(static_cast<float>(rng.bipolar())) * attackDecay(t, 0.001, 0.12) * 1.4;
        out[i] = static_cast<float>(tone + rattle);
    }
    releaseTail(out, 0.02);
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

Buffer woodBlock(double freq, double seconds, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    addPartial(out, freq, 1.0, seconds, 0.0005);
    addPartial(out, freq * 2.71, 0.35, seconds * 0.5, 0.0005);
    Biquad hp;
    hp.highpass(3000.0, 0.7);
    // Contact noise lasts 4 ms (176 samples) and fades linearly to nearly nothing; the minimum
    // keeps it inside very short buffers.
    for (size_t i = 0; i < std::min(out.size(), samplesOf(0.004)); ++i)
        out[i] += static_cast<float>(hp.process(static_cast<float>(rng.bipolar())) * 0.5 *
                                     (1.0 - i / (0.004 * kSampleRate)));
    releaseTail(out, 0.01);
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

Buffer shaker(double seconds, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    Biquad hp;
    hp.highpass(5500.0, 0.8);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(hp.process(static_cast<float>(rng.bipolar())) *
                                    attackDecay(i / kSampleRate, 0.008, seconds));
    releaseTail(out, 0.01);
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

Buffer cymbal(double seconds, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    const std::array<double, 6> freqs = {410.6, 608.8, 739.2, 1045.4, 1080.0, 1600.0};
    std::array<double, 6> phases{};
    for (auto& ph : phases) ph = rng.uniform();
    Biquad hp1, hp2;
    hp1.highpass(4500.0, 0.7);
    hp2.highpass(4500.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kSampleRate;
        double metal = 0.0;
        for (size_t k = 0; k < freqs.size(); ++k) {
            phases[k] += freqs[k] / kSampleRate;
            // Phases are counted in cycles, and their fraction picks the half of a square wave.
            // The six waves sum to between -6 and 6, hence the 0.12 before noise is mixed in.
            metal += std::fmod(phases[k], 1.0) < 0.5 ? 1.0 : -1.0;
        }
        const double s = hp2.process(hp1.process(static_cast<float>(metal * 0.12 + rng.bipolar() * 0.5)));
        out[i] = static_cast<float>(s * attackDecay(t, 0.002, seconds));
    }
    releaseTail(out, 0.05);
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

// Twelve inharmonic partials, each a slightly detuned pair, plus a mallet thump. A larger `tilt`
// weakens the upper partials, and a `bloomScale` of zero turns off their delayed swell.
Buffer gong(double baseHz, double seconds, uint64_t seed, double tilt, double bloomScale) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    const std::array<double, 12> ratios = {1.0,  1.47, 2.02, 2.51, 2.93, 3.44,
                                           4.07, 4.68, 5.39, 6.13, 7.02, 8.3};
    for (size_t k = 0; k < ratios.size(); ++k) {
        const double amp = 1.0 / (1.0 + tilt * k);
        const double t60 = seconds * (1.1 - 0.06 * k);
        // Upper partials swell after the strike.
        const double bloom = k >= 3 ? (0.18 + 0.03 * k) * bloomScale : 0.0;
        for (int pair = 0; pair < 2; ++pair) {
            // The second of each pair is 0.2 to 0.6 % sharp, so the two beat slowly. A 100 Hz
            // partial beats 0.2 to 0.6 times a second.
            const double f = baseHz * ratios[k] * (pair ? 1.0 + rng.range(0.002, 0.006) : 1.0);
            const double w = kTwoPi * f / kSampleRate;
            const double ph = rng.uniform() * kTwoPi;
            for (size_t i = 0; i < out.size(); ++i) {
                const double t = i / kSampleRate;
                double env = attackDecay(t, 0.004, t60);
                if (bloom > 0) env *= 0.35 + 0.65 * (1.0 - std::exp(-t / bloom));
                out[i] += static_cast<float>(0.5 * amp * env * std::sin(w * i + ph));
            }
        }
    }
    // Mallet: a soft low thump.
    Buffer mallet = thump(baseHz * 0.9, baseHz * 0.6, 0.4, 0.3, seed + 1);
    mixAt(out, mallet, 0, 0.5);
    // The mallet lasts 0.4 s and mixAt grows the buffer when needed, so a shorter gong must be cut
    // back before its tail is faded.
    out.resize(samplesOf(seconds));
    releaseTail(out, std::min(0.4, seconds * 0.3));
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

Buffer swish(double seconds, double fromHz, double toHz, double q, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    Biquad band1, band2;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / out.size();
        if (i % 16 == 0) {
            // The centre moves by equal ratios, so both frequencies must be above zero. From 500
            // to 3000 Hz it passes about 1225 Hz halfway. It is refreshed every 16 samples rather
            // than on each one to save filter design work.
            const double f = fromHz * std::pow(toHz / fromHz, x);
            band1.bandpass(f, q);
            band2.bandpass(f * 1.01, q);
        }
        // The exponent 0.65 moves the loudest point forward to about 34 % of the length. The shape
        // is zero at the start and almost zero at the end, so no separate tail fade is needed.
        const double shape = std::pow(std::sin(M_PI * std::pow(x, 0.65)), 2.0);
        out[i] = static_cast<float>(band2.process(band1.process(static_cast<float>(rng.bipolar()))) * shape);
    }
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

Buffer metalRing(double baseHz, double seconds, double brightness, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    const std::array<double, 6> ratios = {1.0, 2.76, 5.40, 8.93, 1.53, 3.9};
    for (size_t k = 0; k < ratios.size(); ++k) {
        // The fundamental ignores `brightness`, which scales only the partials above it. Higher
        // entries also decay sooner, the last in 40 % of `seconds`.
        const double amp = (k == 0 ? 1.0 : brightness / (1.0 + 0.4 * k)) * rng.range(0.8, 1.2);
        addPartial(out, baseHz * ratios[k] * rng.range(0.995, 1.005), amp, seconds * (1.0 - 0.12 * k), 0.0008,
                   rng.uniform() * kTwoPi);
    }
    releaseTail(out, std::min(0.03, seconds * 0.2));
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

Buffer crack(double centreHz, double seconds, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    Biquad hp, band;
    hp.highpass(centreHz * 0.35, 0.7);
    band.peaking(centreHz, 1.2, 9.0);
    const double decay = seconds / 6.9;  // -60 dB at the end
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kSampleRate;
        const double rise = t < 0.002 ? 0.5 - 0.5 * std::cos(M_PI * t / 0.002) : 1.0;
        const double env = rise * std::exp(-t / decay);
        // The envelope shapes the noise before the filters, so the resonance at `centreHz` can
        // ring a little past it.
        out[i] = band.process(hp.process(static_cast<float>(rng.bipolar() * env)));
    }
    releaseTail(out, std::min(0.004, seconds * 0.2));
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

Buffer thump(double fromHz, double toHz, double seconds, double noise, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    Biquad lp;
    lp.lowpass(1600.0, 0.7);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kSampleRate;
        // The pitch falls from `fromHz` towards `toHz`: 180 to 90 Hz passes about 123 Hz after 30
        // ms.
        const double f = toHz + (fromHz - toHz) * std::exp(-t / 0.03);
        phase += kTwoPi * f / kSampleRate;
        const double body = std::sin(phase) * attackDecay(t, 0.0015, seconds);
        const double burst =
            lp.process(static_cast<float>(rng.bipolar())) * std::exp(-t / 0.025) * noise * 2.0;
        out[i] = static_cast<float>(body + burst);
    }
    releaseTail(out, std::min(0.03, seconds * 0.2));
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

Buffer flutter(double seconds, double rateHz, double centreHz, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    Biquad band;
    band.bandpass(centreHz, 1.2);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / out.size();
        phase += kTwoPi * rateHz * (1.0 - 0.4 * x) / kSampleRate;
        // Squaring narrows the beats and widens the gaps between them. The 0.3 floor below keeps
        // some air between beats, while the beat rate slows to 60 % by the end.
        const double chop = std::pow(0.5 + 0.5 * std::sin(phase), 2.0);
        const double shape = std::pow(std::sin(M_PI * std::pow(x, 0.6)), 2.0);
        out[i] =
            static_cast<float>(band.process(static_cast<float>(rng.bipolar())) * (0.3 + 0.7 * chop) * shape);
    }
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

Buffer blast(double seconds, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    Biquad lp1, lp2;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kSampleRate;
        const double x = t / seconds;
        if (i % 16 == 0) {
            // The square root makes the cutoff fall fast at first: from 4000 Hz it is down to
            // about 775 Hz after a quarter of the sound, and ends near 150 Hz.
            const double cutoff = 4000.0 * std::pow(150.0 / 4000.0, std::sqrt(x));
            lp1.lowpass(cutoff, 0.9);
            lp2.lowpass(cutoff, 0.7);
        }
        phase += kTwoPi * (32.0 + 60.0 * std::exp(-t / 0.12)) / kSampleRate;
        const double rumble = lp2.process(lp1.process(static_cast<float>(rng.bipolar()))) * 2.2;
        // Crackles start at a chance of 0.4 % per sample, about 176 a second, and thin out to none
        // at the end.
        const double crackle = rng.uniform() < 0.004 * (1.0 - x) ? rng.bipolar() * 0.8 : 0.0;
        out[i] =
            static_cast<float>((rumble + std::sin(phase) * 0.9 + crackle) * attackDecay(t, 0.004, seconds));
    }
    // The layers can add up to well over 1, and saturation rounds those peaks off before the final
    // scaling.
    saturate(out, 1.5);
    releaseTail(out, 0.1);
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

Buffer iceWave(double seconds, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    Biquad hp;
    hp.highpass(3500.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / out.size();
        const double swell = std::pow(std::sin(M_PI * std::pow(x, 0.5)), 2.0);
        out[i] = static_cast<float>(hp.process(static_cast<float>(rng.bipolar())) * swell * 0.35);
    }
    mixAt(out, swish(seconds * 0.7, 500.0, 3000.0, 1.5, seed + 7), 0, 0.5);
    for (int k = 0; k < 16; ++k) {
        Buffer chime(samplesOf(0.5));
        const double f = rng.range(2200.0, 6000.0);
        addPartial(chime, f, 1.0, 0.45, 0.001);
        addPartial(chime, f * 2.41, 0.3, 0.25, 0.001);
        // Chimes begin within the first 55 % of the sound, but one lasts 0.5 s and may run past
        // the end, so the buffer is cut back afterwards.
        mixAt(out, chime, samplesOf(rng.range(0.0, seconds * 0.55)), rng.range(0.12, 0.25));
    }
    out.resize(samplesOf(seconds));
    releaseTail(out, 0.12);
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

Buffer chains(double seconds, uint64_t seed) {
    Rng rng(seed);
    Buffer out(samplesOf(seconds));
    const int clinks = 14;
    for (int k = 0; k < clinks; ++k) {
        // The exponent below 1 makes the clinks draw slightly closer together. In a 1 s sound the
        // last starts at about 0.61 s plus up to 0.02 s, just before the clank at 0.68 s.
        const double at =
            seconds * 0.65 * std::pow(static_cast<double>(k) / clinks, 0.8) + rng.range(0.0, 0.02);
        // Offsets from 100 up keep the clink seeds apart from those of the clank and thump, so no
        // two layers share a noise stream.
        mixAt(out, metalRing(rng.range(1700.0, 3300.0), 0.14, 0.8, seed + 100 + k), samplesOf(at),
              rng.range(0.35, 0.6));
    }
    const double clankAt = seconds * 0.68;
    mixAt(out, metalRing(520.0, 0.35, 0.9, seed + 3), samplesOf(clankAt), 0.9);
    mixAt(out, thump(180.0, 90.0, 0.25, 0.6, seed + 4), samplesOf(clankAt), 0.7);
    out.resize(samplesOf(seconds));
    releaseTail(out, 0.05);
    const double p = peakOf(out);
    if (p > 0) scale(out, 1.0 / p);
    return out;
}

}  // namespace assetgen::sound
