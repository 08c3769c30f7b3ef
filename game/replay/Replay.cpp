// The replay file: a text header with its own checksum, then the frames and hashes as one zlib stream.
#include "game/replay/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/AtomicFile.h"

namespace replay {
namespace {

// Turns a replay into bytes and back, and saves or loads those bytes. Encoding checks the replay,
// lays frames and hashes out as columns of 64-bit words, compresses them, and puts header lines in
// front that carry the body's size and checksum and then a checksum of the header itself. Decoding
// takes the same lines in the same fixed order, so both directions must change together. It hands
// the result over only after the last check has passed.
constexpr const char* kMagic = "fightgame replay ";
// The decoder lets its line reader see no more than this, so a header whose end lies beyond it
// fails to decode.
constexpr size_t kMaxHeaderBytes = 1024;
constexpr size_t kMaxFileBytes = kMaxHeaderBytes + kMaxBodyBytes;

uint32_t crcOf(std::string_view bytes) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Padded to 16 digits because parseHex64 accepts no other length: 255 becomes 00000000000000ff.
// The buffer's 17th byte is for the terminating zero.
std::string hex64(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

std::string floatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));  // 9 digits read back to the same float
    return buf;
}

// Lowest byte first whatever the machine's own order: 0x0102 is stored as 02 01 and six zero
// bytes. getU64 reverses exactly this.
void putU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
uint32_t getU32(const unsigned char* p) {
    // The top byte is widened to unsigned before its shift; as a plain int, a value of 0x80 or
    // more would run into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t getU64(const unsigned char* p) {
    return getU32(p) | (static_cast<uint64_t>(getU32(p + 4)) << 32);
}

// One hash for each full interval; a shorter rest at the end gets none. At 60 frames an interval,
// 150 frames have 2 hashes.
size_t hashCountFor(size_t frames) {
    return frames / kHashInterval;
}

// The mode is written as a single word on its header line, so a space or newline inside it would
// break the line apart. The range 0x21 to 0x7e leaves both out, and the unsigned char makes bytes
// from 0x80 up compare as too large instead of negative.
bool validMode(const std::string& mode) {
    if (mode.empty() || mode.size() > kMaxModeLength) return false;
    for (unsigned char c : mode)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

// Reads the header one line at a time; every read is strict (one space between words, nothing after).
class LineReader {
public:
    // Only a view is kept, so the text must outlive the reader.
    explicit LineReader(std::string_view text) : _text(text) {}

    // The next line without its '\n'; false when there is no complete line.
    bool next(std::string_view& line) {
        const size_t end = _text.find('\n', _pos);
        // A last line without its newline is not handed out, and the position stays where it was.
        if (end == std::string_view::npos) return false;
        line = _text.substr(_pos, end - _pos);
        _pos = end + 1;
        return true;
    }
    // Offset just past the last line taken. The reader starts at the first byte of the file, so
    // decode can use this as a file offset for the checksummed part and for the start of the body.
    size_t pos() const { return _pos; }

private:
    std::string_view _text;
    size_t _pos = 0;
};

// "key v1 v2 ..." with exactly `count` words after the key.
bool splitLine(std::string_view line, const char* key, size_t count, std::vector<std::string>& words) {
    words.clear();
    const size_t keyLen = std::strlen(key);
    // The space after the key is required, so a longer word that merely starts with the key does
    // not match. The size test comes first and keeps line[keyLen] in range.
    if (line.size() <= keyLen || line.substr(0, keyLen) != key || line[keyLen] != ' ') return false;
    std::string_view rest = line.substr(keyLen + 1);
    while (true) {
        const size_t sp = rest.find(' ');
        std::string word(rest.substr(0, sp));
        // An empty word means two spaces in a row, a space at the end or nothing after the key.
        // "heroes 3 5" gives the words 3 and 5, while a second space between them is refused.
        if (word.empty()) return false;
        words.push_back(word);
        if (sp == std::string_view::npos) break;
        rest = rest.substr(sp + 1);
    }
    return words.size() == count;
}

bool parseU64(const std::string& s, int base, uint64_t& v) {
    // strtoull alone would skip leading blanks and accept a sign, wrapping "-1" to the largest
    // value. 20 characters are enough for the largest 64-bit number in decimal.
    if (s.empty() || s.size() > 20 || s[0] == '-' || s[0] == '+' ||
        std::isspace(static_cast<unsigned char>(s[0])))
        return false;
    // strtoull reports overflow through errno and does not clear it on success, so an old error
    // would otherwise look like a new one.
    errno = 0;
    char* end = nullptr;
    const unsigned long long r = std::strtoull(s.c_str(), &end, base);
    if (errno != 0 || *end != '\0') return false;
    v = r;
    return true;
}

bool parseHex64(const std::string& s, uint64_t& v) {
    // The length must be what hex64 writes; a number with its leading zeros dropped is refused.
    return s.size() == 16 && parseU64(s, 16, v);
}

bool parseI64(const std::string& s, int64_t& v) {
    // A minus is allowed here, unlike in parseU64; the lowest 64-bit value takes exactly 20
    // characters with its sign.
    if (s.empty() || s.size() > 20 || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0])))
        return false;
    errno = 0;
    char* end = nullptr;
    const long long r = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    v = r;
    return true;
}

