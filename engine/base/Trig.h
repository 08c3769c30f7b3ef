// Sine and cosine computed by our own code, so that the same angle gives the same bits with every compiler,
// optimisation level, processor and C library (poses and their widths feed the fight's rules).
#pragma once

namespace eng {

struct SinCos {
    double sin = 0, cos = 1;
};

// Both values of `radians` (|radians| up to about a million), within one or two units in the last place of a
// double.
SinCos sinCos(double radians);

}  // namespace eng
