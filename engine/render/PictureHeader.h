// Picture sizes read from the file header before anything is decoded, and the limits the loader keeps.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace eng {

// The largest picture the loader decodes: 8192 pixels on either side and 16 Mi pixels in all (64 MB as
// RGBA). The game's own pictures are at most 2000 x 480.
constexpr int kMaxPictureSide = 8192;
constexpr int64_t kMaxPicturePixels = int64_t(4096) * 4096;

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format;
    int64_t width = 0;
    int64_t height = 0;
};

// Reads the format and size from the start of `file` (left at an unspecified position). nullopt with the
// reason in `error` when the file is not a PNG or JPEG picture or its header is cut short.
std::optional<PictureHeader> readPictureHeader(std::FILE* file, std::string* error);

// The header of `file` if the loader may decode it: a PNG or JPEG picture within the limits above.
// Otherwise nullopt with the reason (for a log line) in `error`. `file` is rewound on success.
std::optional<PictureHeader> checkPicture(std::FILE* file, std::string* error);

}  // namespace eng