bool parseI32(const std::string& s, int32_t& v) {
    int64_t w = 0;
    // The range is tested while the value is still 64 bits wide; cut down first, 4294967296 would
    // pass as 0.
    if (!parseI64(s, w) || w < INT32_MIN || w > INT32_MAX) return false;
    v = static_cast<int32_t>(w);
    return true;
}

bool parseFloat(const std::string& s, float& v) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    const float r = std::strtof(s.c_str(), &end);
    // strtof also reads "inf" and "nan" and turns 1e50 into infinity; the finite test refuses all
    // three.
    if (*end != '\0' || !std::isfinite(r)) return false;
    v = r;
    return true;
}

// Unpacks a zlib stream that must yield exactly the expected number of bytes. The output gets its
// full size up front and never grows, so the stream cannot make it use more memory than the caller
// asked for.
bool inflateExact(std::string_view in, std::string& out, size_t expected) {
    out.assign(expected, '\0');
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(expected);
    const int rc = inflate(&zs, Z_FINISH);  // a stream longer than expected stops short of its end
    // The stream must have reached its end, filled the output completely and left no input bytes
    // over.
    const bool ok = rc == Z_STREAM_END && zs.avail_out == 0 && zs.avail_in == 0;
    inflateEnd(&zs);
    return ok;
}

}  // namespace

// The output is assigned only in the last step, so a failed call leaves it as it was and sets the
// error.
bool encode(const Replay& replay, std::string& out, std::string& error) {
    const Header& h = replay.header;
    if (replay.frames.size() > kMaxFrames) {
        error = "replay too long: " + std::to_string(replay.frames.size()) + " frames, at most " +
                std::to_string(kMaxFrames);
        return false;
    }
    // The header has no hash count; decode works it out from the frame count, so any other number
    // here would give a body it cannot unpack.
    if (replay.hashes.size() != hashCountFor(replay.frames.size())) {
        error = "replay holds " + std::to_string(replay.hashes.size()) + " state hashes for " +
                std::to_string(replay.frames.size()) + " frames, expected " +
                std::to_string(hashCountFor(replay.frames.size()));
        return false;
    }
    if (!validMode(h.mode)) {
        error = "replay mode must be one word of 1 to 32 printable characters";
        return false;
    }
    // parseFloat refuses such values, so a replay holding one could be written but not read back.
    for (float v : {h.health[0], h.health[1], h.energy[0], h.energy[1]})
        if (!std::isfinite(v)) {
            error = "replay header holds a health or energy that is not a number";
            return false;
        }

    // Each column on its own: a held input repeats for many frames, which zlib packs into little.
    std::string body;
    // 16 bytes a frame, 8 for each side, and 8 a hash: 120 frames with 2 hashes take 1936 bytes.
    body.reserve(replay.frames.size() * 16 + replay.hashes.size() * 8);
    for (const Frame& f : replay.frames) putU64(body, f.p1);
    for (const Frame& f : replay.frames) putU64(body, f.p2);
    for (uint64_t hv : replay.hashes) putU64(body, hv);
    // The worst-case size goes in, and compress2 replaces it with the real one, which is why the
    // buffer is cut afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(body.data()), static_cast<uLong>(body.size()), 9) != Z_OK) {
        error = "replay body could not be compressed";
        return false;
    }
    packed.resize(packedSize);
    if (packed.size() > kMaxBodyBytes) {
        error = "replay body too large";
        return false;
    }

    // A version of 0 stands for the current format; any other value is written as it is.
    std::string head = kMagic + std::to_string(h.version == 0 ? kFormatVersion : h.version) + "\n";
    head += "build " + hex64(h.buildHash) + "\n";
    head += "assets " + hex64(h.assetHash) + "\n";
    head += "mode " + h.mode + "\n";
    head += "heroes " + std::to_string(h.hero[0]) + " " + std::to_string(h.hero[1]) + "\n";
    head += "stage " + std::to_string(h.stage) + "\n";
    head += "seeds " + std::to_string(h.seed[0]) + " " + std::to_string(h.seed[1]) + "\n";
    head += "health " + floatText(h.health[0]) + " " + floatText(h.health[1]) + "\n";
    head += "energy " + floatText(h.energy[0]) + " " + floatText(h.energy[1]) + "\n";
    head += "clock " + std::to_string(h.clockStart) + "\n";
    head += "frames " + std::to_string(replay.frames.size()) + "\n";
    head += "final " + hex64(replay.finalHash) + "\n";
    if (replay.edits.size() > kMaxEdits) {
        error = "replay holds more than " + std::to_string(kMaxEdits) + " edits";
        return false;
    }
    for (const Edit& e : replay.edits) {
        // The same limits decode sets for an edit line. The frame must be a recorded one, so a
        // replay without frames can hold no edits.
        if ((e.field != "hp" && e.field != "mp") || (e.side != 0 && e.side != 1) || !std::isfinite(e.value) ||
            e.frame >= replay.frames.size()) {
            error = "replay edit out of range";
            return false;
        }
        head += "edit " + std::to_string(e.frame) + " " + std::to_string(e.side) + " " + e.field + " " +
                floatText(e.value) + "\n";
    }
    char line[64];
    // Size and checksum are those of the compressed bytes, which lets decode test the body before
    // unpacking it.
    std::snprintf(line, sizeof line, "body %zu %08x\n", packed.size(), crcOf(packed));
    head += line;
    // The checksum covers every line so far, the body line included, but not its own line. The
    // second newline makes the empty line that ends the header.
    std::snprintf(line, sizeof line, "check %08x\n\n", crcOf(head));
    head += line;
    out = head + packed;
    return true;
}

