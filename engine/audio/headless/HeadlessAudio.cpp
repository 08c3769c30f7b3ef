// Headless audio: no device, no files read; each call is appended to a list for tests and traces.
#include "engine/audio/headless/HeadlessAudio.h"

namespace eng {
namespace {

AudioCall plain(AudioOp op) {
    AudioCall call;
    call.op = op;
    return call;
}

}  // namespace

void HeadlessAudio::doPlayMusic(const AudioCall& call) {
    calls_.push_back(call);
    musicPlaying_ = true;
    musicPaused_ = false;
}

void HeadlessAudio::doStopMusic() {
    calls_.push_back(plain(AudioOp::StopMusic));
    musicPlaying_ = false;
    musicPaused_ = false;
}

void HeadlessAudio::doPauseMusic() {
    calls_.push_back(plain(AudioOp::PauseMusic));
    if (musicPlaying_) musicPaused_ = true;
}

void HeadlessAudio::doResumeMusic() {
    calls_.push_back(plain(AudioOp::ResumeMusic));
    musicPaused_ = false;
}

unsigned HeadlessAudio::doPlayEffect(const AudioCall& call) {
    AudioCall recorded = call;
    recorded.effectId = nextEffectId_++;
    calls_.push_back(recorded);
    return recorded.effectId;
}

void HeadlessAudio::doStopAllEffects() {
    calls_.push_back(plain(AudioOp::StopAllEffects));
}

void HeadlessAudio::doShutdown() {
    calls_.push_back(plain(AudioOp::Shutdown));
    musicPlaying_ = false;
    musicPaused_ = false;
}

}  // namespace eng
