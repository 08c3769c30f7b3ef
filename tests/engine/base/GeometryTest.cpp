// Rectangles with closed edges, transforms, and whole-frame rounding of durations.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/FrameTime.h"
#include "engine/base/Geometry.h"

using namespace eng;

TEST(Rect, IntersectsWithClosedEdges) {
    // The box covers x from 100 to 180 and y from 0 to 120, both ends included. The near misses
    // below lie 0.01 outside those edges.
    const Rect box(100, 0, 80, 120);
    struct Case {
        const char* what;
        Rect other;
        bool expected;
    } cases[] = {
        {"zero-height segment lying on the top edge", Rect(120, 120, 30, 0), true},
        {"zero-height segment crossing the box", Rect(50, 60, 200, 0), true},
        {"zero-height segment just above", Rect(120, 120.01f, 30, 0), false},
        {"box touching the right edge", Rect(180, 10, 20, 20), true},
        {"box just right of it", Rect(180.01f, 10, 20, 20), false},
        {"corner touching", Rect(180, 120, 5, 5), true},
        {"zero-size point inside", Rect(140, 60, 0, 0), true},
        {"box inside", Rect(110, 10, 5, 5), true},
        {"box far left", Rect(0, 0, 50, 50), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.intersectsRect(c.other), c.expected) << c.what;
        // Intersection has to be symmetric, so each case also runs with the zero-size or touching
        // rectangle as the caller.
        EXPECT_EQ(c.other.intersectsRect(box), c.expected) << c.what << " (swapped)";
    }
}

TEST(Rect, ContainsPointOnItsEdges) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20})) << "bottom-left corner belongs to the rectangle";
    // The far corner is origin plus size, (10 + 30, 20 + 40) = (40, 60), and it counts as inside.
    EXPECT_TRUE(r.containsPoint({40, 60})) << "top-right corner belongs to the rectangle";
    EXPECT_FALSE(r.containsPoint({40.01f, 30}));
    EXPECT_TRUE(Rect(5, 5, 0, 0).containsPoint({5, 5})) << "an empty rectangle holds its own origin";
}

TEST(Rect, Union) {
    // The union spans x from 0 to 25 and y from -5 to 10, hence a height of 15. The gap between
    // the two rectangles is covered too.
    const Rect u = Rect(0, 0, 10, 10).unionWithRect(Rect(20, -5, 5, 5));
    EXPECT_EQ(u, Rect(0, -5, 25, 15));
}

TEST(AffineTransform, ConcatAppliesFirstThenSecond) {
    const AffineTransform scale = AffineTransform::scaling(2, 3);
    const AffineTransform move = AffineTransform::translation(10, 0);
    // (1, 1) scales to (2, 3) and then moves to (12, 3). In the other order it moves to (11, 1)
    // and scales to (22, 3), so swapping the arguments shows in x.
    const Vec2 p = AffineTransform::concat(scale, move).apply({1, 1});
    EXPECT_EQ(p, Vec2(12, 3)) << "scale first, then translate";
    const Vec2 q = AffineTransform::concat(move, scale).apply({1, 1});
    EXPECT_EQ(q, Vec2(22, 3)) << "translate first, then scale";
}

TEST(AffineTransform, InvertRoundTrips) {
    // The determinant is 0.6 * 1.2 + 0.8 * 1.6 = 2, so an inverse exists. Rotation, unequal scale
    // and translation are all present, and float rounding is why the result is compared with a
    // tolerance.
    const AffineTransform t{0.6f, -0.8f, 1.6f, 1.2f, 30, -7};
    const Vec2 p(13, -4);
    const Vec2 back = t.invert().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    EXPECT_TRUE(AffineTransform::scaling(0, 1).invert().isIdentity())
        << "a singular transform inverts to identity";
}

TEST(AffineTransform, ApplyToRectGivesAxisAlignedBounds) {
    // 90 degrees: (x, y) -> (-y, x)
    const AffineTransform rot{0, 1, -1, 0, 0, 0};
    // The corners land on (0, 0), (0, 10), (-20, 0) and (-20, 10). The result is rebuilt from
    // their smallest and largest coordinates, so width and height swap and stay positive.
    const Rect r = rot.applyToRect(Rect(0, 0, 10, 20));
    EXPECT_EQ(r, Rect(-20, 0, 20, 10));
    // A rotation keeps the two axes perpendicular, which is not shear even though the off-diagonal
    // terms are set.
    EXPECT_FALSE(rot.hasShear());
    EXPECT_TRUE((AffineTransform{1, 0, 0.5f, 1, 0, 0}).hasShear());
}

// At 60 frames a second the product is rounded to the nearest frame: 0.02 s is 1.2 and gives 1,
// 0.025 s is 1.5 and gives 2. A positive time never falls below one frame, as 0.001 s shows. Zero
// and negative times differ by use: a duration becomes 0 frames, an interval becomes 1.
TEST(FrameTime, DurationsBecomeWholeFrames) {
    struct Case {
        float seconds;
        int duration, interval;
    } cases[] = {
        {0.3f, 18, 18}, {1.5f, 90, 90}, {0.02f, 1, 1},  {0.5f, 30, 30},
        {0.0f, 0, 1},   {0.001f, 1, 1}, {0.025f, 2, 2}, {-1.0f, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framesForDuration(c.seconds), c.duration) << c.seconds << " s as a duration";
        EXPECT_EQ(framesForInterval(c.seconds), c.interval) << c.seconds << " s as an interval";
    }
}

TEST(Vec2, LengthAndDistance) {
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance({4, 5}), 5);
}
