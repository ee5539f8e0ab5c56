// The numeric conventions of the whole program: INT is the floor, CINT rounds
// to the nearest integer with an exact half going to the even neighbour, SGN
// gives -1, 0 or 1, and pi is the program's own 3.141592.
#pragma once

#include <climits>
#include <cmath>

// For the small helpers every drawn point goes through. The browser build
// compiles the parts it rarely runs for size, and one out-of-line copy of a
// helper made there can otherwise stand for all, optimised for size, in the
// chart's hot loops too.
#define NV_ALWAYS_INLINE [[gnu::always_inline]] inline
// For a larger routine of the hot loops that GCC inlines there by itself and
// Clang's WebAssembly build does not (its call would cost the chart step
// about 6 %); elsewhere the compiler chooses, so that it is not inlined
// everywhere else too.
#if defined(__EMSCRIPTEN__)
#define NV_INLINE_IN_BROWSER NV_ALWAYS_INLINE
#else
#define NV_INLINE_IN_BROWSER inline
#endif

namespace nv {

inline constexpr double PI = 3.141592;
inline constexpr double degreesToRadians = 0.017453292;
inline constexpr double verticalScale = 0.019;

NV_ALWAYS_INLINE double basicInt(double v) { return std::floor(v); }

// A real already holding a whole number, as an int: values beyond the int
// range give its nearest end and NaN gives 0, so no input is undefined.
NV_ALWAYS_INLINE int saturatingInt(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(whole);
}

// Rounds to the nearest integer, ties to even, as nearbyint does in the
// default rounding mode, without its library call: below 2^52 in size,
// adding and taking away 2^52 leaves no fraction bits, and the addition
// rounds to nearest, ties to even; larger values are whole already.
NV_ALWAYS_INLINE double roundHalfEven(double v) {
    constexpr double kTwo52 = 4503599627370496.0;
    const double a = std::fabs(v);
    if (!(a < kTwo52)) return v;
    const double r = (a + kTwo52) - kTwo52;
    return std::signbit(v) ? -r : r;
}

NV_ALWAYS_INLINE int cint(double v) {
    return saturatingInt(roundHalfEven(v));
}

NV_ALWAYS_INLINE double sgn(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// ATN of the old interpreters: the arctangent in -pi/2..pi/2.
inline double atn(double v) { return std::atan(v); }

// ATN(num / den) for the formulas that divide by a cosine or a coordinate:
// a zero denominator gives the limit of the arctangent, SGN(num) x PI / 2
// (0 when both are zero), as atan2 would, instead of a division by zero.
inline double atnRatio(double num, double den) {
    if (den == 0.0) return sgn(num) * PI / 2;
    return std::atan(num / den);
}

// ASIN(s) computed as ATN(s / SQR(1 - s * s)). At |s| = 1 the root is zero and
// the result is SGN(s) x PI / 2; a rounding that puts |s| just past 1 is read
// the same way rather than taking the root of a negative number.
inline double basicAsin(double s) {
    const double c2 = 1.0 - s * s;
    if (c2 <= 0.0) return sgn(s) * PI / 2;
    return std::atan(s / std::sqrt(c2));
}

}  // namespace nv
