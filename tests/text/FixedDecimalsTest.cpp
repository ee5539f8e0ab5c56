// Numbers with a fixed count of decimals, as the tables and drawings write
// them: rounded as printf rounds, never cut short.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

#include "text/FixedDecimals.h"

namespace nv {
namespace {

TEST(FixedDecimals, WritesAsPrintfWithThatManyDecimals) {
    struct Case {
        double v;
        int decimals;
        std::string_view text;
    };
    for (const Case& c : {
             Case{0, 2, "0.00"},
             Case{1.4567, 2, "1.46"},
             Case{-1.4567, 3, "-1.457"},
             Case{-0.0001, 3, "-0.000"},  // the sign of a value rounded to zero stays
             Case{0.125, 2, "0.12"},       // 0.125 is exact: ties go to even
             Case{2.5, 0, "2"},
             Case{23.9999, 4, "23.9999"},
             Case{359.99951, 3, "360.000"},
             Case{1e20, 2, "100000000000000000000.00"},
             Case{std::numeric_limits<double>::infinity(), 2, "inf"},
             Case{-std::numeric_limits<double>::infinity(), 3, "-inf"},
         }) {
        EXPECT_EQ(fixedDecimals(c.v, c.decimals), c.text) << c.v << " with " << c.decimals;
    }
}

// The largest double has 309 digits before the point; all of them are written.
TEST(FixedDecimals, WritesTheLargestValuesWhole) {
    const std::string most = fixedDecimals(-std::numeric_limits<double>::max(), 17);
    EXPECT_EQ(most.size(), 1 + 309 + 1 + 17u);
    EXPECT_EQ(most.substr(0, 6), "-17976");
    EXPECT_EQ(most.substr(most.size() - 18), "." + std::string(17, '0'));
}

}  // namespace
}  // namespace nv
