// Synthesised instruments and sound sources: plucked and bowed strings, flute, drums, gong, metal,
// swishes and impacts. Each returns a fresh mono buffer starting at its onset.
#pragma once

#include <cstdint>

#include "tools/assetgen/sound/Dsp.h"

namespace assetgen::sound {

// Plucked string (a bright zither-like pluck); `bendSemitones` slides the pitch from below in `bendSeconds`.
Buffer pluck(double freq, double seconds, double brightness, double t60, uint64_t seed,
             double bendSemitones = 0, double bendSeconds = 0);
// Bowed two-string fiddle: slides in from `fromFreq` (0 = no slide), vibrato grows during the note.
Buffer bowed(double freq, double seconds, double fromFreq, double vibratoDepth, uint64_t seed);
// Bamboo flute: sine-rich tone with breath noise.
Buffer flute(double freq, double seconds, uint64_t seed);
// Deep barrel drum, pitch drops from 1.8x to `pitchHz`.
Buffer bigDrum(double pitchHz, double seconds, double hardness, uint64_t seed);
// Small high drum / rim.
Buffer smallDrum(double pitchHz, uint64_t seed);
Buffer woodBlock(double freq, double seconds, uint64_t seed);
Buffer shaker(double seconds, uint64_t seed);
// Cymbal crash from inharmonic square partials and noise.
Buffer cymbal(double seconds, uint64_t seed);
// Large gong: inharmonic partials, a slow swell of the upper ones and a soft mallet thump. `tilt` sets how
// fast the partials fall off (lower: brighter); `bloomScale` how slowly the upper ones swell.
Buffer gong(double baseHz, double seconds, uint64_t seed, double tilt = 0.45, double bloomScale = 1.0);

// Air swish: band-passed noise sweeping from `fromHz` to `toHz` under a bell-shaped envelope.
Buffer swish(double seconds, double fromHz, double toHz, double q, uint64_t seed);
// Ringing metal (blade, armour): a few inharmonic partials.
Buffer metalRing(double baseHz, double seconds, double brightness, uint64_t seed);
// The crack of a blow landing: a burst of bright noise around `centreHz` rising in 2 ms (a steeper edge
// smears ahead of itself in the MP3) and gone in `seconds`; the peak comes within the first few milliseconds.
Buffer crack(double centreHz, double seconds, uint64_t seed);
// Body impact: a falling sine plus a short noise burst.
Buffer thump(double fromHz, double toHz, double seconds, double noise, uint64_t seed);
// Paper or cloth flapping: noise chopped at `rateHz`.
Buffer flutter(double seconds, double rateHz, double centreHz, uint64_t seed);
// Explosion: rumbling low noise and a falling sub tone.
Buffer blast(double seconds, uint64_t seed);
// Ice: glassy high chimes over a rising hiss.
Buffer iceWave(double seconds, uint64_t seed);
// Chains: a run of small metallic clinks ending in a clank.
Buffer chains(double seconds, uint64_t seed);

}  // namespace assetgen::sound
