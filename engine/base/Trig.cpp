// Cody-Waite reduction to [-pi/4, pi/4] and Taylor polynomials evaluated by Horner's rule: only additions and
// multiplications, each rounded on its own (the build forbids contracting them into fused operations).
#include "engine/base/Trig.h"

#include <cmath>

namespace eng {

namespace {

// pi/2 split in two: the first part has 33 significant bits, so k * kHalfPi1 is exact for |k| < 2^20.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi1Tail = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

// 1/n! with alternating signs: kSin[i] = (-1)^i / (2i+1)!, kCos[i] = (-1)^i / (2i)!.
constexpr int kTerms = 10;
struct Coefficients {
    double sin[kTerms]{}, cos[kTerms]{};
};
constexpr Coefficients makeCoefficients() {
    Coefficients c;
    double factorial = 1;  // n!
    for (int n = 1; n < 2 * kTerms; ++n) {
        const int i = n / 2;
        const double sign = i % 2 ? -1.0 : 1.0;
        if (n == 1) c.cos[0] = 1;
        factorial *= n;
        if (n % 2)
            c.sin[i] = sign / factorial;
        else
            c.cos[i] = sign / factorial;
    }
    return c;
}
constexpr Coefficients kCoefficients = makeCoefficients();

// |y| <= pi/4: the first omitted terms are below 1e-19.
double sinKernel(double y) {
    const double z = y * y;
    double p = kCoefficients.sin[kTerms - 1];
    for (int i = kTerms - 2; i >= 1; --i) p = p * z + kCoefficients.sin[i];
    return y + (y * z) * p;
}

double cosKernel(double y) {
    const double z = y * y;
    double p = kCoefficients.cos[kTerms - 1];
    for (int i = kTerms - 2; i >= 1; --i) p = p * z + kCoefficients.cos[i];
    return 1.0 + z * p;
}

}  // namespace

SinCos sinCos(double radians) {
    if (!std::isfinite(radians)) return {radians - radians, radians - radians};
    const double k = std::nearbyint(radians * kTwoOverPi);
    const double y = (radians - k * kHalfPi1) - k * kHalfPi1Tail;
    const double s = sinKernel(y), c = cosKernel(y);
    switch (static_cast<long long>(std::fmod(k, 4.0) + 4.0) % 4) {
        case 0:
            return {s, c};
        case 1:
            return {c, -s};
        case 2:
            return {-s, -c};
        default:
            return {-c, s};
    }
}

}  // namespace eng
