// The packet format: every kind reads back as written; anything but exactly one well-formed packet is
// refused.
#include <gtest/gtest.h>

#include "engine/net/Packet.h"

namespace {

using eng::net::ByeReason;
using eng::net::decodePacket;
using eng::net::encodePacket;
using eng::net::Packet;
using eng::net::PacketType;

// Both tests walk this list, and the second also picks from it by position: index 0 is the Hello,
// index 2 the full Input and the last entry the Bye. Keep those places when adding a packet, or
// the byte offsets in the Bad table will land in another kind.
std::vector<Packet> samples() {
    std::vector<Packet> out;
    Packet hello;
    hello.type = PacketType::Hello;
    hello.senderToken = 0x1122334455667788ull;
    hello.buildHash = 0xabcdef;
    out.push_back(hello);
    Packet welcome = hello;
    welcome.type = PacketType::Welcome;
    welcome.token = 5;
    welcome.echoToken = 6;
    out.push_back(welcome);
    Packet input;
    input.type = PacketType::Input;
    input.token = 0xfeedfacecafebeefull;
    // Above 2147483647, so a reader that treats frames as signed would be caught, yet far enough
    // below 4294967295 for a full packet of inputs.
    input.firstFrame = 4000000000u;
    // Filled to the limit, so the size check against kMaxPacketBytes sees an Input with as many
    // inputs as allowed.
    for (uint32_t i = 0; i < eng::net::kMaxInputsPerPacket; ++i) input.inputs.push_back(i * 0x01010101u);
    input.ack = 17;
    input.frame = 4000000010u;
    // Negative, so the sign has to survive the trip.
    input.advantage = -3;
    input.hashes = {{60, 0xffffffffffffffffull}, {120, 1}, {180, 2}, {240, 3}};
    out.push_back(input);
    // Zero inputs and zero hashes are valid counts and must decode too.
    Packet empty = input;
    empty.inputs.clear();
    empty.hashes.clear();
    out.push_back(empty);
    Packet setup;
    setup.type = PacketType::Setup;
    setup.seed = 99;
    // The length is given because of the zero byte in the middle; built from the bare literal, the
    // string would stop after two bytes instead of five.
    setup.picks = std::string("\x03\x07\0zz", 5);
    out.push_back(setup);
    Packet alive;
    alive.type = PacketType::KeepAlive;
    alive.frame = 12;
    alive.ack = 9;
    out.push_back(alive);
    Packet bye;
    bye.type = PacketType::Bye;
    bye.reason = ByeReason::Finished;
    out.push_back(bye);
    return out;
}

TEST(Packet, EveryKindReadsBackAsWrittenAndFitsADatagram) {
    for (const Packet& p : samples()) {
        const auto bytes = encodePacket(p);
        EXPECT_LE(bytes.size(), eng::net::kMaxPacketBytes);
        Packet back;
        std::string why;
        ASSERT_TRUE(decodePacket(bytes.data(), bytes.size(), back, &why))
            << "type " << int(p.type) << ": " << why;
        // Comparing the encodings catches each written field that decoding lost or changed, with
        // no need to compare packets member by member.
        EXPECT_EQ(encodePacket(back), bytes) << "type " << int(p.type) << " did not read back as written";
    }
}

TEST(Packet, RefusesEveryCutEveryExtraByteAndForeignHeaders) {
    for (const Packet& p : samples()) {
        const auto bytes = encodePacket(p);
        Packet out;
        // Tries each proper prefix, from no bytes to one short, so a missing length check at any
        // field shows up.
        for (size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(decodePacket(bytes.data(), n, out)) << "type " << int(p.type) << " cut to " << n;
        auto longer = bytes;
        longer.push_back(0);
        EXPECT_FALSE(decodePacket(longer.data(), longer.size(), out))
            << "type " << int(p.type) << " plus a byte";
    }
    struct Bad {
        const char* name;
        size_t at;
        uint8_t value;
        const char* why;
    };
    const auto input = encodePacket(samples()[2]);
    // Each row changes one byte of the full Input. Offset 15 is the input count: 3 header bytes, 8
    // of token and 4 of first frame come before it. The reason is compared too, so the count must
    // be checked before the data it announces.
    const Bad bad[] = {
        {"magic", 0, 0x00, "not a game packet"},
        {"version", 1, 2, "other protocol version"},
        {"type 0", 2, 0, "unknown packet type"},
        {"type 7", 2, 7, "unknown packet type"},
        {"input count 65", 15, 65, "input count out of range"},
    };
    for (const Bad& b : bad) {
        auto bytes = input;
        bytes[b.at] = b.value;
        Packet out;
        std::string why;
        EXPECT_FALSE(decodePacket(bytes.data(), bytes.size(), out, &why)) << b.name;
        EXPECT_EQ(why, b.why) << b.name;
    }
    // Frame numbers that would wrap past the last frame.
    Packet wrap = samples()[2];
    // Leaves frame numbers for only 11 inputs, while this sample carries kMaxInputsPerPacket of
    // them.
    wrap.firstFrame = UINT32_MAX - 10;
    const auto wrapped = encodePacket(wrap);
    Packet out;
    std::string why;
    EXPECT_FALSE(decodePacket(wrapped.data(), wrapped.size(), out, &why));
    EXPECT_EQ(why, "frame numbers overflow");
    Packet bye = samples().back();
    auto byeBytes = encodePacket(bye);
    // The length stays right, so only the value of the last byte can get this Bye refused.
    byeBytes.back() = 4;
    EXPECT_FALSE(decodePacket(byeBytes.data(), byeBytes.size(), out, &why));
    Packet hello = samples()[0];
    // The encoder writes a zero sender token without complaint; refusing it is the decoder's job.
    hello.senderToken = 0;
    const auto zero = encodePacket(hello);
    EXPECT_FALSE(decodePacket(zero.data(), zero.size(), out, &why));
    EXPECT_FALSE(decodePacket(nullptr, 0, out, &why));
    // One byte over the limit.
    std::vector<uint8_t> huge(eng::net::kMaxPacketBytes + 1, 0xF7);
    EXPECT_FALSE(decodePacket(huge.data(), huge.size(), out, &why));
}

}  // namespace
