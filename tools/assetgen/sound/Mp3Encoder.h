// MP3 encoding through libmp3lame: constant bit rate with a gapless-playback header (encoder delay and
// padding).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/sound/Dsp.h"

namespace assetgen::sound {

// Encodes one (mono) or two (stereo) channels of equal length at 44.1 kHz. Throws std::runtime_error.
std::vector<uint8_t> encodeMp3(const std::vector<Buffer>& channels, int kbps);

}  // namespace assetgen::sound
