// Reads from memory through a seekable reader, so the decoder sees the whole stream and trims the
// encoder delay and padding exactly.
#include "tools/assetgen/sound/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace assetgen::sound {

namespace {

// Feeds an in-memory MP3 to mpg123 through read and seek callbacks and splits the decoded floats
// into one buffer per channel. decodeMp3 owns the stream position and the callbacks move it,
// keeping it between 0 and the byte count. Both the stream and the caller's bytes must outlive the
// decoder's reads.
struct MemoryStream {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

mpg123_ssize_t readMemory(void* handle, void* dst, size_t size) {
    auto* s = static_cast<MemoryStream*>(handle);
    // Returns 0 at the end, which signals end of file. The subtraction relies on `pos` never
    // passing the size.
    const size_t n = std::min(size, s->bytes->size() - s->pos);
    std::copy_n(s->bytes->data() + s->pos, n, static_cast<uint8_t*>(dst));
    s->pos += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(handle);
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off_t>(s->pos)
                                            : static_cast<off_t>(s->bytes->size());
    const off_t target = base + offset;
    if (target < 0 || target > static_cast<off_t>(s->bytes->size())) return -1;
    s->pos = static_cast<size_t>(target);
    return target;
}

}  // namespace

std::vector<Buffer> decodeMp3(const std::vector<uint8_t>& bytes) {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> mh(mpg123_new(nullptr, &err), &mpg123_delete);
    if (!mh) throw std::runtime_error("mp3 decoder: cannot start");
    mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Clears the accepted formats so that only float samples at kSampleRate are allowed.
    mpg123_format_none(mh.get());
    mpg123_format(mh.get(), static_cast<long>(kSampleRate), MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    MemoryStream stream{&bytes, 0};
    mpg123_replace_reader_handle(mh.get(), &readMemory, &seekMemory, nullptr);
    if (mpg123_open_handle(mh.get(), &stream) != MPG123_OK)
        throw std::runtime_error("mp3 decoder: cannot open");

    std::vector<Buffer> channels;
    int count = 0;
    std::vector<float> block(8192);
    for (;;) {
        size_t done = 0;
        const int rc = mpg123_read(mh.get(), block.data(), block.size() * sizeof(float), &done);
        // The format arrives before any samples, and sets the channel count used for splitting.
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int enc = 0;
            mpg123_getformat(mh.get(), &rate, &count, &enc);
            channels.assign(static_cast<size_t>(count), Buffer());
        }
        // Samples are interleaved, so in stereo even indices go left and odd ones right. They are
        // stored before the status check because the final read may still carry data.
        for (size_t i = 0; count > 0 && i < done / sizeof(float); ++i)
            channels[i % count].push_back(block[i]);
        if (rc == MPG123_DONE) break;
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)
            throw std::runtime_error(std::string("mp3 decoder: ") + mpg123_plain_strerror(rc));
    }
    mpg123_close(mh.get());
    if (channels.empty()) throw std::runtime_error("mp3 decoder: no audio");
    return channels;
}

}  // namespace assetgen::sound
