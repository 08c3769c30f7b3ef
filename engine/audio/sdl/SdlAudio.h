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

    Device device_ = Device::Closed;
    Mix_Music* music_ = nullptr;
    Mix_Chunk* ambience_ = nullptr;                           // the loop on the reserved channel
    std::map<std::string, std::unique_ptr<Effect>> effects_;  // key: path, or path + "@" + pitch
    std::set<std::string> reported_;                          // "kind:path" already logged as unplayable
    int frequency_ = 0;
    int channels_ = 0;
    Uint16 format_ = 0;
    double headroom_ = 1.0;                // share of its level every sound is mixed at
    std::unique_ptr<MixLimiter> limiter_;  // on the finished mix while the device is open
    unsigned nextEffectId_ = 1;
};

}  // namespace eng