bool decode(std::string_view bytes, const Expect& expect, Replay& out, std::string& error) {
    auto damaged = [&](const std::string& why) {
        error = "damaged replay (" + why + ")";
        return false;
    };
    if (bytes.size() > kMaxFileBytes) return damaged("larger than any replay");
    LineReader reader(bytes.substr(0, std::min(bytes.size(), kMaxHeaderBytes)));
    std::string_view line;
    const size_t magicLen = std::strlen(kMagic);
    if (!reader.next(line) || line.size() <= magicLen || line.substr(0, magicLen) != kMagic) {
        error = "not a replay file";
        return false;
    }
    uint64_t version = 0;
    // The version is settled before any other field, so a replay of another format is reported as
    // that and not as damaged.
    if (!parseU64(std::string(line.substr(magicLen)), 10, version)) return damaged("format line");
    if (version != kFormatVersion) {
        error = "replay of format " + std::to_string(version) + "; this game reads format " +
                std::to_string(kFormatVersion);
        return false;
    }

    Replay r;
    Header& h = r.header;
    h.version = kFormatVersion;
    std::vector<std::string> w;
    // Each call takes the next line and overwrites both `line` and `w`, so the words must be used
    // before the next call, and the calls must follow the order in which encode writes.
    auto field = [&](const char* key, size_t count) {
        return reader.next(line) && splitLine(line, key, count, w);
    };
    if (!field("build", 1) || !parseHex64(w[0], h.buildHash)) return damaged("build line");
    if (!field("assets", 1) || !parseHex64(w[0], h.assetHash)) return damaged("assets line");
    if (!field("mode", 1) || !validMode(w[0])) return damaged("mode line");
    h.mode = w[0];
    if (!field("heroes", 2) || !parseI32(w[0], h.hero[0]) || !parseI32(w[1], h.hero[1]))
        return damaged("heroes line");
    if (!field("stage", 1) || !parseI32(w[0], h.stage)) return damaged("stage line");
    if (!field("seeds", 2) || !parseU64(w[0], 10, h.seed[0]) || !parseU64(w[1], 10, h.seed[1]))
        return damaged("seeds line");
    if (!field("health", 2) || !parseFloat(w[0], h.health[0]) || !parseFloat(w[1], h.health[1]))
        return damaged("health line");
    if (!field("energy", 2) || !parseFloat(w[0], h.energy[0]) || !parseFloat(w[1], h.energy[1]))
        return damaged("energy line");
    if (!field("clock", 1) || !parseI64(w[0], h.clockStart)) return damaged("clock line");
    uint64_t frames = 0;
    if (!field("frames", 1) || !parseU64(w[0], 10, frames)) return damaged("frames line");
    // This bound has to come before the frame count is used to size the unpacked body and the
    // frame list.
    if (frames > kMaxFrames) return damaged("more frames than a replay holds");
    if (!field("final", 1) || !parseHex64(w[0], r.finalHash)) return damaged("final line");
    // Edits, if any, then the body line.
    if (!reader.next(line)) return damaged("body line");
    // The loop ends with `line` holding the first line that is not an edit, which the code below
    // takes as the body line.
    while (line.substr(0, 5) == "edit ") {
        Edit e;
        uint64_t frame = 0;
        if (r.edits.size() >= kMaxEdits || !splitLine(line, "edit", 4, w) || !parseU64(w[0], 10, frame) ||
            frame >= frames || !parseI32(w[1], e.side) || (e.side != 0 && e.side != 1) ||
            (w[2] != "hp" && w[2] != "mp") || !parseFloat(w[3], e.value))
            return damaged("edit line");
        e.frame = static_cast<uint32_t>(frame);
        e.field = w[2];
        r.edits.push_back(e);
        if (!reader.next(line)) return damaged("body line");
    }
    uint64_t bodySize = 0, bodyCrc = 0;
    if (!splitLine(line, "body", 2, w) || !parseU64(w[0], 10, bodySize) || w[1].size() != 8 ||
        !parseU64(w[1], 16, bodyCrc))
        return damaged("body line");
    // Taken before the check line is read, so it marks the end of the same bytes encode summed.
    const size_t checked = reader.pos();
    uint64_t headCrc = 0;
    if (!field("check", 1) || w[0].size() != 8 || !parseU64(w[0], 16, headCrc)) return damaged("check line");
    if (!reader.next(line) || !line.empty()) return damaged("header end");
    if (crcOf(bytes.substr(0, checked)) != headCrc) return damaged("header checksum");

    // An expected hash of 0 skips the comparison. Both comparisons wait for the header checksum,
    // so a damaged header is not mistaken for other data or another build, and they come before
    // the work of unpacking.
    if (expect.assetHash != 0 && h.assetHash != expect.assetHash) {
        error = "replay recorded with other game data (assets " + hex64(h.assetHash) + ", this game has " +
                hex64(expect.assetHash) + ")";
        return false;
    }
    if (expect.buildHash != 0 && h.buildHash != expect.buildHash) {
        error = "replay recorded by another build of the game (build " + hex64(h.buildHash) + ", this is " +
                hex64(expect.buildHash) + ")";
        return false;
    }

    const std::string_view packed = bytes.substr(reader.pos());
    // Everything after the empty line is the body, so a file cut short or with bytes added at the
    // end stops here.
    if (packed.size() != bodySize)
        return damaged("body is " + std::to_string(packed.size()) + " bytes, header says " +
                       std::to_string(bodySize));
    if (crcOf(packed) != bodyCrc) return damaged("body checksum");
    const size_t hashes = hashCountFor(frames);
    std::string body;
    if (!inflateExact(packed, body, frames * 16 + hashes * 8))
        return damaged("body does not unpack to its frames");
    const auto* p = reinterpret_cast<const unsigned char*>(body.data());
    r.frames.resize(frames);
    for (size_t i = 0; i < frames; ++i) r.frames[i].p1 = getU64(p + 8 * i);
    // The columns follow each other as encode wrote them. With 120 frames, player 1 starts at byte
    // 0, player 2 at 960 and the hashes at 1920.
    for (size_t i = 0; i < frames; ++i) r.frames[i].p2 = getU64(p + 8 * (frames + i));
    r.hashes.resize(hashes);
    for (size_t i = 0; i < hashes; ++i) r.hashes[i] = getU64(p + 16 * frames + 8 * i);
    out = std::move(r);
    return true;
}

