// The tonight list's parts: UT Julian days written as ISO 8601.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/Tonight.h"

namespace nv::test {
namespace {

TEST(TonightCsv, julianDaysAsIsoDates) {
    struct Case {
        double jd;
        const char* iso;
    };
    const Case cases[] = {
        {2451545.0, "2000-01-01T12:00:00Z"},
        {2440587.5, "1970-01-01T00:00:00Z"},
        {2436116.31, "1957-10-04T19:26:24Z"},            // Meeus Example 7.a
        {2447226.5 - 0.3 / 86400, "1988-03-06T00:00:00Z"}, // 0.3 s before midnight rounds up
        {2447226.5 + 59.6 / 86400, "1988-03-06T00:01:00Z"},
        {2451604.5, "2000-03-01T00:00:00Z"},             // after a leap day
        {2378496.5, "1800-01-01T00:00:00Z"},
        {1721059.5, "0000-01-01T00:00:00Z"},
        {1721059.5 - 365, "-0001-01-01T00:00:00Z"},  // the year -1 has 365 days
        {5373484.5, "+10000-01-01T00:00:00Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(isoUtc(c.jd), c.iso) << c.jd;
    EXPECT_EQ(isoUtc(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(isoUtc(1e300), "");
}

}  // namespace
}  // namespace nv::test
