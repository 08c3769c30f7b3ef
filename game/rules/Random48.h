// The fight's random generator: the 48-bit linear congruential generator of the C library's lrand48, as a
// value that its owner keeps, copies and hashes, and that nobody else draws from.
#pragma once

#include <cstdint>

class Random48 {
public:
    // Starts the sequence that srand48(seed) starts: the low 32 bits of `seed` above 0x330E.
    void seed(int64_t seed) { _state = (static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 16) | 0x330Eu; }
    // The next value in 0 .. 2^31 - 1, the one lrand48 gives.
    int32_t next() {
        _state = (_state * 0x5DEECE66Dull + 0xBu) & kMask;
        return static_cast<int32_t>(_state >> 17);
    }
    // The next value modulo `modulo` (> 0), as lrand48() % modulo.
    int below(int modulo) { return next() % modulo; }

    uint64_t state() const { return _state; }
    void setState(uint64_t state) { _state = state & kMask; }

private:
    static constexpr uint64_t kMask = (1ull << 48) - 1;
    // What the sequence starts from before any seed, as in the C library.
    uint64_t _state = 0x1234ABCD330Eull;
};
