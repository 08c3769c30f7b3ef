// Audio backend without a device: records every call in order and keeps the music state.
#pragma once

#include <vector>

#include "engine/audio/Audio.h"

namespace eng {

class HeadlessAudio : public Audio {
public:
    const std::vector<AudioCall>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    // Long headless runs that never read the list (a soak, the demo) switch it off; on by default. The
    // call observer and the music state work either way.
    void setRecording(bool recording) { _recording = recording; }
    bool isRecording() const { return _recording; }

protected:
    void doPlayMusic(const AudioCall& call) override;
    void doStopMusic() override;
    void doPauseMusic() override;
    void doResumeMusic() override;
    bool doIsMusicPlaying() override { return _musicPlaying; }
    bool doIsMusicPaused() override { return _musicPlaying && _musicPaused; }
    unsigned doPlayEffect(const AudioCall& call) override;
    void doStopAllEffects() override;
    void doShutdown() override;
    void doPlayAmbience(const AudioCall& call) override;
    void doStopAmbience() override;
    void doPauseAmbience() override;
    void doResumeAmbience() override;

private:
    void record(const AudioCall& call) {
        if (_recording) _calls.push_back(call);
    }

    std::vector<AudioCall> _calls;
    bool _recording = true;
    bool _musicPlaying = false;  // music has no length here: once started it plays until stopped
    bool _musicPaused = false;
    unsigned _nextEffectId = 1;
};

}  // namespace eng
