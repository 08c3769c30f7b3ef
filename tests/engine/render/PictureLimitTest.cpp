// Hostile pictures: a header that claims a huge size is refused before anything is decoded, under a memory
// limit so that a decoder reached by mistake fails at once instead of taking gigabytes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureLoader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#define PICTURE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PICTURE_TEST_ASAN 1
#endif
#endif

namespace eng {
namespace {

using Bytes = std::vector<uint8_t>;

void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}
void put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void pngChunk(Bytes& out, const char* type, const Bytes& data) {
    put32(out, uint32_t(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// A 1-bit grey PNG of w x h. With `claimOnly` the pixel data holds one row whatever the size claims (the
// short file of a hostile header); otherwise every row is there, all black, so the file is valid.
Bytes greyPng(uint32_t w, uint32_t h, bool claimOnly) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr.insert(ihdr.end(), {1, 0, 0, 0, 0});  // depth 1, grey, deflate, no filter, no interlace
    pngChunk(out, "IHDR", ihdr);
    const size_t row = 1 + (w + 7) / 8;
    Bytes raw(claimOnly ? 1 : row * h, 0);
    uLongf packedSize = compressBound(uLong(raw.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9);
    packed.resize(packedSize);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", {});
    return out;
}

// The start of a baseline JPEG up to its scan: one grey component, a frame header of w x h.
Bytes jpegHeader(uint32_t w, uint32_t h) {
    Bytes out = {0xFF, 0xD8};
    out.insert(out.end(), {0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});  // APP0
    out.insert(out.end(), {0xFF, 0xDB, 0, 67, 0});  // quantisation table 0, all ones
    out.insert(out.end(), 64, 1);
    out.insert(out.end(), {0xFF, 0xC0, 0, 11, 8});  // frame header: 8 bits, height, width, 1 component
    put16(out, h);
    put16(out, w);
    out.insert(out.end(), {1, 1, 0x11, 0});
    // Huffman tables (DC and AC class 0): one code of length 1 for the symbol 0.
    out.insert(out.end(), {0xFF, 0xC4, 0, 20, 0x00, 1});
    out.insert(out.end(), 15, 0);
    out.push_back(0);
    out.insert(out.end(), {0xFF, 0xC4, 0, 20, 0x10, 1});
    out.insert(out.end(), 15, 0);
    out.push_back(0);
    out.insert(out.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 63, 0});  // scan header
    out.insert(out.end(), 32, 0);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

std::string writeFile(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

// Runs `body` in a child process whose address space is capped at 1 GB (not under ASan, which reserves
// far more); the child's exit code is body's result, a signal or an abort shows as -1.
int runUnderMemoryLimit(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
#ifndef PICTURE_TEST_ASAN
        const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
        setrlimit(RLIMIT_AS, &limit);
#endif
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Case {
    const char* what;
    std::string file;
    Bytes bytes;
    const char* reason;  // in the error; nullptr: the picture loads
};

TEST(PictureLimits, HugeHeadersAreRefusedBeforeDecodingAndPicturesWithinTheLimitsLoad) {
    testsupport::TempDir dir("picture-limits");
    const std::vector<Case> cases = {
        {"74-byte PNG claiming 65535 x 65535", "claim.png", greyPng(65535, 65535, true), "65535 x 65535"},
        {"JPEG whose frame header says 65500 x 65500", "claim.jpg", jpegHeader(65500, 65500),
         "65500 x 65500"},
        {"valid PNG one pixel wider than the limit", "wide.png", greyPng(kMaxPictureSide + 1, 1, false),
         "8193 x 1"},
        {"valid PNG of 5000 x 5000, over the pixel count", "square.png", greyPng(5000, 5000, false),
         "5000 x 5000"},
        {"JPEG leaving its height to the scan", "dnl.jpg", jpegHeader(100, 0), "without its size"},
        {"a GIF (not a format the loader takes)", "pic.gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},
         "not a PNG or JPEG"},
        {"valid PNG 8192 x 2, at the side limit", "edge.png", greyPng(kMaxPictureSide, 2, false), nullptr},
        {"valid PNG 4096 x 4096, at the pixel limit", "full.png", greyPng(4096, 4096, false), nullptr},
    };
    for (const Case& c : cases) {
        const std::string path = writeFile(dir.path(), c.file, c.bytes);
        // 0: as expected; 1: refused without the reason; 2: loaded though it should not; 3: not loaded.
        const int result = runUnderMemoryLimit([&] {
            std::string imageError, textureError;
            const bool image = Image::load(path, &imageError).has_value();
            Texture* texture = loadTextureFile(path, &textureError);
            if (!c.reason) return image && texture ? 0 : 3;
            if (image || texture) return 2;
            const bool named = imageError.find(c.reason) != std::string::npos &&
                               textureError.find(c.reason) != std::string::npos;
            return named ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << c.what << " (" << c.bytes.size() << " bytes): "
                             << (result == -1 ? "the loader crashed or ran out of memory"
                                 : result == 1
                                     ? std::string("refused, but the reason does not say '") + c.reason + "'"
                                 : result == 2 ? "loaded, expected a refusal"
                                               : "not loaded, expected a picture");
    }
}

TEST(PictureLimits, TheCacheLogsOneLineNamingARefusedPicture) {
    testsupport::TempDir dir("picture-limits-log");
    const std::string path = writeFile(dir.path(), "claim.png", greyPng(65535, 65535, true));
    testsupport::LogCapture log;
    TextureCache& cache = TextureCache::instance();
    EXPECT_EQ(cache.load(path), nullptr);
    EXPECT_EQ(cache.load(path), nullptr) << "asked again";
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("over the limit"), std::string::npos) << log.lines[0];
    cache.clear();
}

}  // namespace
}  // namespace eng
