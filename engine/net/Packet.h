// The online packet format (docs/netplay.md): a versioned header, then one message; a reader that rejects
// anything that is not exactly one well-formed packet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng::net {

constexpr uint8_t kPacketMagic = 0xF7;
constexpr uint8_t kProtocolVersion = 1;
// An input packet repeats every input the peer has not acknowledged, up to this many.
constexpr size_t kMaxInputsPerPacket = 64;
constexpr size_t kMaxHashesPerPacket = 4;
constexpr size_t kMaxPicksBytes = 64;
constexpr size_t kMaxPacketBytes = 512;

enum class PacketType : uint8_t { Hello = 1, Welcome = 2, Input = 3, Setup = 4, KeepAlive = 5, Bye = 6 };
enum class ByeReason : uint8_t { Left = 0, Desync = 1, Refused = 2, Finished = 3 };

struct HashReport {
    uint32_t frame = 0;  // the state after this many frames
    uint64_t hash = 0;
    bool operator==(const HashReport&) const = default;
};

struct Packet {
    PacketType type = PacketType::KeepAlive;
    // The receiver's session token (0 in Hello, which comes before the joiner knows the host's).
    uint64_t token = 0;

    // Hello and Welcome: the sender's token, the token echoed back (Welcome), the build's hash.
    uint64_t senderToken = 0;
    uint64_t echoToken = 0;
    uint64_t buildHash = 0;

    // Input: inputs[i] is the sender's input word of frame firstFrame + i; ack is how many of the
    // receiver's inputs the sender holds (frames 0 .. ack-1); frame is the sender's next frame to show and
    // advantage how many frames it thinks it runs ahead; hashes are its latest confirmed state hashes.
    // KeepAlive carries frame and ack.
    uint32_t firstFrame = 0;
    std::vector<uint32_t> inputs;
    uint32_t ack = 0;
    uint32_t frame = 0;
    int8_t advantage = 0;
    std::vector<HashReport> hashes;

    // Setup: the sender's picks (opaque to the link, at most kMaxPicksBytes) and its seed.
    uint64_t seed = 0;
    std::string picks;

    // Bye
    ByeReason reason = ByeReason::Left;
};

// The packet's bytes (at most kMaxPacketBytes; longer lists are cut to their limits by the caller).
std::vector<uint8_t> encodePacket(const Packet& packet);
// False (with why, if given) for anything but exactly one well-formed packet of this protocol version.
bool decodePacket(const uint8_t* data, size_t size, Packet& out, std::string* why = nullptr);

}  // namespace eng::net
