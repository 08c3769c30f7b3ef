// One audio call as backends and observers see it.
#pragma once

#include <string>

namespace eng {

enum class AudioOp {
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    PlayEffect,
    StopAllEffects,
    Shutdown,
    PlayAmbience,
    StopAmbience,
    PauseAmbience,
    ResumeAmbience
};

struct AudioCall {
    AudioOp op = AudioOp::PlayMusic;
    std::string path;      // as the caller gave it (relative to the resource root); PlayMusic/PlayEffect, and
                           // for the ambience calls the loop they concern ("" when none was playing)
    std::string fullPath;  // path through the path resolver
    bool loop = false;     // PlayMusic only
    float pitch = 1.0f;    // PlayEffect only: 1 = unchanged, 2 = an octave up
    float pan = 0.0f;      // PlayEffect only: -1 left .. 1 right
    float gain = 1.0f;     // PlayEffect only: 0 .. 1
    unsigned effectId = 0;  // PlayEffect only: the id the call returned (0 = not played)
};

// "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "playEffect", "stopAllEffects", "shutdown",
// "playAmbience", "stopAmbience", "pauseAmbience", "resumeAmbience".
const char* audioOpName(AudioOp op);

}  // namespace eng
