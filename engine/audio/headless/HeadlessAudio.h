// Audio backend without a device: records every call in order and keeps the music state.
#pragma once

#include <vector>

#include "engine/audio/Audio.h"

namespace eng {

class HeadlessAudio : public Audio {
public:
    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

protected:
    void doPlayMusic(const AudioCall& call) override;
    void doStopMusic() override;
    void doPauseMusic() override;
    void doResumeMusic() override;
    bool doIsMusicPlaying() override { return musicPlaying_; }
    bool doIsMusicPaused() override { return musicPlaying_ && musicPaused_; }
    unsigned doPlayEffect(const AudioCall& call) override;
    void doStopAllEffects() override;
    void doShutdown() override;

private:
    std::vector<AudioCall> calls_;
    bool musicPlaying_ = false;  // music has no length here: once started it plays until stopped
    bool musicPaused_ = false;
    unsigned nextEffectId_ = 1;
};

}  // namespace eng
