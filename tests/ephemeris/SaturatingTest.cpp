// Real-to-integer conversion: to the nearest with ties to even inside the int
// range, the nearest end of the range beyond it, 0 for NaN.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "base/Numeric.h"

namespace nv {
namespace {

TEST(Cint, RoundsToEvenAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        int want;
    };
    for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{-0.4, 0},
                          Case{2147483646.6, INT_MAX}, Case{2147483648.0, INT_MAX},
                          Case{-2147483648.0, INT_MIN}, Case{-2147483649.0, INT_MIN},
                          Case{1e300, INT_MAX}, Case{-1e300, INT_MIN}, Case{inf, INT_MAX},
                          Case{-inf, INT_MIN}, Case{std::nan(""), 0}}) {
        EXPECT_EQ(cint(c.v), c.want) << c.v;
    }
}

}  // namespace
}  // namespace nv
