// The local mean solar time from Universal Time, across midnight both ways,
// and angles as whole degrees and minutes.
#include <gtest/gtest.h>

#include <string>

#include "ephemeris/SolarTime.h"

namespace nv::test {
namespace {

std::string text(const CivilMoment& m) {
    char out[48];
    std::snprintf(out, sizeof out, "%lld-%02d-%02d %02d:%02d", static_cast<long long>(m.year),
                  m.month, m.day, m.hour, m.minute);
    return out;
}

TEST(SolarTime, UniversalTimePlusLongitudeOverFifteen) {
    struct Case {
        CivilMoment universal;
        double eastLongitude;
        std::string solar;
    };
    const Case cases[] = {
        // Madrid, 3 41' W: 14 m 44 s behind Greenwich, rounded to 15 m.
        {{1988, 3, 5, 21, 45, 0}, -(3 + 41 / 60.0), "1988-03-05 21:30"},
        // Sydney, 151 12' E: 10 h 4 m 48 s ahead, into the next day.
        {{1988, 3, 5, 20, 0, 0}, 151 + 12 / 60.0, "1988-03-06 06:05"},
        // West across midnight back into the day before.
        {{2024, 3, 1, 2, 0, 0}, -75, "2024-02-29 21:00"},
        // East across midnight into 29 February of a leap year, and out of it.
        {{2024, 2, 28, 23, 30, 0}, 15, "2024-02-29 00:30"},
        {{2024, 2, 29, 23, 30, 0}, 15, "2024-03-01 00:30"},
        {{2023, 2, 28, 23, 30, 0}, 15, "2023-03-01 00:30"},  // no 29th in 2023
        {{1900, 2, 28, 23, 30, 0}, 15, "1900-03-01 00:30"},  // nor in 1900
        {{2000, 2, 28, 23, 30, 0}, 15, "2000-02-29 00:30"},  // but in 2000
        // The year's end both ways.
        {{1999, 12, 31, 22, 0, 0}, 180, "2000-01-01 10:00"},
        {{2000, 1, 1, 3, 0, 0}, -180, "1999-12-31 15:00"},
        {{2000, 1, 1, 0, 0, 0}, -0.25, "1999-12-31 23:59"},
        // Both ends of the dateline at the same moment: a day apart.
        {{2026, 6, 15, 12, 0, 0}, 180, "2026-06-16 00:00"},
        {{2026, 6, 15, 12, 0, 0}, -180, "2026-06-15 00:00"},
        // Greenwich, with seconds: rounded to the nearest minute, half up.
        {{2026, 6, 15, 12, 0, 29}, 0, "2026-06-15 12:00"},
        {{2026, 6, 15, 12, 0, 30}, 0, "2026-06-15 12:01"},
        {{2026, 6, 15, 23, 59, 30}, 0, "2026-06-16 00:00"},
        // 2 10' E is 8 m 40 s.
        {{2026, 6, 15, 12, 0, 0}, 2 + 10 / 60.0, "2026-06-15 12:09"},
        // Years before the era, as the entry takes them.
        {{-500, 1, 1, 0, 10, 0}, -15, "-501-12-31 23:10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(localSolarTime(c.universal, c.eastLongitude)), c.solar)
            << text(c.universal) << " at " << c.eastLongitude;
    }
}

TEST(SolarTime, DaysCountBothWays) {
    EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(daysFromCivil(2000, 3, 1), 11017);
    EXPECT_EQ(daysFromCivil(1969, 12, 31), -1);
    for (std::int64_t days = -800000; days <= 800000; days += 997) {
        std::int64_t y = 0;
        int m = 0, d = 0;
        civilFromDays(days, y, m, d);
        ASSERT_EQ(daysFromCivil(y, m, d), days);
    }
}

TEST(SolarTime, AnglesInWholeMinutesOfArc) {
    struct Case {
        double degrees;
        bool negative;
        int d, m;
    };
    const Case cases[] = {
        {40.4165, false, 40, 25},   // Madrid: 24.99'
        {-3.7026, true, 3, 42},     // 42.156'
        {-33.4569, true, 33, 27},
        {-0.5, true, 0, 30},
        {0.0083, false, 0, 0},      // half a minute less a little
        {-0.0083, false, 0, 0},     // rounds to 0: no sign
        {0.00834, false, 0, 1},     // half a minute and a little
        {179.9999, false, 180, 0},  // up into the next degree
        {-180, true, 180, 0},
        {89.9916, false, 89, 59},
    };
    for (const Case& c : cases) {
        const DegreesMinutes dm = toDegreesMinutes(c.degrees);
        EXPECT_EQ(dm.negative, c.negative) << c.degrees;
        EXPECT_EQ(dm.degrees, c.d) << c.degrees;
        EXPECT_EQ(dm.minutes, c.m) << c.degrees;
    }
}

}  // namespace
}  // namespace nv::test
