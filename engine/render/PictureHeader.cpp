// PictureHeader: PNG's IHDR chunk, JPEG's first frame header (SOFn) after walking the segments before it.
#include "engine/render/PictureHeader.h"

#include <array>
#include <cstring>

namespace eng {

namespace {

bool readBytes(std::FILE* file, uint8_t* out, size_t n) {
    return std::fread(out, 1, n, file) == n;
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t be16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | p[1];
}

std::optional<PictureHeader> fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

std::optional<PictureHeader> readPng(std::FILE* file, std::string* error) {
    // Signature (8), then the IHDR chunk: length 13, "IHDR", width, height.
    std::array<uint8_t, 16> ihdr{};
    if (!readBytes(file, ihdr.data(), ihdr.size())) return fail(error, "PNG header cut short");
    if (be32(ihdr.data()) != 13 || std::memcmp(ihdr.data() + 4, "IHDR", 4) != 0)
        return fail(error, "PNG without a header chunk");
    return PictureHeader{PictureFormat::Png, be32(ihdr.data() + 8), be32(ihdr.data() + 12)};
}

std::optional<PictureHeader> readJpeg(std::FILE* file, std::string* error) {
    // The decoder takes the first frame header it meets; walk the segments the same way it does: bytes
    // between segments are skipped up to the next 0xFF, fill bytes (repeated 0xFF) too.
    for (;;) {
        int c = std::fgetc(file);
        while (c != EOF && c != 0xFF) c = std::fgetc(file);
        while (c == 0xFF) c = std::fgetc(file);
        if (c == EOF) return fail(error, "JPEG without a frame header");
        const int marker = c;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length field
        if (marker == 0xD9 || marker == 0xDA) return fail(error, "JPEG without a frame header");
        std::array<uint8_t, 2> length{};
        if (!readBytes(file, length.data(), 2)) return fail(error, "JPEG cut short");
        const uint32_t size = be16(length.data());
        if (size < 2) return fail(error, "JPEG segment with a bad length");
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            std::array<uint8_t, 5> sof{};  // precision, height, width
            if (size < 7 || !readBytes(file, sof.data(), sof.size()))
                return fail(error, "JPEG frame header cut short");
            const uint32_t height = be16(sof.data() + 1), width = be16(sof.data() + 3);
            // A height of 0 is given later in the scan (DNL): the size cannot be checked first.
            if (height == 0 || width == 0) return fail(error, "JPEG without its size in the frame header");
            return PictureHeader{PictureFormat::Jpeg, width, height};
        }
        if (std::fseek(file, long(size) - 2, SEEK_CUR) != 0) return fail(error, "JPEG cut short");
    }
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::FILE* file, std::string* error) {
    std::array<uint8_t, 8> magic{};
    const size_t got = std::fread(magic.data(), 1, magic.size(), file);
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got == 8 && std::memcmp(magic.data(), kPng, 8) == 0) return readPng(file, error);
    if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        if (std::fseek(file, 2, SEEK_SET) != 0) return fail(error, "JPEG cut short");
        return readJpeg(file, error);
    }
    return fail(error, "not a PNG or JPEG picture");
}

std::optional<PictureHeader> checkPicture(std::FILE* file, std::string* error) {
    std::optional<PictureHeader> header = readPictureHeader(file, error);
    if (!header) return std::nullopt;
    if (header->width == 0 || header->height == 0) return fail(error, "picture of no pixels");
    if (header->width > kMaxPictureSide || header->height > kMaxPictureSide ||
        header->width * header->height > kMaxPicturePixels) {
        if (error)
            *error = "picture of " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                     " pixels is over the limit (" + std::to_string(kMaxPictureSide) + " per side, " +
                     std::to_string(kMaxPicturePixels) + " in all)";
        return std::nullopt;
    }
    if (std::fseek(file, 0, SEEK_SET) != 0) return fail(error, "cannot rewind the picture file");
    return header;
}

}  // namespace eng
