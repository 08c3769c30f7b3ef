// Ambience: which place owns the loop and why it is paused (the switch, the background), over the engine's
// ambience calls.
#include "game/core/Ambience.h"

#include "engine/audio/Audio.h"
#include "game/core/Global.h"

namespace {

// Remembers which place owns the loop and its path, and asks eng::Audio each time whether the loop
// plays or is paused. enter and leave move the ownership; the other three methods act on the
// engine and leave the owner alone. The flag links enterBackground to enterForeground and is
// cleared when the place changes.
const void* gPlace = nullptr;
std::string gPath;
bool gPausedForBackground = false;

}  // namespace

void Ambience::enter(const void* place, const std::string& path) {
    gPlace = place;
    gPath = path;
    gPausedForBackground = false;
    eng::Audio& audio = eng::Audio::instance();
    if (Global::init()->isBgMusicEnable)
        audio.playAmbience(path);
    else if (audio.isAmbiencePlaying())
        audio.stopAmbience();  // another place's loop must not go on under this one
}

void Ambience::leave(const void* place) {
    // The null test matters while nobody owns the loop, when gPlace is null too and would match.
    if (!place || place != gPlace) return;
    gPlace = nullptr;
    gPath.clear();
    gPausedForBackground = false;
    eng::Audio& audio = eng::Audio::instance();
    if (audio.isAmbiencePlaying()) audio.stopAmbience();
}

void Ambience::musicSwitched(bool on) {
    if (!gPlace) return;
    eng::Audio& audio = eng::Audio::instance();
    if (!on) {
        if (audio.isAmbiencePlaying() && !audio.isAmbiencePaused()) audio.pauseAmbience();
    } else if (audio.isAmbiencePaused()) {
        audio.resumeAmbience();
    } else if (!audio.isAmbiencePlaying()) {
        // For instance after enter ran with the switch off: it stored the path without playing it.
        audio.playAmbience(gPath);
    }
}

void Ambience::enterBackground() {
    eng::Audio& audio = eng::Audio::instance();
    if (audio.isAmbiencePlaying() && !audio.isAmbiencePaused()) {
        audio.pauseAmbience();
        // Set just when this call paused the loop, so enterForeground leaves one alone that the
        // switch had paused.
        gPausedForBackground = true;
    }
}

void Ambience::enterForeground() {
    if (!gPausedForBackground) return;
    gPausedForBackground = false;
    eng::Audio& audio = eng::Audio::instance();
    if (audio.isAmbiencePaused()) audio.resumeAmbience();
}
