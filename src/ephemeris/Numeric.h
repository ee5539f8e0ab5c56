// The numeric conventions of the whole program: INT is the floor, CINT rounds
// to the nearest integer with an exact half going to the even neighbour, SGN
// gives -1, 0 or 1, and pi is the program's own 3.141592.
#pragma once

#include <cmath>

namespace nv {

inline constexpr double PI = 3.141592;
inline constexpr double degreesToRadians = 0.017453292;
inline constexpr double verticalScale = 0.019;

inline double basicInt(double v) { return std::floor(v); }

inline int cint(double v) {
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return static_cast<int>(std::nearbyint(v));
}

inline double sgn(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// ATN of the old interpreters: the arctangent in -pi/2..pi/2.
inline double atn(double v) { return std::atan(v); }

// ASIN(s) computed as ATN(s / SQR(1 - s * s)).
inline double basicAsin(double s) { return std::atan(s / std::sqrt(1.0 - s * s)); }

}  // namespace nv
