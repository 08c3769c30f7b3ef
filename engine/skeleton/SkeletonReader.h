// Reads and validates skeleton files (docs/skeleton-format.md) into SkeletonData; never throws.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPlayback.h"

namespace eng {

class SkeletonReader {
public:
    static constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;
    static constexpr int kMaxJsonDepth = 32;
    static constexpr int kMaxBones = SkeletonPlayback::kMaxBones;  // what a playback holds a blend for
    static constexpr int kMaxPictures = 1024;
    static constexpr int kMaxTextures = 64;
    static constexpr int kMaxAnimations = 256;
    static constexpr int kMaxKeysPerTrack = 4096;
    static constexpr int kMaxDuration = 100000;
    static constexpr int kMaxBlend = 600;
    static constexpr float kMaxFps = 240;
    static constexpr float kMaxSize = 4096;
    static constexpr float kMaxPosition = 100000;
    static constexpr float kMaxScale = 1000;
    static constexpr size_t kMaxNameLength = 128;

    struct Result {
        std::shared_ptr<SkeletonData> data;  // null when rejected
        std::string error;                   // the first problem found, naming the field
    };

    // `folder` ("" or ending in '/') is stored in the data for resolving picture files.
    static Result parse(std::string_view text, const std::string& folder = "");
    // Reads `path` (relative to the resource folder, or absolute) and parses it.
    static Result readFile(const std::string& path);
};

}  // namespace eng
