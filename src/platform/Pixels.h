// Screen coordinates to whole pixels, shared by the drawing primitives and
// the draw-string reader.
#pragma once

#include <algorithm>
#include <cmath>

namespace nv {

// Beyond this a coordinate is treated as far off the screen.
inline constexpr double kFarAway = 1.0e6;

// The nearest whole pixel, an exact half to the even one, as nearbyint does
// in the default rounding mode: adding and taking away 2^52 leaves no
// fraction bits, and the addition rounds to nearest even. Coordinates beyond
// kFarAway are held there, and one that is not finite is far away.
inline int toPixel(double v) {
    if (!std::isfinite(v)) {
        return static_cast<int>(kFarAway);
    }
    const double c = std::clamp(v, -kFarAway, kFarAway);
    constexpr double kTwo52 = 4503599627370496.0;
    const double r = (std::fabs(c) + kTwo52) - kTwo52;
    return static_cast<int>(c < 0 ? -r : r);
}

}  // namespace nv
