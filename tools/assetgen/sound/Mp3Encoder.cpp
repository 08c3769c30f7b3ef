// The first frame of the stream is replaced by the encoder's info frame after flushing, so decoders that
// honour it (mpg123 does) drop the encoder delay and padding and return exactly the input samples.
#include "tools/assetgen/sound/Mp3Encoder.h"

#include <lame/lame.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace assetgen::sound {

namespace {
// Encodes one or two equal-length channels to a constant-bitrate MP3 in memory. Set-up runs under
// this mutex, so parallel calls take turns there and then encode at the same time, each with its
// own encoder handle. Blocks are encoded in order, the encoder is flushed, and only then is the
// info frame written over the start of the output.
std::mutex& setupMutex() {
    static std::mutex m;  // the encoder library fills shared tables on first set-up
    return m;
}
}  // namespace

std::vector<uint8_t> encodeMp3(const std::vector<Buffer>& channels, int kbps) {
    if (channels.empty() || channels.size() > 2)
        throw std::runtime_error("mp3: one or two channels expected");
    const size_t n = channels[0].size();
    if (channels.size() == 2 && channels[1].size() != n)
        throw std::runtime_error("mp3: channel lengths differ");

    std::unique_ptr<lame_global_flags, decltype(&lame_close)> gf(nullptr, &lame_close);
    {
        std::lock_guard lock(setupMutex());
        gf.reset(lame_init());
        if (!gf) throw std::runtime_error("mp3: cannot start the encoder");
        lame_set_in_samplerate(gf.get(), static_cast<int>(kSampleRate));
        lame_set_out_samplerate(gf.get(), static_cast<int>(kSampleRate));
        lame_set_num_channels(gf.get(), static_cast<int>(channels.size()));
        lame_set_mode(gf.get(), channels.size() == 1 ? MONO : JOINT_STEREO);
        lame_set_VBR(gf.get(), vbr_off);
        lame_set_brate(gf.get(), kbps);
        lame_set_quality(gf.get(), 2);
        // Makes the encoder reserve the first frame that is overwritten at the end.
        lame_set_bWriteVbrTag(gf.get(), 1);
        lame_set_write_id3tag_automatic(gf.get(), 0);
        if (lame_init_params(gf.get()) < 0) throw std::runtime_error("mp3: bad encoder settings");
    }
    std::vector<uint8_t> out;
    // LAME's worst case for a block, 1.25 times the samples plus 7200: 17440 bytes for 8192
    // samples.
    std::vector<unsigned char> chunk(static_cast<size_t>(1.25 * 8192 + 7200));
    const size_t step = 8192;
    for (size_t pos = 0; pos < n; pos += step) {
        const int count = static_cast<int>(std::min(step, n - pos));
        const float* left = channels[0].data() + pos;
        // Mono passes the same pointer twice; the encoder is set to one channel.
        const float* right = channels.size() == 2 ? channels[1].data() + pos : left;
        const int bytes = lame_encode_buffer_ieee_float(gf.get(), left, right, count, chunk.data(),
                                                        static_cast<int>(chunk.size()));
        if (bytes < 0) throw std::runtime_error("mp3: encoding failed (" + std::to_string(bytes) + ")");
        out.insert(out.end(), chunk.begin(), chunk.begin() + bytes);
    }
    // Pushes out samples still held inside the encoder; without it the end of the sound would be
    // lost.
    const int tail = lame_encode_flush(gf.get(), chunk.data(), static_cast<int>(chunk.size()));
    if (tail < 0) throw std::runtime_error("mp3: flushing failed");
    out.insert(out.end(), chunk.begin(), chunk.begin() + tail);

    unsigned char tag[2880];
    // The totals in this frame are complete only after the flush. It replaces bytes in place, so
    // the stream keeps its length.
    const size_t tagSize = lame_get_lametag_frame(gf.get(), tag, sizeof(tag));
    if (tagSize == 0 || tagSize > out.size()) throw std::runtime_error("mp3: no info frame");
    std::copy(tag, tag + tagSize, out.begin());
    return out;
}

}  // namespace assetgen::sound
