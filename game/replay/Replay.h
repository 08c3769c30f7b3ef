// A recorded fight: its header, both sides' input words per frame and the state hash every 60 frames, as a
// file (docs/replay-format.md).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// The format this game writes and the only one it reads.
constexpr uint32_t kFormatVersion = 2;
// A state hash is recorded after every this many frames.
constexpr int kHashInterval = 60;
// Limits a reader holds a file to: half an hour of frames, and its compressed body.
constexpr uint32_t kMaxFrames = 60 * 60 * 30;
constexpr uint32_t kMaxBodyBytes = 4 * 1024 * 1024;
constexpr size_t kMaxModeLength = 32;

struct Header {
    uint32_t version = kFormatVersion;
    uint64_t buildHash = 0;
    uint64_t assetHash = 0;
    std::string mode;  // one word: "normal", "challenge", "versus", "online", ...
    int32_t hero[2] = {0, 0};
    int32_t stage = 0;
    uint64_t seed[2] = {0, 0};
    // Health and energy each side brings into the fight (a challenge carries them from the last fight).
    float health[2] = {0, 0};
    float energy[2] = {0, 0};
    // The fight's clock at its first frame (seconds since the epoch, as the engine clock reads it).
    int64_t clockStart = 0;
};

// Both sides' input words of a frame (input::Frame::pack).
struct Frame {
    uint64_t p1 = 0;
    uint64_t p2 = 0;
    bool operator==(const Frame&) const = default;
};

// A value set from outside the fight's input (the runner's `set player.hp 0`), before the input of frame
// `frame` (counted like the words: word k is frame k).
struct Edit {
    uint32_t frame = 0;
    int32_t side = 0;   // 0 player 1, 1 the other fighter
    std::string field;  // "hp" or "mp"
    float value = 0;
    bool operator==(const Edit&) const = default;
};
constexpr size_t kMaxEdits = 256;

struct Replay {
    Header header;
    std::vector<Edit> edits;
    std::vector<Frame> frames;
    // hashes[k] is the state hash after (k + 1) * kHashInterval frames.
    std::vector<uint64_t> hashes;
    // The state hash after the last frame.
    uint64_t finalHash = 0;
};

// What a reader needs the file to match; a zero hash is not checked.
struct Expect {
    uint64_t assetHash = 0;
    uint64_t buildHash = 0;
};

// The file's bytes. False (with a one-line reason) when the replay breaks the format's limits or its hash
// count does not fit its frame count.
bool encode(const Replay& replay, std::string& out, std::string& error);
// Reads a file's bytes. False with a one-line reason for a damaged file, another format version, or a
// build or assets other than expected.
bool decode(std::string_view bytes, const Expect& expect, Replay& out, std::string& error);

// Writes the file atomically: a fresh temporary beside it (never through a link), synced, then renamed over
// the name, and the folder synced. False with the reason; nothing is left half written.
bool writeFile(const std::string& path, const Replay& replay, std::string& error);
// Reads and decodes a file; the error names the file.
bool readFile(const std::string& path, const Expect& expect, Replay& out, std::string& error);

}  // namespace replay
