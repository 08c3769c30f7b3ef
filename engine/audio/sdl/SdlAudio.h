// Audio backend on SDL2_mixer: MP3/WAV/OGG music, effects and the ambience loop; silent when no device opens.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/MixLimiter.h"

namespace eng {

class SdlAudio : public Audio {
public:
    ~SdlAudio() override = default;

protected:
    void doPlayMusic(const AudioCall& call) override;
    void doStopMusic() override;
    void doPauseMusic() override;
    void doResumeMusic() override;
    bool doIsMusicPlaying() override;
    bool doIsMusicPaused() override;
    unsigned doPlayEffect(const AudioCall& call) override;
    void doStopAllEffects() override;
    void doShutdown() override;
    void doPlayAmbience(const AudioCall& call) override;
    void doStopAmbience() override;
    void doPauseAmbience() override;
    void doResumeAmbience() override;

private:
    enum class Device { Closed, Open, Failed };

    // A cached effect; a pitched copy owns its resampled samples (Mix_QuickLoad_RAW does not copy them).
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        std::vector<Uint8> samples;
    };

    bool ensureOpen();
    Effect* effectFor(const std::string& fullPath, float pitch);
    void reportMissing(const std::string& fullPath, const char* what);
    void freeAmbience();

    Device _device = Device::Closed;
    Mix_Music* _music = nullptr;
    Mix_Chunk* _ambience = nullptr;                           // the loop on the reserved channel
    std::map<std::string, std::unique_ptr<Effect>> _effects;  // key: path, or path + "@" + pitch
    std::set<std::string> _reported;                          // "kind:path" already logged as unplayable
    int _frequency = 0;
    int _channels = 0;
    Uint16 _format = 0;
    double _headroom = 1.0;                // share of its level every sound is mixed at
    std::unique_ptr<MixLimiter> _limiter;  // on the finished mix while the device is open
    unsigned _nextEffectId = 1;
};

}  // namespace eng
