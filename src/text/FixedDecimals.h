// Numbers as the exported tables and drawings write them: a fixed count of
// decimals, the same on every machine.
#pragma once

#include <string>

namespace nv {

// v rounded to this many decimals (0 to 17), as printf's "%.*f" writes it:
// fixedDecimals(1.4567, 2) is "1.46", fixedDecimals(-0.0001, 3) is "-0.000".
std::string fixedDecimals(double v, int decimals);

}  // namespace nv
