// Numbers with fixed decimals or significant digits.
#include "text/PrintfNumbers.h"

#include <algorithm>
#include <cstdio>

namespace nv {

namespace {

// Room for the 309 digits of the largest double, its sign, point and 17
// decimals: no value is cut.
constexpr int kLongest = 340;

std::string written(const char* buffer, int n) {
    return std::string(buffer, static_cast<std::size_t>(std::clamp(n, 0, kLongest - 1)));
}

}  // namespace

std::string fixedDecimals(double v, int decimals) {
    char buffer[kLongest];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 17), v);
    return written(buffer, n);
}

std::string significantDigits(double v, int digits) {
    char buffer[kLongest];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*g", std::clamp(digits, 1, 17), v);
    return written(buffer, n);
}

}  // namespace nv
