// Basic sample-buffer operations of the sound synthesiser: mixing, envelopes, levels, limiting, WAV bytes.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen::sound {

constexpr double kSampleRate = 44100.0;
constexpr double kTwoPi = 2.0 * M_PI;
using Buffer = std::vector<float>;  // mono samples, nominal range -1..1

inline size_t samplesOf(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kSampleRate));
}
inline double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
inline double gainToDb(double g) {
    return 20.0 * std::log10(std::max(g, 1e-9));
}
inline double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
// Band-limited correction of a sawtooth's step at phase `t` (0..1), `dt` the phase step per sample.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Adds src * gain into dst starting at sample `offset`, growing dst when needed.
void mixAt(Buffer& dst, const Buffer& src, size_t offset, double gain = 1.0);
inline void mix(Buffer& dst, const Buffer& src, double atSeconds, double gain = 1.0) {
    mixAt(dst, src, samplesOf(atSeconds), gain);
}

// Attack ramp (raised sine) followed by an exponential decay reaching -60 dB after `t60` seconds.
double attackDecay(double t, double attack, double t60);
void applyAttackDecay(Buffer& b, double attack, double t60);

void scale(Buffer& b, double gain);
double peakOf(const Buffer& b);
// RMS of the loudest window, a simple measure of how loud a short effect sounds.
double loudestRms(const Buffer& b, double windowSeconds = 0.2);
// Raised-cosine fades so a sound starts and ends at exactly zero.
void fadeEdges(Buffer& b, double inSeconds, double outSeconds);
// Drops the tail once it stays below `thresholdDb` relative to the peak (keeps `keepSeconds` of it).
void trimTail(Buffer& b, double thresholdDb, double keepSeconds);
// Peak limiter with look-ahead: no sample exceeds `ceiling`; gain recovers over `releaseSeconds`.
void limitPeaks(Buffer& b, double ceiling, double releaseSeconds = 0.08);
// Gentle saturation: tanh(drive * x) / tanh(drive).
void saturate(Buffer& b, double drive);
// Removes DC and rumble below `freq`.
void highpassInPlace(Buffer& b, double freq);
void lowpassInPlace(Buffer& b, double freq);

// 16-bit PCM WAV file bytes of one or two channels (equal lengths).
std::vector<uint8_t> wavBytes(const std::vector<Buffer>& channels);

}  // namespace assetgen::sound
