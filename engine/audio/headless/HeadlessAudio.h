// Audio backend without a device: records every call in order and keeps the music state.
#pragma once

#include <vector>

#include "engine/audio/Audio.h"

namespace eng {

class HeadlessAudio : public Audio {
public:
    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Long headless runs that never read the list (a soak, the demo) switch it off; on by default. The
    // call observer and the music state work either way.
    void setRecording(bool recording) { recording_ = recording; }
    bool isRecording() const { return recording_; }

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
    void doPlayAmbience(const AudioCall& call) override;
    void doStopAmbience() override;
    void doPauseAmbience() override;
    void doResumeAmbience() override;

private:
    void record(const AudioCall& call) {
        if (recording_) calls_.push_back(call);
    }

    std::vector<AudioCall> calls_;
    bool recording_ = true;
    bool musicPlaying_ = false;  // music has no length here: once started it plays until stopped
    bool musicPaused_ = false;
    unsigned nextEffectId_ = 1;
};

}  // namespace eng
