// The ambience loops under the fights: waves in the harbour, wind in the bamboo, temple bells far off, the
// wind of the mountain pass, and birds outside the training hall. Each is a short mono loop whose noise,
// filters, gusts and reverb all run around the loop (filters and reverb twice, keeping the second pass;
// gusts whole cycles per loop), so its end flows into its start.
#include <array>
#include <cmath>
#include <functional>

#include "tools/assetgen/sound/Biquad.h"
#include "tools/assetgen/sound/Instruments.h"
#include "tools/assetgen/sound/Reverb.h"
#include "tools/assetgen/sound/Rng.h"
#include "tools/assetgen/sound/SoundList.h"

namespace assetgen::sound {

namespace {

constexpr size_t kLoopSamples = 1152 * 460;  // 12.0 s, a whole number of MP3 frames

// A slow swing of whole cycles per loop: 0..1.
double gust(size_t i, int cycles, double phase) {
    return 0.5 + 0.5 * std::sin(kTwoPi * cycles * double(i) / double(kLoopSamples) + phase);
}

Buffer noise(Rng& rng) {
    Buffer b(kLoopSamples);
    for (auto& v : b) v = static_cast<float>(rng.bipolar());
    return b;
}

// Runs `step` over the loop twice and keeps the second pass, so the state at the end feeds the start.
void aroundTheLoop(Buffer& b, const std::function<float(size_t, float)>& step) {
    Buffer out(b.size());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < b.size(); ++i) {
            const float y = step(i, b[i]);
            if (pass == 1) out[i] = y;
        }
    b = std::move(out);
}

void filterAround(Buffer& b, Biquad f) {
    aroundTheLoop(b, [&f](size_t, float x) { return f.process(x); });
}

// Adds `src` at `offset`, wrapping what runs past the end into the start.
void addWrapped(Buffer& dst, const Buffer& src, size_t offset, double gain) {
    for (size_t i = 0; i < src.size(); ++i)
        dst[(offset + i) % dst.size()] += static_cast<float>(src[i] * gain);
}

void reverbAround(Buffer& b, double room, double damping, double wet) {
    Reverb reverb(room, damping);
    aroundTheLoop(b, [&reverb, wet](size_t, float x) {
        const auto [l, r] = reverb.process(x);
        return static_cast<float>(x + wet * 0.5 * (l + r));
    });
}

size_t at(double seconds) {
    return samplesOf(seconds) % kLoopSamples;
}

// ---- the harbour: waves rolling in and drawing back, twice a loop
Buffer harbour() {
    Rng rng(Rng::seedOf("Ambience/3.mp3"));
    Buffer rumble = noise(rng), wash = noise(rng);
    Biquad low;
    low.lowpass(380, 0.7);
    filterAround(rumble, low);
    Biquad high;
    high.bandpass(2200, 0.6);
    filterAround(wash, high);
    Buffer out(kLoopSamples);
    for (size_t i = 0; i < kLoopSamples; ++i) {
        // Each wave swells over two thirds of its six seconds, breaks, and hisses away up the shore; both
        // envelopes have died down before the next wave, so the loop joins without a jump.
        const double phase = std::fmod(2.0 * double(i) / double(kLoopSamples), 1.0);
        const double swell = phase < 0.65 ? std::pow(std::sin(M_PI / 2 * phase / 0.65), 2) : 1.0;
        const double fall = phase < 0.65 ? 1.0 : std::exp(-(phase - 0.65) * 9.0);
        const double wave = 0.25 + 0.75 * swell * fall;
        const double hiss =
            phase < 0.6 ? 0.0 : std::exp(-(phase - 0.6) * 12.0) * (1.0 - std::exp(-(phase - 0.6) * 20.0));
        out[i] = static_cast<float>(rumble[i] * wave * 1.4 + wash[i] * (0.08 + 0.5 * hiss));
    }
    return out;
}

// ---- the bamboo forest: wind through the leaves and stems knocking together
Buffer bamboo() {
    Rng rng(Rng::seedOf("Ambience/2.mp3"));
    Buffer wind = noise(rng), leaves = noise(rng);
    Biquad band;
    aroundTheLoop(wind, [&band](size_t i, float x) {
        if (i % 64 == 0) band.bandpass(600 + 500 * gust(i, 3, 0.4), 1.4);
        return band.process(x);
    });
    Biquad hp;
    hp.highpass(3200, 0.7);
    filterAround(leaves, hp);
    Buffer out(kLoopSamples);
    for (size_t i = 0; i < kLoopSamples; ++i) {
        const double g = gust(i, 2, 0.0) * 0.7 + gust(i, 5, 1.3) * 0.3;
        out[i] = static_cast<float>(wind[i] * (0.35 + 0.65 * g) * 1.6 + leaves[i] * 0.12 * g * g);
    }
    // Stems knocking: short hollow clacks, often in pairs, louder where the gusts are strong.
    const std::array<double, 7> knocks = {0.8, 2.9, 3.05, 5.6, 7.7, 7.82, 10.4};
    for (double t : knocks) {
        const double pitch = rng.range(260, 420);
        addWrapped(out, woodBlock(pitch, 0.18, rng.next()), at(t), rng.range(0.12, 0.2));
    }
    reverbAround(out, 0.45, 0.6, 0.35);
    return out;
}

// ---- the temple courtyard: still air and bells far off
Buffer bellFarOff(double baseHz, uint64_t seed) {
    Rng rng(seed);
    Buffer b(samplesOf(5.0));
    const std::array<double, 5> ratios = {1.0, 2.0, 2.76, 3.6, 5.4};
    for (size_t k = 0; k < ratios.size(); ++k) {
        const double f = baseHz * ratios[k] * rng.range(0.998, 1.002);
        const double amp = 1.0 / (1.0 + 0.8 * k), t60 = 4.5 / (1.0 + 0.5 * k);
        const double w = kTwoPi * f / kSampleRate, ph = rng.uniform() * kTwoPi;
        for (size_t i = 0; i < b.size(); ++i)
            b[i] += static_cast<float>(amp * attackDecay(i / kSampleRate, 0.012, t60) * std::sin(w * i + ph));
    }
    lowpassInPlace(b, 2200);  // distance takes the top off
    return b;
}

Buffer temple() {
    Rng rng(Rng::seedOf("Ambience/1.mp3"));
    Buffer out = noise(rng);
    Biquad low;
    low.lowpass(500, 0.7);
    filterAround(out, low);
    for (size_t i = 0; i < kLoopSamples; ++i) out[i] *= static_cast<float>(0.5 + 0.25 * gust(i, 1, 2.0));
    addWrapped(out, bellFarOff(392, rng.next()), at(0.6), 0.14);
    addWrapped(out, bellFarOff(294, rng.next()), at(6.4), 0.17);
    reverbAround(out, 0.85, 0.5, 0.6);
    return out;
}

// ---- the snowy pass: a high wind howling over the rocks
Buffer mountain() {
    Rng rng(Rng::seedOf("Ambience/4.mp3"));
    Buffer howl = noise(rng), hiss = noise(rng), second = noise(rng);
    Biquad band, band2;
    aroundTheLoop(howl, [&band](size_t i, float x) {
        if (i % 64 == 0) band.bandpass(330 + 260 * gust(i, 2, 0.9) + 90 * gust(i, 7, 0.2), 7.0);
        return band.process(x);
    });
    aroundTheLoop(second, [&band2](size_t i, float x) {
        if (i % 64 == 0) band2.bandpass(720 + 300 * gust(i, 3, 2.5), 9.0);
        return band2.process(x);
    });
    Biquad hp;
    hp.highpass(2500, 0.7);
    filterAround(hiss, hp);
    Buffer out(kLoopSamples);
    for (size_t i = 0; i < kLoopSamples; ++i) {
        const double g = gust(i, 2, 0.9) * 0.6 + gust(i, 3, 0.1) * 0.4;
        out[i] = static_cast<float>((howl[i] * 3.0 + second[i] * 1.6 * gust(i, 3, 2.5)) * (0.3 + 0.7 * g) +
                                    hiss[i] * 0.1 * g);
    }
    return out;
}

// ---- the training hall: a quiet room, a breeze at the door and birds outside
Buffer chirp(double fromHz, double toHz, double seconds, uint64_t seed) {
    Rng rng(seed);
    Buffer b(samplesOf(seconds));
    double phase = rng.uniform() * kTwoPi;
    for (size_t i = 0; i < b.size(); ++i) {
        const double x = double(i) / double(b.size());
        phase += kTwoPi * (fromHz + (toHz - fromHz) * x) / kSampleRate;
        b[i] = static_cast<float>(std::sin(phase) * std::pow(std::sin(M_PI * x), 2));
    }
    return b;
}

Buffer trainingHall() {
    Rng rng(Rng::seedOf("Ambience/training.mp3"));
    Buffer out = noise(rng);
    Biquad low;
    low.lowpass(300, 0.7);
    filterAround(out, low);
    Buffer breeze = noise(rng);
    Biquad band;
    band.bandpass(900, 0.8);
    filterAround(breeze, band);
    for (size_t i = 0; i < kLoopSamples; ++i)
        out[i] = static_cast<float>(out[i] * 0.8 + breeze[i] * 0.25 * gust(i, 2, 0.3));
    // Small birds: a few calls of two to four notes, here and there.
    const std::array<double, 5> calls = {1.2, 3.7, 6.1, 8.4, 10.9};
    for (double t : calls) {
        const int notes = 2 + static_cast<int>(rng.uniform() * 3);
        const double base = rng.range(3000, 4200);
        for (int k = 0; k < notes; ++k) {
            const double from = base * rng.range(0.95, 1.1), to = from * rng.range(1.1, 1.35);
            addWrapped(out, chirp(from, to, rng.range(0.05, 0.09), rng.next()), at(t + 0.11 * k), 0.05);
        }
    }
    reverbAround(out, 0.5, 0.6, 0.3);
    return out;
}

}  // namespace

std::vector<SoundSpec> ambienceSounds() {
    using K = SoundSpec::Kind;
    auto mono = [](Buffer (*fn)()) { return [fn] { return std::vector<Buffer>{fn()}; }; };
    return {
        {"Ambience/1.mp3", K::Ambience, mono(temple)},
        {"Ambience/2.mp3", K::Ambience, mono(bamboo)},
        {"Ambience/3.mp3", K::Ambience, mono(harbour)},
        {"Ambience/4.mp3", K::Ambience, mono(mountain)},
        {"Ambience/training.mp3", K::Ambience, mono(trainingHall)},
    };
}

}  // namespace assetgen::sound
