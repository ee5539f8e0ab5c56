// The sine and cosine of one angle together, for the series of the precise
// sky: every term of VSOP87, of the Moon and of the nutation needs one or
// both of an argument that may reach a hundred thousand radians, where the
// library's routines take their slower reduction.
#pragma once

#include <cmath>

namespace nv::precise {

struct SineCosine {
    double sine = 0;
    double cosine = 1;
};

// Beyond this the quotient by a right angle no longer fits the exact
// products of the reduction below; the library's routines take over.
inline constexpr double kQuickSineCosineLimit = 800000.0;

// sin x and cos x. In: x in radians, any finite value. Result: both within
// 4e-16 of the true values for |x| <= kQuickSineCosineLimit (the library's
// beyond). Method: n = the nearest integer to x / (pi/2), r = x - n pi/2 with
// pi/2 in three parts, the first two of 33 bits so that n times them is exact
// (Cody and Waite's reduction), then the Taylor series of sin r to r^15 and
// of cos r to r^16 (|r| <= pi/4: the first omitted terms are below 5e-17),
// and the quadrant n mod 4. Reference: Cody and Waite, Software Manual for
// the Elementary Functions (1980), ch. 8.
inline SineCosine sineCosine(double x) {
    if (!(std::fabs(x) <= kQuickSineCosineLimit)) return {std::sin(x), std::cos(x)};
    constexpr double kTwoOverPi = 0.63661977236758134308;
    constexpr double kHalfPi1 = 0x1.921fb544p+0;           // 33 bits
    constexpr double kHalfPi2 = 0x1.0b4611a6p-34;          // the next 33 bits
    constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;     // the rest, rounded
    constexpr double kRoundingBias = 6755399441055744.0;  // 1.5 x 2^52
    const double n = (x * kTwoOverPi + kRoundingBias) - kRoundingBias;
    const double r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
    const double r2 = r * r;
    double s = 1.0 / 1307674368000;  // 1/15!
    s = s * -r2 + 1.0 / 6227020800;  // 1/13!
    s = s * -r2 + 1.0 / 39916800;
    s = s * -r2 + 1.0 / 362880;
    s = s * -r2 + 1.0 / 5040;
    s = s * -r2 + 1.0 / 120;
    s = s * -r2 + 1.0 / 6;
    const double sine = r - r * r2 * s;
    double c = 1.0 / 20922789888000;  // 1/16!
    c = c * -r2 + 1.0 / 87178291200;  // 1/14!
    c = c * -r2 + 1.0 / 479001600;
    c = c * -r2 + 1.0 / 3628800;
    c = c * -r2 + 1.0 / 40320;
    c = c * -r2 + 1.0 / 720;
    c = c * -r2 + 1.0 / 24;
    c = c * -r2 + 0.5;
    const double cosine = 1 - r2 * c;
    switch (static_cast<long long>(n) & 3) {
        case 0: return {sine, cosine};
        case 1: return {cosine, -sine};
        case 2: return {-sine, -cosine};
        default: return {-cosine, sine};
    }
}

}  // namespace nv::precise
