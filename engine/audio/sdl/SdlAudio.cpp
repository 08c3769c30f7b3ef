// SDL2_mixer audio: the device opens on the first play and closes on shutdown. When it cannot be opened
// one line is logged and every call does nothing until shutdown (a later play then tries again).
// Every sound is mixed at a quarter of its level and the limiter on the finished mix brings the sum back
// up, holding its peaks below full scale: overlapping effects and music never clip.
// Limits: pitch other than 1 resamples 16-bit effects (linear) into a cached copy; music is never pitched.
#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/audio/MixLimiter.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

const char* const kSdlAudioTag = "audio";
constexpr int kEffectChannels = 32;
// Channel 0 is kept for the ambience loop; the effects share channels 1..32 as one group, so neither
// taking a free channel nor stopping all effects touches it.
constexpr int kAmbienceChannel = 0;
constexpr int kEffectGroup = 1;
// The mixer adds sounds at this share of their level; it would only saturate when more than four sounds
// peaked at full scale in the same sample. The limiter's make-up gain is its inverse.
constexpr double kHeadroom = 0.25;
constexpr double kCeiling = 0.89125;  // -1 dBFS

void limitMix(void* limiter, Uint8* stream, int len) {
    auto* l = static_cast<MixLimiter*>(limiter);
    l->process(reinterpret_cast<int16_t*>(stream),
               static_cast<size_t>(len) / (sizeof(int16_t) * l->channels()));
}

int mixVolume(double gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<Audio> createSdlAudio() {
    return std::make_unique<SdlAudio>();
}

bool SdlAudio::ensureOpen() {
    if (_device == Device::Open) return true;
    if (_device == Device::Failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logPrint(LogPriority::Warning, kSdlAudioTag, "no audio device (%s); the game goes on without sound",
                 SDL_GetError());
        _device = Device::Failed;
        return false;
    }
    const int decoders = Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        logPrint(LogPriority::Warning, kSdlAudioTag,
                 "cannot open the audio device (%s); the game goes on without sound", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _device = Device::Failed;
        return false;
    }
    if (!(decoders & MIX_INIT_MP3))
        logPrint(LogPriority::Warning, kSdlAudioTag, "no MP3 decoder: %s", Mix_GetError());
    Mix_AllocateChannels(kEffectChannels + 1);
    Mix_ReserveChannels(1);
    Mix_GroupChannels(1, kEffectChannels, kEffectGroup);
    Mix_QuerySpec(&_frequency, &_format, &_channels);
    // The limiter reads 16-bit samples; another format (never asked for) plays at full level unguarded.
    _headroom = _format == AUDIO_S16SYS ? kHeadroom : 1.0;
    if (_format == AUDIO_S16SYS) {
        _limiter = std::make_unique<MixLimiter>(_channels, _frequency, 1.0 / kHeadroom, kCeiling);
        Mix_SetPostMix(limitMix, _limiter.get());
    }
    Mix_VolumeMusic(mixVolume(_headroom));
    _device = Device::Open;
    return true;
}

void SdlAudio::reportMissing(const std::string& fullPath, const char* what) {
    // Once per file: a missing cue played every few frames would otherwise flood the log.
    if (_reported.insert(std::string(what) + ":" + fullPath).second)
        logPrint(LogPriority::Warning, kSdlAudioTag, "cannot play %s %s: %s", what, fullPath.c_str(),
                 Mix_GetError());
}

void SdlAudio::doPlayMusic(const AudioCall& call) {
    if (!ensureOpen()) return;
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = Mix_LoadMUS(call.fullPath.c_str());
    if (!_music) {
        reportMissing(call.fullPath, "music");
        return;
    }
    if (Mix_PlayMusic(_music, call.loop ? -1 : 1) != 0) reportMissing(call.fullPath, "music");
}

void SdlAudio::doStopMusic() {
    if (_device != Device::Open) return;
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = nullptr;
}

void SdlAudio::doPauseMusic() {
    if (_device == Device::Open) Mix_PauseMusic();
}

void SdlAudio::doResumeMusic() {
    if (_device == Device::Open) Mix_ResumeMusic();
}

bool SdlAudio::doIsMusicPlaying() {
    return _device == Device::Open && Mix_PlayingMusic() != 0;
}

bool SdlAudio::doIsMusicPaused() {
    return doIsMusicPlaying() && Mix_PausedMusic() != 0;
}

SdlAudio::Effect* SdlAudio::effectFor(const std::string& fullPath, float pitch) {
    const bool pitched = std::fabs(pitch - 1.0f) > 0.001f && _format == AUDIO_S16SYS;
    char suffix[32] = "";
    if (pitched) std::snprintf(suffix, sizeof suffix, "@%.3f", pitch);
    const std::string key = fullPath + suffix;
    if (auto it = _effects.find(key); it != _effects.end()) return it->second.get();

    Effect* original = nullptr;
    if (auto it = _effects.find(fullPath); it != _effects.end()) {
        original = it->second.get();
    } else {
        // Opened here rather than by Mix_LoadWAV, whose error would hide why the file could not be opened.
        SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
        Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
        if (!chunk) {
            reportMissing(fullPath, "effect");
            return nullptr;
        }
        auto effect = std::make_unique<Effect>();
        effect->chunk = chunk;
        original = effect.get();
        _effects[fullPath] = std::move(effect);
    }
    if (!pitched) return original;

    // Playing the samples faster raises the pitch: frame j of the copy is frame j * pitch of the original.
    const float step = std::clamp(pitch, 0.25f, 4.0f);
    const int ch = std::max(_channels, 1);
    const size_t inFrames = original->chunk->alen / (sizeof(Sint16) * ch);
    const size_t outFrames = static_cast<size_t>(static_cast<double>(inFrames) / step);
    std::vector<Sint16> in(inFrames * ch);
    std::memcpy(in.data(), original->chunk->abuf, in.size() * sizeof(Sint16));
    auto effect = std::make_unique<Effect>();
    effect->samples.resize(outFrames * ch * sizeof(Sint16));
    auto* out = reinterpret_cast<Sint16*>(effect->samples.data());
    for (size_t j = 0; j < outFrames; ++j) {
        const double pos = static_cast<double>(j) * step;
        const size_t i = std::min(static_cast<size_t>(pos), inFrames - 1);
        const size_t next = std::min(i + 1, inFrames - 1);
        const double frac = pos - static_cast<double>(i);
        for (int c = 0; c < ch; ++c)
            out[j * ch + c] = static_cast<Sint16>(in[i * ch + c] * (1.0 - frac) + in[next * ch + c] * frac);
    }
    effect->chunk = Mix_QuickLoad_RAW(effect->samples.data(), static_cast<Uint32>(effect->samples.size()));
    if (!effect->chunk || outFrames == 0) return original;
    Effect* result = effect.get();
    _effects[key] = std::move(effect);
    return result;
}

unsigned SdlAudio::doPlayEffect(const AudioCall& call) {
    if (!ensureOpen()) return 0;
    Effect* effect = effectFor(call.fullPath, call.pitch);
    if (!effect) return 0;
    int channel = Mix_GroupAvailable(kEffectGroup);
    if (channel < 0) channel = Mix_GroupOldest(kEffectGroup);  // all busy: the oldest effect gives way
    if (channel < 0) return 0;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, mixVolume(std::clamp(call.gain, 0.0f, 1.0f) * _headroom));
    const float pan = std::clamp(call.pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);  // 255/255 removes the panning effect of an earlier play
    if (Mix_PlayChannel(channel, effect->chunk, 0) < 0) return 0;
    return _nextEffectId++;
}

