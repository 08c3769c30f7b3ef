// The fight's own generator draws exactly what the C library's lrand48 draws after the same srand48 seed, so
// every stage, opponent and computer decision stays what it was when the C library drew them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "game/rules/Random48.h"

TEST(Random48, SameSequenceAsTheCLibrary) {
    // Clock seconds, a millisecond seed that wrapped negative, zero, and a value wider than 32 bits.
    for (int64_t seed : {int64_t{1767225600}, int64_t{-1294967296}, int64_t{0}, int64_t{0x7FFFFFFFFFF}}) {
        Random48 mine;
        mine.seed(seed);
        srand48(static_cast<long>(seed));
        for (int i = 0; i < 1000; ++i) {
            const long expected = lrand48();
            ASSERT_EQ(mine.next(), expected) << "seed " << seed << ", draw " << i;
        }
    }
}

TEST(Random48, CopiesContinueAlike) {
    Random48 a;
    a.seed(42);
    for (int i = 0; i < 10; ++i) a.next();
    Random48 b;
    b.setState(a.state());
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.below(11), b.below(11)) << "draw " << i;
}
