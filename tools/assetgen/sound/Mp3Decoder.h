// MP3 decoding through libmpg123 (gapless), used to listen to and check what the tool wrote.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/sound/Dsp.h"

namespace assetgen::sound {

// Decodes MP3 bytes to one buffer per channel. Throws std::runtime_error on a broken stream.
std::vector<Buffer> decodeMp3(const std::vector<uint8_t>& bytes);

}  // namespace assetgen::sound
