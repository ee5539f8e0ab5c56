// Screen coordinates to whole pixels, shared by the drawing primitives and
// the draw-string reader.
#pragma once

#include <cmath>

#include "base/Numeric.h"

namespace nv {

// Beyond this a coordinate is treated as far off the screen.
inline constexpr double kFarAway = 1.0e6;

// The nearest whole pixel, an exact half to the even one, as the program
// rounds. Coordinates beyond kFarAway are held there, and one that is not
// finite is far away. On the screen's side of kFarAway, adding and taking
// away 1.5 x 2^52 leaves the nearest integer, ties to even (the sum lies
// where doubles are whole numbers, and the constant is even): one test and
// two additions for every point drawn.
NV_ALWAYS_INLINE int toPixel(double v) {
    constexpr double kRoundingBias = 6755399441055744.0;
    if (std::fabs(v) < kFarAway) return static_cast<int>((v + kRoundingBias) - kRoundingBias);
    if (!std::isfinite(v) || v > 0) return static_cast<int>(kFarAway);
    return -static_cast<int>(kFarAway);
}

}  // namespace nv