bool writeFile(const std::string& path, const Replay& replay, std::string& error) {
    std::string bytes;
    // Encoding comes first, so a replay that cannot be encoded never reaches the file at this
    // path.
    if (!encode(replay, bytes, error)) return false;
    std::string why;
    if (eng::writeFileAtomically(path, bytes, why)) return true;
    error = "cannot save replay " + path + " (" + why + ")";
    return false;
}

bool readFile(const std::string& path, const Expect& expect, Replay& out, std::string& error) {
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer; the check for a
    // regular file then turns the pipe away.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open replay " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    // Asking the open descriptor rather than the path makes sure that the file tested is the file
    // read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = "replay " + path + " is not a file";
        return false;
    }
    // Tested before the buffer is made, since its size comes straight from the file's size.
    if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        close(fd);
        error = path + ": damaged replay (larger than any replay)";
        return false;
    }
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        // A read may return fewer bytes than asked for, so the loop goes on until the buffer is
        // full. An interrupted read is repeated; an error or an early end of the file leaves `got`
        // short.
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // Kept before close, which may change errno.
    const int readErr = errno;
    close(fd);
    if (got != bytes.size()) {
        error = "cannot read replay " + path + " (" + std::strerror(readErr) + ")";
        return false;
    }
    if (!decode(bytes, expect, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace replay
