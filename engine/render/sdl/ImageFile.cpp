// Image file reading and writing with SDL_image (PNG or JPEG within the size limits in, PNG out).
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/sdl/PictureDecode.h"

namespace eng {

// Moves pictures between files and Image's pixels. load converts the decoded surface to RGBA32 and
// copies it pixel by pixel. savePng wraps the pixels in a surface, lets SDL_image encode them
// through the stream callbacks into a MemoryStream, then passes the bytes to writeFile. The output
// file is opened only after encoding has succeeded, so an encoding failure leaves an existing file
// untouched.
std::optional<Image> Image::load(const std::string& path, std::string* error) {
    SDL_Surface* loaded = loadPictureSurface(path, error);
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so the failure path needs no cleanup of its own.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows start pitch bytes apart, which may be more than 4 * w because of padding.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            image.setPixel(x, y, Color4B{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

namespace {
// A growing memory buffer as an SDL stream, so the encoded picture reaches the file with checked writes.
struct MemoryStream {
    std::vector<uint8_t> bytes;
    // Offset of the next write; a seek may put it past the end of bytes.
    size_t position = 0;
};

Sint64 streamSize(SDL_RWops* ops) {
    return Sint64(static_cast<MemoryStream*>(ops->hidden.unknown.data1)->bytes.size());
}
// Seeking past the end is accepted and does not grow the buffer; the next write does that.
Sint64 streamSeek(SDL_RWops* ops, Sint64 offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(ops->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? Sint64(stream->position)
                                                : Sint64(stream->bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    stream->position = size_t(base + offset);
    return Sint64(stream->position);
}
// The stream is only written to, so a read reports 0 objects.
size_t streamRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t streamWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    auto* stream = static_cast<MemoryStream*>(ops->hidden.unknown.data1);
    const size_t n = size * count;
    // Grows only when the write passes the end: with 10 bytes and position 8, writing 4 resizes to
    // 12, while writing 2 overwrites in place.
    if (stream->bytes.size() < stream->position + n) stream->bytes.resize(stream->position + n);
    std::memcpy(stream->bytes.data() + stream->position, data, n);
    stream->position += n;
    return count;
}
// Frees only the SDL_RWops. The MemoryStream is a local of savePng, which still needs its bytes
// after the close.
int streamClose(SDL_RWops* ops) {
    SDL_FreeRW(ops);
    return 0;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    int err = 0;
    while (left > 0) {
        // write may take fewer bytes than asked: if 600 of 1000 go through, the loop continues
        // with the remaining 400.
        const ssize_t n = write(fd, data, left);
        if (n < 0) {
            // Interrupted before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        data += n;
        left -= size_t(n);
    }
    // An error from close counts only if no write failed before it, so the first cause is the one
    // reported.
    if (close(fd) != 0 && !err) err = errno;
    if (err && error) *error = std::strerror(err);
    return err == 0;
}
}  // namespace

bool Image::savePng(const std::string& path, std::string* error) const {
    if (empty()) {
        if (error) *error = "empty image";
        return false;
    }
    // The surface borrows our pixels: Color4B is four bytes r, g, b, a in memory order.
    static_assert(sizeof(Color4B) == 4);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Color4B*>(_pixels.data()), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    MemoryStream stream;
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops) {
        if (error) *error = SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    ops->size = streamSize;
    ops->seek = streamSeek;
    ops->read = streamRead;
    ops->write = streamWrite;
    ops->close = streamClose;
    ops->hidden.unknown.data1 = &stream;
    // The 1 makes SDL_image close ops, which runs streamClose, so it must not be freed again here.
    const bool encoded = IMG_SavePNG_RW(surface, ops, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        if (error) *error = IMG_GetError();
        return false;
    }
    // A full disk shows only in write() or close(): both are checked, and a short file is not success.
    return writeFile(path, stream.bytes, error);
}

}  // namespace eng
