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
    record(call);
    musicPlaying_ = true;
    musicPaused_ = false;
}

void HeadlessAudio::doStopMusic() {
    record(plain(AudioOp::StopMusic));
    musicPlaying_ = false;
    musicPaused_ = false;
}

void HeadlessAudio::doPauseMusic() {
    record(plain(AudioOp::PauseMusic));
    if (musicPlaying_) musicPaused_ = true;
}

void HeadlessAudio::doResumeMusic() {
    record(plain(AudioOp::ResumeMusic));
    musicPaused_ = false;
}

unsigned HeadlessAudio::doPlayEffect(const AudioCall& call) {
    AudioCall recorded = call;
    recorded.effectId = nextEffectId_++;
    record(recorded);
    return recorded.effectId;
}

void HeadlessAudio::doStopAllEffects() {
    record(plain(AudioOp::StopAllEffects));
}

void HeadlessAudio::doPlayAmbience(const AudioCall& call) {
    record(call);
}

void HeadlessAudio::doStopAmbience() {
    record(plain(AudioOp::StopAmbience));
}

void HeadlessAudio::doPauseAmbience() {
    record(plain(AudioOp::PauseAmbience));
}

void HeadlessAudio::doResumeAmbience() {
    record(plain(AudioOp::ResumeAmbience));
}

void HeadlessAudio::doShutdown() {
    record(plain(AudioOp::Shutdown));
    musicPlaying_ = false;
    musicPaused_ = false;
}

}  // namespace eng
