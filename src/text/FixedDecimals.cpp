// A number with a fixed count of decimals.
#include "text/FixedDecimals.h"

#include <algorithm>
#include <cstdio>

namespace nv {

std::string fixedDecimals(double v, int decimals) {
    // Room for the 309 digits of the largest double, its sign, point and
    // decimals: no value is cut.
    char buffer[340];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 17), v);
    return std::string(buffer, static_cast<std::size_t>(std::max(n, 0)));
}

}  // namespace nv
