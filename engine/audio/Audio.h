// Background music, one-shot sound effects and an ambience loop, through the active backend (SDL2_mixer or
// headless).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioCall.h"

namespace eng {

class HeadlessAudio;

class Audio {
public:
    virtual ~Audio() = default;

    // The active backend (SDL2_mixer unless useHeadless was called).
    static Audio& instance();
    // Select the backend; leaving the SDL backend shuts it down first (its device released).
    static HeadlessAudio& useHeadless();
    static Audio& useSdl();

    // Maps a path relative to the resource root to a file path (default: unchanged).
    static void setPathResolver(std::function<std::string(const std::string&)> resolver);
    // Sees every call below except the queries, after the backend has handled it, for either backend.
    static void setCallObserver(std::function<void(const AudioCall&)> observer);

    // Plays music from the start, replacing the current music; loop = repeat forever, else once.
    void playMusic(const std::string& path, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    // True from playMusic until the music ends or is stopped; paused music counts as playing.
    bool isMusicPlaying();
    bool isMusicPaused();
    // Plays an effect once; returns its id, 0 when nothing plays (no device, missing file).
    unsigned playEffect(const std::string& path, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    void stopAllEffects();
    // While set, effects are not played (nor reported): a game that re-runs frames it has already shown
    // must not play their sounds twice.
    void setEffectsMuted(bool muted) { _effectsMuted = muted; }
    // While set, an effect is handed to `capture` instead of played (a frame that may be undone plays its
    // sounds once it is sure); empty plays again.
    void setEffectCapture(std::function<void(const AudioCall&)> capture) {
        _effectCapture = std::move(capture);
    }
    bool effectsMuted() const { return _effectsMuted; }
    // A quiet loop under everything on a channel of its own: stopAllEffects leaves it playing and it is no
    // effect. playAmbience replaces the current loop; the stop, pause and resume calls concern that loop.
    void playAmbience(const std::string& path);
    void stopAmbience();
    void pauseAmbience();
    void resumeAmbience();
    // True from playAmbience until stopAmbience or shutdown; paused counts as playing.
    bool isAmbiencePlaying();
    bool isAmbiencePaused();
    // Stops everything and releases the device; a later play opens it again.
    void shutdown();

protected:
    virtual void doPlayMusic(const AudioCall& call) = 0;
    virtual void doStopMusic() = 0;
    virtual void doPauseMusic() = 0;
    virtual void doResumeMusic() = 0;
    virtual bool doIsMusicPlaying() = 0;
    virtual bool doIsMusicPaused() = 0;
    virtual unsigned doPlayEffect(const AudioCall& call) = 0;
    virtual void doStopAllEffects() = 0;
    virtual void doShutdown() = 0;
    // A backend without a channel to spare plays no ambience; both backends here have one.
    virtual void doPlayAmbience(const AudioCall&) {}
    virtual void doStopAmbience() {}
    virtual void doPauseAmbience() {}
    virtual void doResumeAmbience() {}

private:
    void notify(const AudioCall& call);

    std::string _ambience;  // the loop playing, "" for none
    bool _effectsMuted = false;
    std::function<void(const AudioCall&)> _effectCapture;
    bool _ambiencePaused = false;
};

// The SDL2_mixer backend (engine/audio/sdl).
std::unique_ptr<Audio> createSdlAudio();

}  // namespace eng