void SdlAudio::doStopAllEffects() {
    if (_device == Device::Open) Mix_HaltGroup(kEffectGroup);
}

void SdlAudio::freeAmbience() {
    Mix_HaltChannel(kAmbienceChannel);
    if (_ambience) Mix_FreeChunk(_ambience);
    _ambience = nullptr;
}

void SdlAudio::doPlayAmbience(const AudioCall& call) {
    if (!ensureOpen()) return;
    freeAmbience();  // one loop at a time, so only one stays decoded in memory
    SDL_RWops* file = SDL_RWFromFile(call.fullPath.c_str(), "rb");
    _ambience = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
    if (!_ambience) {
        reportMissing(call.fullPath, "ambience");
        return;
    }
    Mix_Volume(kAmbienceChannel, mixVolume(_headroom));
    if (Mix_PlayChannel(kAmbienceChannel, _ambience, -1) < 0) reportMissing(call.fullPath, "ambience");
}

void SdlAudio::doStopAmbience() {
    if (_device == Device::Open) freeAmbience();
}

void SdlAudio::doPauseAmbience() {
    if (_device == Device::Open) Mix_Pause(kAmbienceChannel);
}

void SdlAudio::doResumeAmbience() {
    if (_device == Device::Open) Mix_Resume(kAmbienceChannel);
}

void SdlAudio::doShutdown() {
    if (_device == Device::Open) {
        Mix_HaltChannel(-1);
        freeAmbience();
        Mix_HaltMusic();
        if (_music) Mix_FreeMusic(_music);
        _music = nullptr;
        for (auto& [key, effect] : _effects) Mix_FreeChunk(effect->chunk);
        _effects.clear();
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        _limiter.reset();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    _device = Device::Closed;
}

}  // namespace eng
