// Sample-buffer helpers; all deterministic and single-threaded.
#include "tools/assetgen/sound/Dsp.h"

#include <algorithm>
#include <deque>

#include "tools/assetgen/sound/Biquad.h"

namespace assetgen::sound {

// Works on plain sample buffers, mostly in place: layering, shaping, measuring, limiting and
// finally packing into WAV bytes. mixAt() pads dst with silence up to the end of src, so layers
// can be collected in a buffer that starts empty. trimTail() sets its threshold from peakOf(), and
// the two filter helpers start a new Biquad per call, so no filter state passes from one buffer to
// the next.
void mixAt(Buffer& dst, const Buffer& src, size_t offset, double gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += static_cast<float>(src[i] * gain);
}

// The ramp ends at 1 where the decay starts at 1, so the pieces join without a step. With an
// attack of 0 the ramp branch is not taken and nothing divides by zero. t60 counts from the end of
// the attack: 0.012 and 4.5 reach 0.001 at 4.512 s.
double attackDecay(double t, double attack, double t60) {
    if (t < 0) return 0.0;
    if (t < attack) return 0.5 - 0.5 * std::cos(M_PI * t / attack);
    return std::exp(-6.907755 * (t - attack) / t60);  // ln(1000) = 6.9: -60 dB at t60
}

void applyAttackDecay(Buffer& b, double attack, double t60) {
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= static_cast<float>(attackDecay(i / kSampleRate, attack, t60));
}

void scale(Buffer& b, double gain) {
    for (float& s : b) s = static_cast<float>(s * gain);
}

double peakOf(const Buffer& b) {
    double p = 0;
    for (float s : b) p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

double loudestRms(const Buffer& b, double windowSeconds) {
    // A buffer shorter than the window is measured over its own length. The floor of 1 keeps the
    // division valid for an empty buffer, which gives 0.
    const size_t w = std::max<size_t>(1, std::min(b.size(), samplesOf(windowSeconds)));
    double sum = 0, best = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        sum += static_cast<double>(b[i]) * b[i];
        if (i >= w) sum -= static_cast<double>(b[i - w]) * b[i - w];
        // Only full windows count, so the first candidate comes at index w - 1.
        if (i + 1 >= w) best = std::max(best, sum);
    }
    return std::sqrt(std::max(best, 0.0) / static_cast<double>(w));
}

// When the two fades are longer than the buffer together, they overlap and multiply.
void fadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    const size_t n = b.size();
    const size_t fi = std::min(n, samplesOf(inSeconds));
    const size_t fo = std::min(n, samplesOf(outSeconds));
    for (size_t i = 0; i < fi; ++i) b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / fi));
    for (size_t i = 0; i < fo; ++i) b[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / fo));
}

// The kept time counts from the last sample above the threshold. In a silent buffer no sample is
// above it, so at most keepSeconds from the start remain.
void trimTail(Buffer& b, double thresholdDb, double keepSeconds) {
    const double threshold = peakOf(b) * dbToGain(thresholdDb);
    size_t last = 0;
    for (size_t i = 0; i < b.size(); ++i)
        if (std::fabs(b[i]) > threshold) last = i;
    b.resize(std::min(b.size(), last + samplesOf(keepSeconds)));
}

void limitPeaks(Buffer& b, double ceiling, double releaseSeconds) {
    const size_t look = samplesOf(0.003);
    const size_t n = b.size();
    // Required gain per sample, then a running minimum over the look-ahead window, then smoothing.
    std::vector<double> need(n);
    for (size_t i = 0; i < n; ++i) {
        const double a = std::fabs(b[i]);
        need[i] = a > ceiling ? ceiling / a : 1.0;
    }
    std::vector<double> minAhead(n);
    std::deque<size_t> window;  // indices with increasing need values
    // Walking backwards puts the samples ahead in the deque before they are needed. The front
    // holds the smallest gain within the next 132 samples.
    for (size_t i = n; i-- > 0;) {
        while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
        window.push_back(i);
        while (window.front() > i + look) window.pop_front();
        minAhead[i] = need[window.front()];
    }
    const double release = 1.0 - std::exp(-1.0 / (releaseSeconds * kSampleRate));
    // This closes about 86 % of the gap within the look-ahead. With a ceiling of 0.9, a lone peak
    // of 1.2 needs 0.75 but g has only come down to about 0.78, so the min() below does the rest.
    const double attack = 1.0 - std::exp(-1.0 / (look / 2.0 + 1.0));
    double g = 1.0;
    for (size_t i = 0; i < n; ++i) {
        const double target = minAhead[i];
        g += (target - g) * (target < g ? attack : release);
        const double applied = std::min(g, need[i]);  // never let a sample through above the ceiling
        b[i] = static_cast<float>(b[i] * applied);
    }
}

// Full scale stays at 1 while quiet samples rise: a drive of 1.8 lifts them about 1.9 times. The
// drive must not be zero.
void saturate(Buffer& b, double drive) {
    const double norm = 1.0 / std::tanh(drive);
    for (float& s : b) s = static_cast<float>(std::tanh(drive * s) * norm);
}

void highpassInPlace(Buffer& b, double freq) {
    Biquad f;
    f.highpass(freq, 0.707);
    for (float& s : b) s = f.process(s);
}

void lowpassInPlace(Buffer& b, double freq) {
    Biquad f;
    f.lowpass(freq, 0.707);
    for (float& s : b) s = f.process(s);
}

std::vector<uint8_t> wavBytes(const std::vector<Buffer>& channels) {
    const uint32_t ch = static_cast<uint32_t>(channels.size());
    // The first channel sets the length, so the others must be at least as long.
    const uint32_t frames = channels.empty() ? 0 : static_cast<uint32_t>(channels[0].size());
    const uint32_t dataBytes = frames * ch * 2;
    const uint32_t rate = static_cast<uint32_t>(kSampleRate);
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    size_t pos = 0;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[pos++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out[pos++] = static_cast<uint8_t>(t[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: one second of stereo has 176400 data bytes
    // and stores 176436.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(ch, 2);
    put(rate, 4);
    put(rate * ch * 2, 4);
    put(ch * 2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i)
        for (const auto& c : channels) {
            // Without the clamp, 1.2 would become 39320 and not fit in 16 bits.
            const double s = std::clamp(static_cast<double>(c[i]), -1.0, 1.0);
            put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0))), 2);
        }
    return out;
}

}  // namespace assetgen::sound
