// The sounds the tool makes: a path, whether it is looping music, an ambience loop or an effect, and how to
// render it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/sound/Dsp.h"

namespace assetgen::sound {

struct SoundSpec {
    enum class Kind { Effect, Music, Ambience };
    std::string path;  // below the resource folder, e.g. "Music/3/ti.mp3"
    Kind kind;
    std::function<std::vector<Buffer>()> render;  // one channel (effects, ambience) or two (music)
};

std::vector<SoundSpec> musicSounds();     // Music.cpp
std::vector<SoundSpec> sharedSounds();    // SharedSounds.cpp
std::vector<SoundSpec> heroSounds();      // HeroSounds.cpp
std::vector<SoundSpec> ambienceSounds();  // Ambience.cpp

}  // namespace assetgen::sound
