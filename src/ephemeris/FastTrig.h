// Polynomial cosine and zenith angle for the chart projection's fast path,
// with bounds on their errors. Each routine works on one double or on a Pair
// or a Quad of doubles (GCC/Clang vectors: two lanes per SSE2 instruction,
// four per AVX2 one, plain scalar code where there is no vector unit). No
// library calls, no tables, no branches, so a batch runs lane by lane in
// vector registers.
#pragma once

#include <cmath>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The Quad forms take and give 32-byte vectors; the compilers warn that
// passing them between functions built with and without AVX differs, which
// never happens here: every routine is inlined into its caller. GCC's note
// that the convention changed in 4.6 ignores the pragma; a file including this
// header is compiled with -Wno-psabi for it (the build says which).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace nv::fasttrig {

// Two lanes (16 bytes) and four (32 bytes). A Quad is only computed inside
// functions built for AVX2 (Projection.cpp picks them at run time), where the
// routines below, all inlined, run lane by lane in 256-bit registers.
using Pair = double __attribute__((vector_size(16)));
using PairMask = long long __attribute__((vector_size(16)));  // per lane all ones or 0
using Quad = double __attribute__((vector_size(32)));
using QuadMask = long long __attribute__((vector_size(32)));

#define NV_FAST_INLINE [[gnu::always_inline]] inline

// Fours are built where the compiler can target AVX2 for one function and
// the processor can be asked for it (quadBatchAvailable in Ephemeris.h).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#define NV_QUAD_BATCH 1
#else
#define NV_QUAD_BATCH 0
#endif

// The constant c in every lane.
template <class T>
NV_FAST_INLINE constexpr T broadcast(double c) {
    if constexpr (std::is_same_v<T, double>) {
        return c;
    } else {
        return T{} + c;
    }
}

NV_FAST_INLINE double squareRoot(double v) { return std::sqrt(v); }
NV_FAST_INLINE Pair squareRoot(Pair v) {
#if defined(__SSE2__)
    return _mm_sqrt_pd(v);
#else
    return Pair{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}
NV_FAST_INLINE Quad squareRoot(Quad v) {
    // Two halves by the Pair form: the square root of a lane is exact in
    // every form, so the lanes agree with the scalar routine.
    const Pair low = squareRoot(Pair{v[0], v[1]});
    const Pair high = squareRoot(Pair{v[2], v[3]});
    return Quad{low[0], low[1], high[0], high[1]};
}

// The larger and the smaller of two numbers, as the SSE2 instructions give
// them (the second when either is NaN).
NV_FAST_INLINE double larger(double a, double b) { return a > b ? a : b; }
NV_FAST_INLINE double smaller(double a, double b) { return a < b ? a : b; }
NV_FAST_INLINE Pair larger(Pair a, Pair b) {
#if defined(__SSE2__)
    return _mm_max_pd(a, b);
#else
    return a > b ? a : b;
#endif
}
NV_FAST_INLINE Pair smaller(Pair a, Pair b) {
#if defined(__SSE2__)
    return _mm_min_pd(a, b);
#else
    return a < b ? a : b;
#endif
}
NV_FAST_INLINE Quad larger(Quad a, Quad b) { return a > b ? a : b; }
NV_FAST_INLINE Quad smaller(Quad a, Quad b) { return a < b ? a : b; }

NV_FAST_INLINE double magnitude(double v) { return std::fabs(v); }
template <class T>
NV_FAST_INLINE T magnitude(T v) {
    using Mask = decltype(v < v);
    const Mask noSign = Mask{} + 0x7fffffffffffffffLL;
    return reinterpret_cast<T>(reinterpret_cast<Mask>(v) & noSign);
}

// The largest distance, over the whole domain, between cosine(h) below and
// the true cosine; the tests measure the error on a dense grid and random
// arguments and require it to stay below half of this.
inline constexpr double kCosineError = 1e-15;
// The domain of cosine(h), radians: a turn and a little on either side.
inline constexpr double kCosineLow = -0.01;
inline constexpr double kCosineHigh = 6.2932;

// cos h. In: h in kCosineLow..kCosineHigh (radians). Out: cos h in -1..1,
// within kCosineError. cos h = sin w with w = |h - PI| - PI/2 (true pi, each
// in two parts, so that w keeps its digits where it is small), |w| <= PI/2 +
// 0.02; sin w = w + w v P(v), v = w^2, P of degree 7 by Chebyshev
// interpolation of (sin(sqrt v)/sqrt v - 1)/v on 0..(PI/2 + 0.02)^2.
// Reference: Cody and Waite, Software Manual for the Elementary Functions
// (reduction by a constant in two parts).
template <class T>
NV_FAST_INLINE T cosine(T h) {
    constexpr double kPiHi = 3.141592653589793;
    constexpr double kPiLo = 1.2246467991473532e-16;
    constexpr double kHalfPiHi = 1.5707963267948966;
    constexpr double kHalfPiLo = 6.123233995736766e-17;
    const T w = (magnitude((h - kPiHi) - kPiLo) - kHalfPiHi) - kHalfPiLo;
    const T v = w * w;
    T p = broadcast<T>(2.7304708055711765e-15);
    p = p * v + -7.6439176996612004e-13;
    p = p * v + 1.6058976865065924e-10;
    p = p * v + -2.5052107639160397e-08;
    p = p * v + 2.7557319219721031e-06;
    p = p * v + -0.00019841269841259718;
    p = p * v + 0.0083333333333333315;
    p = p * v + -0.16666666666666666;
    return w + w * (v * p);
}

// The largest distance between zenithAngle(s, c) and the true angle of the
// vector (s, c); measured by the tests as kCosineError is.
inline constexpr double kZenithError = 1e-15;

// The angle of the vector (s, c) from its first axis: the zenith distance
// from the sine and cosine of the altitude. In: s > 0, c >= 0 with
// s^2 + c^2 = 1 to within 1e-15. Out: the angle in 0..PI/2 (radians),
// within kZenithError. Of the two, x is the larger and y the smaller; the
// half angle of (x, y), at most PI/8, has the tangent t = y / (1 + x), and
// atan t = t + t v Q(v), v = t^2, Q of degree 9 by Chebyshev interpolation
// of (atan(sqrt v)/sqrt v - 1)/v on 0..0.41422^2. Reference: the half-angle
// tangent, tan(a/2) = sin a / (1 + cos a).
template <class T>
NV_FAST_INLINE T zenithAngle(T s, T c) {
    constexpr double kHalfPi = 1.5707963267948966;
    const T x = larger(s, c);
    const T y = smaller(s, c);
    const T t = y / (x + 1.0);
    const T v = t * t;
    T q = broadcast<T>(0.022748418912933686);
    q = q * v + -0.044831595837959488;
    q = q * v + 0.057362704219869678;
    q = q * v + -0.066496016462208971;
    q = q * v + 0.076910537397183829;
    q = q * v + -0.090908524541514907;
    q = q * v + 0.11111109632014847;
    q = q * v + -0.14285714265984806;
    q = q * v + 0.1999999999989707;
    q = q * v + -0.33333333333333243;
    const T a = 2.0 * (t + t * (v * q));
    return s < c ? kHalfPi - a : a;
}

}  // namespace nv::fasttrig

#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
