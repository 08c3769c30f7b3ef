// FightState's hash: FNV-1a over each field's value written out in little-endian order, field by field in a
// fixed order, so the same fight gives the same hash on every compiler and processor.
#include "game/rules/FightState.h"

#include <cstdio>
#include <cstring>

namespace {

// A running hash: each overload of add() reduces its type to a fixed number of bytes and feeds
// them to the first one. Every byte is mixed into the result of those before it, so the order of
// calls matters.
class Hasher {
public:
    // Takes the low `bytes` bytes, 1 to 8, lowest first: 0x0102 with 2 bytes mixes 02, then 01.
    // The multiplication wraps modulo 2^64.
    void add(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            _hash ^= (value >> (8 * i)) & 0xFFu;
            _hash *= 1099511628211ull;
        }
    }
    void add(int64_t v) { add(static_cast<uint64_t>(v), 8); }
    void add(int32_t v) { add(static_cast<uint64_t>(static_cast<uint32_t>(v)), 4); }
    void add(bool v) { add(uint64_t{v ? 1u : 0u}, 1); }
    void add(float v) {
        // Copies the bit pattern; a numeric cast would drop the fraction, and 0.25 and 0.75 would
        // hash alike.
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(uint64_t{bits}, 4);
    }
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 1469598103934665603ull;
};

// Moving, adding or dropping a line here changes every hash, so earlier recorded ones stop
// matching.
void addFighter(Hasher& h, const FighterState& f) {
    h.add(f.id);
    h.add(f.x);
    h.add(f.y);
    h.add(f.facingRight);
    // Hashed by its number, so renumbering the enum changes the hashes too.
    h.add(static_cast<int32_t>(f.state));
    h.add(f.stateFrameCount);
    h.add(f.hp);
    h.add(f.maxHp);
    h.add(f.mp);
    h.add(f.maxMp);
    h.add(f.atk);
    h.add(f.isAtkDone);
    h.add(f.charge1);
    h.add(f.charge2);
    h.add(f.poseFrames);
    h.add(f.poseWidth);
}

}  // namespace

// A field added to FightState goes unnoticed by the hash until it is listed here.
uint64_t hashFightState(const FightState& s) {
    Hasher h;
    addFighter(h, s.player);
    addFighter(h, s.ai);
    h.add(s.computer.moveFrameCount);
    h.add(s.computer.holdFrameCount);
    h.add(s.computer.isActing);
    h.add(s.computer.isWaiting);
    h.add(s.computer.waitFrameCount);
    h.add(s.controller.actionLock);
    h.add(s.controller.firstTap);
    h.add(s.controller.secondTap);
    h.add(s.controller.lastTapSide);
    h.add(s.controller.isStickActive);
    h.add(s.controller.paused);
    h.add(s.endFrameCount);
    h.add(s.comboCount);
    h.add(s.shownComboCount);
    h.add(s.maxComboNum);
    h.add(s.isResultShown);
    h.add(s.stageX);
    h.add(s.isPlayerLeftCollision);
    h.add(s.isPlayerRightCollision);
    h.add(s.frame);
    h.add(s.clock.startSeconds);
    h.add(s.clock.frames);
    // The generator's state shows an extra or missing draw at once, before it affects any fighter.
    h.add(s.random.state(), 8);
    return h.value();
}

// Chained by passing each result as the next `seed`.
uint64_t combineHashes(uint64_t seed, uint64_t hash) {
    Hasher h;
    h.add(seed, 8);
    h.add(hash, 8);
    return h.value();
}

void formatHash(uint64_t hash, char out[17]) {
    // Sixteen zero-padded digits and the terminator fill the 17 characters: 255 gives
    // "00000000000000ff".
    std::snprintf(out, 17, "%016llx", static_cast<unsigned long long>(hash));
}
