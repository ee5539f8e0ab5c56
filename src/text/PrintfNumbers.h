// Numbers as printf writes them in the C locale, the same on every machine:
// the exported tables and drawings, the replay's object lists and its log.
#pragma once

#include <string>

namespace nv {

// v rounded to this many decimals (0 to 17), as "%.*f" writes it:
// fixedDecimals(1.4567, 2) is "1.46", fixedDecimals(-0.0001, 3) is "-0.000".
std::string fixedDecimals(double v, int decimals);

// v to at most this many significant digits (1 to 17), as "%.*g" writes it:
// trailing zeros dropped, an exponent past them (significantDigits(0.5, 9)
// is "0.5", significantDigits(1e20, 9) is "1e+20").
std::string significantDigits(double v, int digits);

}  // namespace nv
