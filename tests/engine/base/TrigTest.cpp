// Our sine and cosine: accurate to the last bits of a double, symmetric bit for bit, and pinned to fixed bits
// so that a build which fuses or reorders their arithmetic (and so moves every pose) is caught.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/base/Trig.h"

using eng::sinCos;

namespace {

// The angles a skeleton turns its bones by: degrees to float radians, as the skeleton node converts them.
template <typename F>
void forEachBoneAngle(F f) {
    constexpr float kPi = 3.14159265358979323846f;
    for (float degrees = -1080.0f; degrees <= 1080.0f; degrees += 0.37f) f(degrees * kPi / 180.0f);
}

uint64_t bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

}  // namespace

TEST(Trig, WithinTwoUnitsInTheLastPlace) {
    int checked = 0;
    forEachBoneAngle([&](float radians) {
        const eng::SinCos sc = sinCos(radians);
        const long double x = radians;
        const double refSin = static_cast<double>(std::sin(x)), refCos = static_cast<double>(std::cos(x));
        const double tolSin = 2 * (std::nextafter(std::fabs(refSin), 2.0) - std::fabs(refSin)) + 1e-300;
        const double tolCos = 2 * (std::nextafter(std::fabs(refCos), 2.0) - std::fabs(refCos)) + 1e-300;
        ASSERT_LE(std::fabs(sc.sin - refSin), tolSin)
            << "sin(" << radians << ") = " << sc.sin << ", expected " << refSin;
        ASSERT_LE(std::fabs(sc.cos - refCos), tolCos)
            << "cos(" << radians << ") = " << sc.cos << ", expected " << refCos;
        ++checked;
    });
    EXPECT_GT(checked, 5000);
}

TEST(Trig, SymmetricAndExactAtZero) {
    EXPECT_EQ(bits(sinCos(0.0).sin), bits(0.0));
    EXPECT_EQ(sinCos(0.0).cos, 1.0);
    forEachBoneAngle([](float radians) {
        const eng::SinCos plus = sinCos(radians), minus = sinCos(-static_cast<double>(radians));
        ASSERT_EQ(minus.sin, -plus.sin) << "sin is not odd at " << radians;
        ASSERT_EQ(minus.cos, plus.cos) << "cos is not even at " << radians;
    });
    EXPECT_TRUE(std::isnan(sinCos(INFINITY).sin));
    EXPECT_TRUE(std::isnan(sinCos(NAN).cos));
}

TEST(Trig, SameBitsInEveryBuild) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over every result's bits
    forEachBoneAngle([&](float radians) {
        const eng::SinCos sc = sinCos(radians);
        for (double v : {sc.sin, sc.cos}) hash = (hash ^ bits(v)) * 1099511628211ull;
    });
    EXPECT_EQ(hash, 0x2b703d0b29100392ull)
        << std::hex << "sinCos gave other bits (hash 0x" << hash
        << "): this build fused or reordered its arithmetic, or the formula changed";
}
