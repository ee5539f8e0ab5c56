// Screen coordinates to whole pixels, shared by the drawing primitives and
// the draw-string reader.
#pragma once

#include <algorithm>
#include <cmath>

#include "base/Numeric.h"

namespace nv {

// Beyond this a coordinate is treated as far off the screen.
inline constexpr double kFarAway = 1.0e6;

// The nearest whole pixel, an exact half to the even one, as the program
// rounds. Coordinates beyond kFarAway are held there, and one that is not
// finite is far away.
inline int toPixel(double v) {
    if (!std::isfinite(v)) {
        return static_cast<int>(kFarAway);
    }
    return static_cast<int>(roundHalfEven(std::clamp(v, -kFarAway, kFarAway)));
}

}  // namespace nv
