// Numbers with a fixed count of decimals or of significant digits, as the
// tables, drawings and logs write them: rounded as printf rounds, never cut
// short.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

#include "text/PrintfNumbers.h"

namespace nv {
namespace {

// A value, the decimals or digits asked for, and what is written.
struct Case {
    double v;
    int precision;
    std::string_view text;
};

TEST(FixedDecimals, WritesAsPrintfWithThatManyDecimals) {
    for (const Case& c : {
             Case{0, 2, "0.00"},
             Case{1.4567, 2, "1.46"},
             Case{-1.4567, 3, "-1.457"},
             Case{-0.0001, 3, "-0.000"},  // the sign of a value rounded to zero stays
             Case{0.125, 2, "0.12"},  // 0.125 is exact: ties go to even
             Case{2.5, 0, "2"},
             Case{23.9999, 4, "23.9999"},
             Case{359.99951, 3, "360.000"},
             Case{1e20, 2, "100000000000000000000.00"},
             Case{std::numeric_limits<double>::infinity(), 2, "inf"},
             Case{-std::numeric_limits<double>::infinity(), 3, "-inf"},
         }) {
        EXPECT_EQ(fixedDecimals(c.v, c.precision), c.text) << c.v << " with " << c.precision;
    }
}

// The largest double has 309 digits before the point; all of them are written.
TEST(FixedDecimals, WritesTheLargestValuesWhole) {
    const std::string most = fixedDecimals(-std::numeric_limits<double>::max(), 17);
    EXPECT_EQ(most.size(), 1 + 309 + 1 + 17u);
    EXPECT_EQ(most.substr(0, 6), "-17976");
    EXPECT_EQ(most.substr(most.size() - 18), "." + std::string(17, '0'));
}

TEST(SignificantDigits, WritesAsPrintfWithThatManyDigits) {
    for (const Case& c : {
             Case{0, 9, "0"},
             Case{-0.0, 9, "-0"},
             Case{0.5, 9, "0.5"},
             Case{1000, 10, "1000"},
             Case{18.2, 10, "18.2"},
             Case{1.0 / 3, 9, "0.333333333"},
             Case{5.123456789012, 9, "5.12345679"},
             Case{-1.5707963267948966, 9, "-1.57079633"},
             Case{123456789012.0, 9, "1.23456789e+11"},
             Case{1e-5, 9, "1e-05"},
             Case{0.1, 17, "0.10000000000000001"},
             Case{-std::numeric_limits<double>::max(), 17, "-1.7976931348623157e+308"},
             Case{std::numeric_limits<double>::quiet_NaN(), 9, "nan"},
         }) {
        EXPECT_EQ(significantDigits(c.v, c.precision), c.text) << c.v << " to " << c.precision;
    }
}

}  // namespace
}  // namespace nv
