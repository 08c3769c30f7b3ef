// The "sounds" group: renders every sound, evens out the effects' loudness, keeps peaks below the ceiling,
// encodes MP3 and writes it. With --listen FILE it also decodes what it wrote and puts everything in a row
// into one WAV file, and prints each sound's length and levels.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "tools/assetgen/Generator.h"
#include "tools/assetgen/sound/Dsp.h"
#include "tools/assetgen/sound/Mp3Decoder.h"
#include "tools/assetgen/sound/Mp3Encoder.h"
#include "tools/assetgen/sound/SoundList.h"

namespace assetgen::sound {

namespace {

constexpr double kEffectLoudness = -15.0;  // dBFS, RMS of the loudest 200 ms
constexpr double kStepLoudness = -26.0;    // footsteps stay well under the blows
constexpr double kBlowCeiling = -4.5;      // a blow's bright crack overshoots more in the MP3
constexpr double kCeiling = -2.5;          // dBFS before encoding; MP3 overshoot stays under -1 dBFS
constexpr int kEffectKbps = 96;
constexpr int kMusicKbps = 128;
constexpr int kAmbienceKbps = 64;  // the lowest rate whose frames hold the info frame of a gapless loop
constexpr double kAmbienceLoudness = -40.0;  // dBFS, RMS of the whole loop: far under the fight
constexpr double kAmbiencePeak = -14.0;      // dBFS: a bell or a knock stays in the distance

// Longest an effect may be, by file.
double maxSeconds(const std::string& path) {
    for (const char* jingle : {"Music/begin.mp3", "Music/vs.mp3", "Music/victory.mp3", "Music/failure.mp3"})
        if (path == jingle) return 3.0;
    if (path.size() >= 10 && path.compare(path.size() - 10, 10, "dazhao.mp3") == 0) return 1.5;
    return 0.8;
}

void finishEffect(const std::string& path, Buffer& b) {
    highpassInPlace(b, 40.0);
    trimTail(b, -55.0, 0.02);
    const size_t cap = samplesOf(maxSeconds(path) - 0.01);
    if (b.size() > cap) {
        b.resize(cap);
        fadeEdges(b, 0.0, 0.12);
    }
    if (loudestRms(b) <= 0) throw std::runtime_error(path + " is silent");
    // Limiting a sharp blow takes some of its loudness; a second round brings it back.
    const double target = dbToGain(path == "Music/zou.mp3" ? kStepLoudness : kEffectLoudness);
    const bool blow = path == "Music/hit_fangyu.mp3" || path.find("/jizhong.mp3") != std::string::npos;
    for (int round = 0; round < 6 && (round == 0 || loudestRms(b) < target * dbToGain(-0.5)); ++round) {
        scale(b, target / loudestRms(b));
        limitPeaks(b, dbToGain(blow ? kBlowCeiling : kCeiling));
    }
    fadeEdges(b, 0.002, 0.03);
}

// A loop is only scaled: a limiter or a fade would break the seam.
void finishAmbience(const std::string& path, Buffer& b) {
    double sum = 0;
    for (float v : b) sum += double(v) * v;
    const double rms = std::sqrt(sum / double(std::max<size_t>(b.size(), 1)));
    if (rms <= 0) throw std::runtime_error(path + " is silent");
    scale(b, dbToGain(kAmbienceLoudness) / rms);
    if (peakOf(b) > dbToGain(kAmbiencePeak)) scale(b, dbToGain(kAmbiencePeak) / peakOf(b));
}

void writeListenFile(const std::string& file, const std::vector<SoundSpec>& specs,
                     const std::vector<std::vector<uint8_t>>& encoded,
                     const std::vector<double>& renderSeconds) {
    Buffer all;
    std::vector<Buffer> music;
    std::printf("%-26s %8s %9s %9s %8s %8s\n", "sound", "seconds", "peak dB", "loud dB", "KB", "make ms");
    for (size_t i = 0; i < specs.size(); ++i) {
        const auto channels = decodeMp3(encoded[i]);
        Buffer mono(channels[0].size());
        double peak = 0;
        for (const auto& c : channels) peak = std::max(peak, peakOf(c));
        for (size_t s = 0; s < mono.size(); ++s) {
            double v = 0;
            for (const auto& c : channels) v += c[s];
            mono[s] = static_cast<float>(v / channels.size());
        }
        std::printf("%-26s %8.3f %9.2f %9.2f %8.1f %8.0f\n", specs[i].path.c_str(), mono.size() / kSampleRate,
                    gainToDb(peak), gainToDb(loudestRms(mono)), encoded[i].size() / 1024.0,
                    renderSeconds[i] * 1000);
        if (specs[i].kind != SoundSpec::Kind::Effect) {
            music.push_back(std::move(mono));
        } else {
            mixAt(all, mono, all.size());
            all.resize(all.size() + samplesOf(0.35), 0.0f);
        }
    }
    // Each track in full, then its first seconds again, so the loop seam can be heard.
    for (const auto& m : music) {
        all.resize(all.size() + samplesOf(0.65), 0.0f);
        mixAt(all, m, all.size());
        mixAt(all, Buffer(m.begin(), m.begin() + std::min(m.size(), samplesOf(4.0))), all.size());
    }
    const auto bytes = wavBytes({all});
    const std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), file.c_str()) != 0) throw std::runtime_error("cannot write " + file);
    std::printf("listen: %s, %.1f s\n", file.c_str(), all.size() / kSampleRate);
}

void generateSounds(const GenContext& ctx) {
    std::vector<SoundSpec> specs = musicSounds();
    for (auto list : {sharedSounds(), heroSounds(), ambienceSounds()})
        specs.insert(specs.end(), list.begin(), list.end());
    std::vector<std::vector<uint8_t>> encoded(specs.size());
    std::vector<double> renderSeconds(specs.size());
    ctx.parallelFor(specs.size(), [&](size_t i) {
        const auto start = std::chrono::steady_clock::now();
        const SoundSpec& spec = specs[i];
        std::vector<Buffer> channels = spec.render();
        if (spec.kind != SoundSpec::Kind::Music && channels.size() != 1)
            throw std::runtime_error(spec.path + ": effects and ambience loops are mono");
        if (spec.kind == SoundSpec::Kind::Effect) finishEffect(spec.path, channels[0]);
        if (spec.kind == SoundSpec::Kind::Ambience) finishAmbience(spec.path, channels[0]);
        const int kbps = spec.kind == SoundSpec::Kind::Music      ? kMusicKbps
                         : spec.kind == SoundSpec::Kind::Ambience ? kAmbienceKbps
                                                                  : kEffectKbps;
        encoded[i] = encodeMp3(channels, kbps);
        ctx.writeFile(spec.path, encoded[i]);
        renderSeconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    const std::string listen = ctx.option("listen");
    if (!listen.empty()) writeListenFile(listen, specs, encoded, renderSeconds);
}

GroupRegistration soundGroupRegistration{
    "sounds",
    generateSounds,
    {{"listen", "FILE", "also write one WAV of all sounds in a row and print their levels"}}};

}  // namespace

}  // namespace assetgen::sound
