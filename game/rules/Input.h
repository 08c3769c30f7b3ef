// One side's controls for one frame as plain data: what the pad and the four buttons did, in order. A
// player's touches, keys, game controller, a replay and the network all reach the fight as these words.
#pragma once

#include <cstdint>

namespace input {

// The pad's eight zones, in the order the pad tests them; None for a point in no zone.
enum class Zone : uint8_t { None = 0, Up, Down, Right, Left, RightUp, RightDown, LeftUp, LeftDown };
inline constexpr int kZoneCount = 9;

// The four action buttons.
enum class Button : uint8_t { Kick = 0, Heavy, Light, Defend };

// Which side zone a new touch began on, for the special's double-tap arming (values as the fight stores
// them: 0 neither, 1 left, 2 right).
enum class TapSide : uint8_t { Other = 0, Left = 1, Right = 2 };

enum class Kind : uint8_t {
    None = 0,
    Tap,       // a touch began (anywhere on the controller): arg is its TapSide
    PadDown,   // that touch began inside the pad: arg is its Zone, plus kGrabbed when it took the knob
    PadMoved,  // the pad's finger moved: arg is the Zone under the knob's rim point, or kAtCentre
    PadUp,     // the pad's finger was lifted or cancelled
    Press,     // a button went down: arg is the Button
};

inline constexpr uint8_t kGrabbed = 0x10;
inline constexpr uint8_t kAtCentre = 0x0f;  // a move onto the pad's exact centre: no direction

struct Event {
    Kind kind = Kind::None;
    uint8_t arg = 0;  // 5 bits
    friend bool operator==(const Event&, const Event&) = default;
};

// Up to seven events of one frame in the order they happened, and flags. Packs into 64 bits: byte i is
// event i (kind in the high 3 bits, arg in the low 5), the last byte the flags. Events beyond seven in one
// frame are dropped (a frame holds one or two in play).
struct Frame {
    static constexpr int kMaxEvents = 7;
    // A finger the pad held went up while the pad was paused (the intro, the pause overlay): the pad
    // ends its operation when it resumes.
    static constexpr uint8_t kPadLost = 0x01;
    // The pause overlay was opened (the pause button) or closed (its "resume") in this frame.
    static constexpr uint8_t kPauseOpened = 0x02;
    static constexpr uint8_t kPauseClosed = 0x04;

    Event events[kMaxEvents];
    uint8_t count = 0;
    uint8_t flags = 0;

    bool push(Kind kind, uint8_t arg = 0) {
        if (count >= kMaxEvents) return false;
        events[count++] = Event{kind, static_cast<uint8_t>(arg & 0x1f)};
        return true;
    }
    bool empty() const { return count == 0 && flags == 0; }

    uint64_t pack() const {
        uint64_t word = 0;
        for (int i = 0; i < count; ++i)
            word |= uint64_t((uint8_t(events[i].kind) << 5) | (events[i].arg & 0x1f)) << (8 * i);
        return word | uint64_t(flags) << 56;
    }
    // The frame a word holds; a byte with an unknown kind ends the events (a damaged word reads as fewer
    // events, never as garbage ones).
    // The short word of online play: the first three events and the flags (byte 3). A frame of a hand
    // holds one or two; further ones wait for the next word (join32).
    uint32_t pack32() const {
        uint32_t word = 0;
        for (int i = 0; i < count && i < 3; ++i)
            word |= uint32_t((uint8_t(events[i].kind) << 5) | (events[i].arg & 0x1f)) << (8 * i);
        return word | uint32_t(flags) << 24;
    }
    static Frame unpack32(uint32_t word) {
        Frame f = unpack(word & 0xffffff);
        f.flags = uint8_t(word >> 24);
        return f;
    }
    // `later`'s events after `earlier`'s (as many as fit) and both flags: inputs that waited for a frame.
    static uint32_t join32(uint32_t earlier, uint32_t later) {
        Frame f = unpack32(earlier);
        const Frame g = unpack32(later);
        for (int i = 0; i < g.count; ++i) f.push(g.events[i].kind, g.events[i].arg);
        f.flags |= g.flags;
        return f.pack32();
    }
    static Frame unpack(uint64_t word) {
        Frame f;
        f.flags = uint8_t(word >> 56);
        for (int i = 0; i < kMaxEvents; ++i) {
            const uint8_t b = uint8_t(word >> (8 * i));
            const uint8_t kind = b >> 5;
            if (kind == 0 || kind > uint8_t(Kind::Press)) break;
            f.push(Kind(kind), b & 0x1f);
        }
        return f;
    }
};

}  // namespace input
