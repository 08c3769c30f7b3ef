// Packet format: little-endian fields, lists led by their count, nothing after the last field.
#include "engine/net/Packet.h"

#include <algorithm>
#include <utility>

namespace eng::net {
namespace {

// Turns a Packet into bytes and back. Writer appends integers low byte first, and Reader takes
// them out the same way, refusing any read that would pass the end. encodePacket and decodePacket
// each write or read a common header of magic, version, type and token, then switch on the type;
// their field order must stay identical, so a change to one needs the same change in the other and
// a new kProtocolVersion. Decoding fills a local Packet that replaces the caller's only when
// everything has checked out.
class Writer {
public:
    void u8(uint8_t v) { out.push_back(v); }
    // Shifting by 8 * i puts the lowest byte first whatever the machine's own order: 0x12345678
    // becomes 78 56 34 12.
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> out;
};

// pos never exceeds size, so size - pos cannot wrap below zero. A read that does not fit returns
// false and leaves both pos and the target value alone. The bytes are borrowed and must outlive
// the Reader.
class Reader {
public:
    Reader(const uint8_t* d, size_t n) : data(d), size(n) {}
    bool u8(uint8_t& v) {
        if (size - pos < 1) return false;
        v = data[pos++];
        return true;
    }
    bool u32(uint32_t& v) {
        if (size - pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data[pos + i]) << (8 * i);
        pos += 4;
        return true;
    }
    bool u64(uint64_t& v) {
        if (size - pos < 8) return false;
        v = 0;
        // The cast comes before the shift because a uint8_t would be promoted to int, which is too
        // narrow for shifts of up to 56 bits.
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(data[pos + i]) << (8 * i);
        pos += 8;
        return true;
    }
    bool done() const { return pos == size; }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// Returns false so that a check can report its reason and leave decodePacket in one statement; why
// may be null.
bool fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

}  // namespace

std::vector<uint8_t> encodePacket(const Packet& p) {
    Writer w;
    w.u8(kPacketMagic);
    w.u8(kProtocolVersion);
    w.u8(static_cast<uint8_t>(p.type));
    w.u64(p.token);
    switch (p.type) {
        case PacketType::Hello:
        case PacketType::Welcome:
            w.u64(p.senderToken);
            w.u64(p.echoToken);
            w.u64(p.buildHash);
            break;
        case PacketType::Input: {
            // Extra entries are cut from the end, so the kept ones still match firstFrame: 70
            // inputs from frame 100 go out as frames 100 to 163. The limits also keep each count
            // within its single byte. A full Input packet takes 11 + 5 + 256 + 10 + 48 = 330
            // bytes, below kMaxPacketBytes.
            const size_t n = std::min(p.inputs.size(), kMaxInputsPerPacket);
            const size_t h = std::min(p.hashes.size(), kMaxHashesPerPacket);
            w.u32(p.firstFrame);
            w.u8(static_cast<uint8_t>(n));
            for (size_t i = 0; i < n; ++i) w.u32(p.inputs[i]);
            w.u32(p.ack);
            w.u32(p.frame);
            // A negative advantage travels as its two's complement byte: -3 is sent as 253, and
            // the int8_t cast in decodePacket turns it back into -3.
            w.u8(static_cast<uint8_t>(p.advantage));
            w.u8(static_cast<uint8_t>(h));
            for (size_t i = 0; i < h; ++i) {
                w.u32(p.hashes[i].frame);
                w.u64(p.hashes[i].hash);
            }
            break;
        }
        case PacketType::Setup: {
            const size_t n = std::min(p.picks.size(), kMaxPicksBytes);
            w.u64(p.seed);
            w.u8(static_cast<uint8_t>(n));
            for (size_t i = 0; i < n; ++i) w.u8(static_cast<uint8_t>(p.picks[i]));
            break;
        }
        case PacketType::KeepAlive:
            w.u32(p.frame);
            w.u32(p.ack);
            break;
        case PacketType::Bye:
            w.u8(static_cast<uint8_t>(p.reason));
            break;
    }
    return w.out;
}

bool decodePacket(const uint8_t* data, size_t size, Packet& out, std::string* why) {
    // Three bytes are enough for magic, version and type, which is why the results of those three
    // reads are not checked.
    if (!data || size < 3) return fail(why, "too short");
    if (size > kMaxPacketBytes) return fail(why, "too long");
    Reader r(data, size);
    uint8_t magic = 0, version = 0, type = 0;
    r.u8(magic);
    r.u8(version);
    r.u8(type);
    if (magic != kPacketMagic) return fail(why, "not a game packet");
    if (version != kProtocolVersion) return fail(why, "other protocol version");
    Packet p;
    // Checked before the cast, so the switch below only meets values it has a case for. A new
    // packet type has to raise this bound.
    if (type < 1 || type > 6) return fail(why, "unknown packet type");
    p.type = static_cast<PacketType>(type);
    if (!r.u64(p.token)) return fail(why, "truncated header");
    switch (p.type) {
        case PacketType::Hello:
        case PacketType::Welcome:
            if (!r.u64(p.senderToken) || !r.u64(p.echoToken) || !r.u64(p.buildHash))
                return fail(why, "truncated");
            if (p.senderToken == 0) return fail(why, "zero token");
            break;
        case PacketType::Input: {
            uint8_t n = 0, h = 0, adv = 0;
            if (!r.u32(p.firstFrame) || !r.u8(n)) return fail(why, "truncated");
            // The count is checked before the resize, so a bad packet cannot make the list grow
            // past the limit.
            if (n > kMaxInputsPerPacket) return fail(why, "input count out of range");
            // Keeps firstFrame + n within 32 bits. With n = 16 the highest firstFrame accepted is
            // 4294967279; one more is refused.
            if (p.firstFrame > UINT32_MAX - n) return fail(why, "frame numbers overflow");
            p.inputs.resize(n);
            for (auto& v : p.inputs)
                if (!r.u32(v)) return fail(why, "truncated inputs");
            if (!r.u32(p.ack) || !r.u32(p.frame) || !r.u8(adv) || !r.u8(h)) return fail(why, "truncated");
            p.advantage = static_cast<int8_t>(adv);
            if (h > kMaxHashesPerPacket) return fail(why, "hash count out of range");
            p.hashes.resize(h);
            for (auto& hr : p.hashes)
                if (!r.u32(hr.frame) || !r.u64(hr.hash)) return fail(why, "truncated hashes");
            break;
        }
        case PacketType::Setup: {
            uint8_t n = 0;
            if (!r.u64(p.seed) || !r.u8(n)) return fail(why, "truncated");
            if (n > kMaxPicksBytes) return fail(why, "picks too long");
            p.picks.resize(n);
            for (auto& c : p.picks) {
                uint8_t b = 0;
                if (!r.u8(b)) return fail(why, "truncated picks");
                c = static_cast<char>(b);
            }
            break;
        }
        case PacketType::KeepAlive:
            if (!r.u32(p.frame) || !r.u32(p.ack)) return fail(why, "truncated");
            break;
        case PacketType::Bye: {
            uint8_t reason = 0;
            if (!r.u8(reason)) return fail(why, "truncated");
            if (reason > 3) return fail(why, "unknown reason");
            p.reason = static_cast<ByeReason>(reason);
            break;
        }
    }
    // Leftover bytes mean the length and the contents disagree, so the whole packet is refused.
    if (!r.done()) return fail(why, "bytes after the packet");
    // Reached only after every check, so a failed decode leaves the caller's packet unchanged.
    out = std::move(p);
    return true;
}

}  // namespace eng::net
