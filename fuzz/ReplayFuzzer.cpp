// Fuzz target: the replay reader (docs/replay-format.md). The first input byte picks a mode: odd builds a
// replay from the rest (header fields, then input words), writes it, checks it reads back the same, then
// changes one byte (chosen by the input) and checks the reader refuses it or still reads the same replay;
// even reads the bytes as a file. Checks: a refusal says why on one line; an accepted file written again
// reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/replay/Replay.h"

namespace {

bool same(const replay::Replay& a, const replay::Replay& b) {
    const replay::Header& x = a.header;
    const replay::Header& y = b.header;
    return x.version == y.version && x.buildHash == y.buildHash && x.assetHash == y.assetHash &&
           x.mode == y.mode && x.hero[0] == y.hero[0] && x.hero[1] == y.hero[1] && x.stage == y.stage &&
           x.seed[0] == y.seed[0] && x.seed[1] == y.seed[1] && x.health[0] == y.health[0] &&
           x.health[1] == y.health[1] && x.energy[0] == y.energy[0] && x.energy[1] == y.energy[1] &&
           x.clockStart == y.clockStart && a.frames == b.frames && a.hashes == b.hashes &&
           a.finalHash == b.finalHash;
}

template <class T>
T take(const uint8_t*& p, const uint8_t* end) {
    T v{};
    const size_t n = std::min<size_t>(sizeof v, static_cast<size_t>(end - p));
    std::memcpy(&v, p, n);
    p += n;
    return v;
}

void checkRefusal(const std::string& error) {
    fuzz::checkErrorLine(error, "replay reader");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t* p = data + 1;
    const uint8_t* end = data + size;
    std::string error;
    replay::Replay r;
    if ((data[0] & 1) == 0) {
        if (!replay::decode(std::string_view(reinterpret_cast<const char*>(p), size - 1), {}, r, error)) {
            checkRefusal(error);
            return 0;
        }
        std::string again;
        replay::Replay back;
        if (!replay::encode(r, again, error) || !replay::decode(again, {}, back, error) || !same(r, back))
            std::abort();
        return 0;
    }

    replay::Header& h = r.header;
    h.buildHash = take<uint64_t>(p, end);
    h.assetHash = take<uint64_t>(p, end);
    h.mode = "fuzz";
    h.hero[0] = take<int32_t>(p, end);
    h.hero[1] = take<int32_t>(p, end);
    h.stage = take<int32_t>(p, end);
    h.seed[0] = take<uint64_t>(p, end);
    h.health[0] = take<float>(p, end);
    h.energy[1] = take<float>(p, end);
    h.clockStart = take<int64_t>(p, end);
    const uint32_t where = take<uint32_t>(p, end);
    const uint8_t flip = take<uint8_t>(p, end);
    while (end - p >= 8 && r.frames.size() < 3000) {
        const uint32_t a = take<uint32_t>(p, end);
        r.frames.push_back({a, take<uint32_t>(p, end)});
    }
    for (size_t k = 1; k * replay::kHashInterval <= r.frames.size(); ++k)
        r.hashes.push_back(k * 0x9e3779b97f4a7c15u);
    r.finalHash = r.frames.size();
    std::string file;
    if (!replay::encode(r, file, error)) {
        checkRefusal(error);  // a health or energy that is not a number
        return 0;
    }
    replay::Replay back;
    if (!replay::decode(file, {h.assetHash, h.buildHash}, back, error) || !same(r, back)) std::abort();
    if (flip == 0) return 0;
    file[where % file.size()] ^= static_cast<char>(flip);
    if (replay::decode(file, {}, back, error)) {
        if (!same(r, back)) std::abort();  // a changed byte is caught unless it changes no value
    } else {
        checkRefusal(error);
    }
    return 0;
}
