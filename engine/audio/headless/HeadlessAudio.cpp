// Headless audio: no device, no files read; each call is appended to a list for tests and traces.
#include "engine/audio/headless/HeadlessAudio.h"

namespace eng {
namespace {

// Replaces sound output with a list of calls and two music flags. The play hooks record the
// AudioCall they are given, path and options included, while the others record a bare one from
// plain() that holds only the operation. The flags change even when recording is off.
AudioCall plain(AudioOp op) {
    AudioCall call;
    call.op = op;
    return call;
}

}  // namespace

void HeadlessAudio::doPlayMusic(const AudioCall& call) {
    record(call);
    _musicPlaying = true;
    _musicPaused = false;
}

void HeadlessAudio::doStopMusic() {
    record(plain(AudioOp::StopMusic));
    _musicPlaying = false;
    _musicPaused = false;
}

void HeadlessAudio::doPauseMusic() {
    record(plain(AudioOp::PauseMusic));
    if (_musicPlaying) _musicPaused = true;
}

void HeadlessAudio::doResumeMusic() {
    record(plain(AudioOp::ResumeMusic));
    _musicPaused = false;
}

unsigned HeadlessAudio::doPlayEffect(const AudioCall& call) {
    AudioCall recorded = call;
    // Ids start at 1 and advance with recording off too, so the first two effects get 1 and 2 and
    // 0 keeps its meaning of not played.
    recorded.effectId = _nextEffectId++;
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
    // Only the music flags are reset; recorded calls and the effect id counter carry on.
    _musicPlaying = false;
    _musicPaused = false;
}

}  // namespace eng
