// Simple formant voice: a glottal buzz and breath noise through four vowel resonances, for shouts and grunts.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/assetgen/sound/Dsp.h"

namespace assetgen::sound {

// What makes one fighter's voice its own.
struct VoiceTraits {
    double f0 = 120.0;          // speaking pitch in Hz
    double formantScale = 1.0;  // vocal tract size: > 1 smaller (women), < 1 larger (the boss)
    double breath = 0.15;       // breathiness 0..1
    double rough = 0.1;         // growl (alternate pulses weaker) 0..1
    double drive = 1.5;         // saturation of a shout
    double wobble = 0.0;        // unsteady pitch (a drunk voice), in semitones
    double sub = 0.0;           // sub-octave rumble 0..1
};

// One utterance: vowels and pitch over time (times are fractions 0..1 of `seconds`).
struct Utterance {
    double seconds = 0.3;
    double aspiration = 0.0;                                      // seconds of "h" before the vowel
    bool plosive = false;                                         // a "t" burst before the vowel
    std::vector<std::pair<double, char>> vowels = {{0.0, 'a'}};   // 'a' 'i' 'u' 'e' 'o' 'A' (as in "up")
    std::vector<std::pair<double, double>> pitch = {{0.0, 1.0}};  // ratio of VoiceTraits::f0
    double attack = 0.015;
    double release = 0.4;  // fraction of the vowel spent dying away
    double strain = 1.0;   // > 1 pushes the shout harder
};

Buffer voice(const VoiceTraits& traits, const Utterance& u, uint64_t seed);

}  // namespace assetgen::sound
