// Audio front: resolves paths, forwards each call to the active backend and tells the observer about it.
// Limits: main thread only. Backends live until the process ends (no audio calls from static destructors).
#include "engine/audio/Audio.h"

#include "engine/audio/headless/HeadlessAudio.h"

namespace eng {
namespace {

// Both hooks are shared by the two backends, so they survive a switch between them. An empty
// resolver leaves paths as given; an empty observer is skipped.
std::function<std::string(const std::string&)> gResolver;
std::function<void(const AudioCall&)> gObserver;
// Each backend is made on first use and never deleted, so references handed out earlier stay valid
// after a switch. gActive is null until a backend is first asked for, then equals one of the other
// two.
HeadlessAudio* gHeadless = nullptr;
Audio* gSdl = nullptr;
Audio* gActive = nullptr;

Audio& sdlBackend() {
    if (!gSdl) gSdl = createSdlAudio().release();
    return *gSdl;
}

AudioCall makeCall(AudioOp op, const std::string& path = {}) {
    AudioCall call;
    call.op = op;
    call.path = path;
    // Calls without a path keep an empty fullPath, and the resolver is never run on an empty
    // string.
    if (!path.empty()) call.fullPath = gResolver ? gResolver(path) : path;
    return call;
}

}  // namespace

const char* audioOpName(AudioOp op) {
    switch (op) {
        case AudioOp::PlayMusic:
            return "playMusic";
        case AudioOp::StopMusic:
            return "stopMusic";
        case AudioOp::PauseMusic:
            return "pauseMusic";
        case AudioOp::ResumeMusic:
            return "resumeMusic";
        case AudioOp::PlayEffect:
            return "playEffect";
        case AudioOp::StopAllEffects:
            return "stopAllEffects";
        case AudioOp::Shutdown:
            return "shutdown";
        case AudioOp::PlayAmbience:
            return "playAmbience";
        case AudioOp::StopAmbience:
            return "stopAmbience";
        case AudioOp::PauseAmbience:
            return "pauseAmbience";
        case AudioOp::ResumeAmbience:
            return "resumeAmbience";
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new AudioOp is not named here.
    return "?";
}

Audio& Audio::instance() {
    if (!gActive) gActive = &sdlBackend();
    return *gActive;
}

HeadlessAudio& Audio::useHeadless() {
    if (!gHeadless) gHeadless = new HeadlessAudio;
    // The null test matters: before any backend exists both pointers are null and equal, and gSdl
    // would be dereferenced.
    if (gActive && gActive == gSdl) gSdl->doShutdown();  // releases the device
    gActive = gHeadless;
    return *gHeadless;
}

Audio& Audio::useSdl() {
    Audio& sdl = sdlBackend();
    gActive = &sdl;
    return sdl;
}

void Audio::setPathResolver(std::function<std::string(const std::string&)> resolver) {
    gResolver = std::move(resolver);
}

void Audio::setCallObserver(std::function<void(const AudioCall&)> observer) {
    gObserver = std::move(observer);
}

void Audio::notify(const AudioCall& call) {
    if (gObserver) gObserver(call);
}

void Audio::playMusic(const std::string& path, bool loop) {
    AudioCall call = makeCall(AudioOp::PlayMusic, path);
    call.loop = loop;
    doPlayMusic(call);
    notify(call);
}

void Audio::stopMusic() {
    doStopMusic();
    notify(makeCall(AudioOp::StopMusic));
}

void Audio::pauseMusic() {
    doPauseMusic();
    notify(makeCall(AudioOp::PauseMusic));
}

void Audio::resumeMusic() {
    doResumeMusic();
    notify(makeCall(AudioOp::ResumeMusic));
}

bool Audio::isMusicPlaying() {
    return doIsMusicPlaying();
}

bool Audio::isMusicPaused() {
    return doIsMusicPaused();
}

unsigned Audio::playEffect(const std::string& path, float pitch, float pan, float gain) {
    // Tested before the capture, so a muted effect is neither captured nor played.
    if (_effectsMuted) return 0;
    AudioCall call = makeCall(AudioOp::PlayEffect, path);
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    // The captured call already has its resolved path, pitch, pan and gain, but effectId stays 0
    // and the observer is not told.
    if (_effectCapture) {
        _effectCapture(call);
        return 0;
    }
    // Stored before notify so that the observer sees the same id as the caller, including 0 for an
    // effect that did not play.
    call.effectId = doPlayEffect(call);
    notify(call);
    return call.effectId;
}

void Audio::stopAllEffects() {
    doStopAllEffects();
    notify(makeCall(AudioOp::StopAllEffects));
}

void Audio::playAmbience(const std::string& path) {
    const AudioCall call = makeCall(AudioOp::PlayAmbience, path);
    doPlayAmbience(call);
    _ambience = path;
    _ambiencePaused = false;
    notify(call);
}

void Audio::stopAmbience() {
    doStopAmbience();
    // Built before the path is cleared: after playAmbience("rain.ogg") the observer gets
    // "rain.ogg", not "".
    const AudioCall call = makeCall(AudioOp::StopAmbience, _ambience);
    _ambience.clear();
    _ambiencePaused = false;
    notify(call);
}

void Audio::pauseAmbience() {
    doPauseAmbience();
    // Without a loop the flag stays false, so a pause cannot carry over to a loop started later.
    if (!_ambience.empty()) _ambiencePaused = true;
    notify(makeCall(AudioOp::PauseAmbience, _ambience));
}

void Audio::resumeAmbience() {
    doResumeAmbience();
    _ambiencePaused = false;
    notify(makeCall(AudioOp::ResumeAmbience, _ambience));
}

bool Audio::isAmbiencePlaying() {
    // The stored path is the whole state; the backend is not asked.
    return !_ambience.empty();
}

bool Audio::isAmbiencePaused() {
    return !_ambience.empty() && _ambiencePaused;
}

void Audio::shutdown() {
    doShutdown();
    // Cleared before notify, so an observer that queries the ambience finds none playing.
    _ambience.clear();
    _ambiencePaused = false;
    notify(makeCall(AudioOp::Shutdown));
}

}  // namespace eng
