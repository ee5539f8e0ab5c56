#include <gtest/gtest.h>

#include "support/Months.h"
#include "support/ReferenceSky.h"

#include <cmath>
#include <string_view>

#include "base/Numeric.h"
#include "ephemeris/Ephemeris.h"
#include "ephemeris/TimeBase.h"

namespace nv {
namespace {

using test::julianDate;
using test::monthsFor;

Observation at(double day, double month, double year, double hour = 0, double minute = 0,
               double longitude = 0) {
    Observation o;
    o.day = day;
    o.month = month;
    o.year = year;
    o.hour = hour;
    o.minute = minute;
    o.longitude = longitude;
    return o;
}

TEST(EphemerisTime, EquinoxDaysCountFromTwentyFirstOfMarch) {
    struct Case {
        double day, month, longitude, expected;
    };
    const Case cases[] = {
        {21, 3, 0, 365}, {21, 3, -90, 364.75}, {21, 3, 90, 365.25},
        {20, 3, 0, 364}, {1, 1, 0, 286},       {31, 3, 0, 375},
        {1, 4, 0, 11},   {31, 12, 0, 285},     {15, 8, 3.6, 147.01},
    };
    const MonthTable months = monthsFor(1990);
    for (const Case& c : cases) {
        const Observation o = at(c.day, c.month, 1990, 0, 0, c.longitude);
        EXPECT_NEAR(computeEquinoxDays(o, months), c.expected, 1e-12)
            << c.day << "/" << c.month << " lon " << c.longitude;
    }
}

TEST(EphemerisTime, SolarTimeIsHourPlusMinutes) {
    EXPECT_DOUBLE_EQ(mergeSolarTime(at(1, 1, 1990, 21, 30)), 21.5);
    EXPECT_DOUBLE_EQ(mergeSolarTime(at(1, 1, 1990, 23, 59.9)), 23 + 59.9 / 60);
    EXPECT_DOUBLE_EQ(mergeSolarTime(at(1, 1, 1990, 0, 0)), 0.0);
}

TEST(EphemerisTime, OfficialTimeInSpain) {
    struct Case {
        double hour, minute, longitude, month;
        int expectedHour, expectedMinute;
        std::string_view season;
    };
    const Case cases[] = {
        {0, 10, -30, 1, 23, 10, "INVIERNO"},  // t = -0.8333
        {12, 0, 0, 4, 14, 0, "VERANO"},       // April adds two hours
        {12, 0, 0, 9, 14, 0, "VERANO"},
        {12, 0, 0, 3, 13, 0, "INVIERNO"},  // March and October one hour
        {12, 0, 0, 10, 13, 0, "INVIERNO"},
        {12, 0, -45, 1, 10, 0, "INVIERNO"},              // east longitude subtracts
        {12, 0, 15, 1, 14, 0, "INVIERNO"},               // west longitude adds
        {21, 30, 3 + 41.0 / 60, 3, 22, 45, "INVIERNO"},  // 22 h 44.73 m
        {23, 30, 0, 7, 1, 30, "VERANO"},                 // t = 25.5 wraps
        {10, 59.4, 0, 1, 11, 59, "INVIERNO"},            // 59.4 minutes round down
        // A minute that rounds to 60 is carried into the hour.
        {10, 59.9, 0, 1, 12, 0, "INVIERNO"},
        {22, 59.8, 0, 1, 0, 0, "INVIERNO"},   // 23 h 60 m becomes 0 h 0 m
        {0, 0, -15.01, 1, 0, 0, "INVIERNO"},  // t just below 0: 23 h 59.96 m
    };
    for (const Case& c : cases) {
        const double solar = c.hour + c.minute / 60;
        const OfficialTime t = computeOfficialTime(solar, c.longitude, c.month);
        EXPECT_EQ(t.officialHour, c.expectedHour) << c.hour << ":" << c.minute << " m" << c.month;
        EXPECT_EQ(t.officialMinute, c.expectedMinute)
            << c.hour << ":" << c.minute << " m" << c.month;
        EXPECT_EQ(t.seasonWord, c.season) << c.month;
    }
}

TEST(EphemerisTime, LatitudeInRadiansLimitedNearThePoles) {
    struct Case {
        double degrees, minutes, expected;
    };
    const Case cases[] = {
        {90, 0, 1.57},
        {-90, 0, -1.57},
        {89, 59, 1.57},  // 1.5705 rad is past the limit too
        {89, 54, 89.9 * 0.017453292},
        {40, 25, (40 + 25.0 / 60) * 0.017453292},
        {-33, -27, -(33 + 27.0 / 60) * 0.017453292},
        {0, -30, -0.5 * 0.017453292},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        Observation o;
        o.latitudeDegrees = c.degrees;
        o.latitudeMinutes = c.minutes;
        EXPECT_NEAR(computeLatitudeRad(o), c.expected, 1e-15) << c.degrees << " " << c.minutes;
    }
}

TEST(EphemerisTime, CenturiesWorkedExamples) {
    // 1 October 1988, 0 h, longitude 0: 32415.5 days (JD 2447435.5 - 2415020).
    EXPECT_DOUBLE_EQ(computeCenturies(at(1, 10, 1988), 0, monthsFor(1988)), 32415.5 / 36525);
    // 1 January 1990, 12 h: T = 0.900014.
    EXPECT_NEAR(computeCenturies(at(1, 1, 1990), 12, monthsFor(1990)), 0.900014, 1e-6);
}

TEST(EphemerisTime, CenturiesAddTheMonthsBefore) {
    // January adds nothing: 1 January is the first day of the year's count.
    const double jan1988 = computeCenturies(at(1, 1, 1988), 0, monthsFor(1988)) * 36525;
    EXPECT_NEAR(jan1988, julianDate(1988, 1, 1) - 2415020, 1e-9);
    // March of a leap year adds 31 + 29; of a common year 31 + 28.
    const double mar1988 = computeCenturies(at(1, 3, 1988), 0, monthsFor(1988)) * 36525;
    EXPECT_NEAR(mar1988 - jan1988, 31 + 29, 1e-9);
    const double jan1989 = computeCenturies(at(1, 1, 1989), 0, monthsFor(1989)) * 36525;
    const double mar1989 = computeCenturies(at(1, 3, 1989), 0, monthsFor(1989)) * 36525;
    EXPECT_NEAR(mar1989 - jan1989, 31 + 28, 1e-9);
    // December adds the eleven months before it.
    const double dec1989 = computeCenturies(at(1, 12, 1989), 0, monthsFor(1989)) * 36525;
    EXPECT_NEAR(dec1989 - jan1989, 334, 1e-9);
}

TEST(EphemerisTime, CenturiesAgreeWithAnIndependentDayCount) {
    struct Case {
        int day, month, year;
        double hour, longitude;
    };
    // Century years test the Gregorian rule: 1900 and 2100 common, 1600 and 2000 leap.
    const Case cases[] = {
        {1, 1, 1900, 12, 0},     {1, 3, 1900, 0, 0},         {28, 2, 1900, 6, -15},
        {15, 7, 1950, 18, 0},    {5, 3, 1988, 21.5, 3.6833}, {1, 1, 2000, 12, 0},
        {29, 2, 2000, 0, 0},     {1, 3, 2000, 0, 0},         {21, 6, 2024, 6.5, -90},
        {31, 12, 2049, 23, 120}, {1, 3, 2100, 0, 0},         {1, 3, 1600, 0, 0},
        {10, 11, 1750, 3, 0},
    };
    for (const Case& c : cases) {
        const Observation o = at(c.day, c.month, c.year, 0, 0, c.longitude);
        const double days = computeCenturies(o, c.hour, monthsFor(c.year)) * 36525;
        const double universalHours = c.hour + c.longitude / 15;
        const double expected =
            julianDate(c.year, c.month, c.day) + universalHours / 24 - 2415020.0;
        EXPECT_NEAR(days, expected, 1e-7) << c.day << "/" << c.month << "/" << c.year;
    }
}

// Angle difference reduced to -PI..PI in units of one turn of 2 PI.
double turnsApart(double a, double b) {
    const double d = (a - b) / (2 * PI);
    return d - std::round(d);
}

TEST(EphemerisTime, SiderealAngleFromMeanSunAndSolarTime) {
    // 21 March at local noon: the mean Sun, at right ascension 0, is on the meridian.
    EXPECT_NEAR(computeSiderealAngle(365, 12), 2 * PI, 1e-12);
    // Six hours later the angle is a quarter turn further.
    EXPECT_NEAR(computeSiderealAngle(365, 18), 2 * PI + PI / 2, 1e-12);
    // It is not reduced to one turn.
    EXPECT_NEAR(computeSiderealAngle(375, 23), PI * 375 / 182.5 + PI * 11 / 12, 1e-12);
    // Each calendar day moves the mean Sun 1/365 of a turn, with no jump where
    // the offsets wrap (31 March to 1 April, 31 December to 1 January).
    const MonthTable months = monthsFor(1990);
    struct Step {
        double day, month, nextDay, nextMonth;
    };
    const Step steps[] = {{31, 3, 1, 4}, {31, 12, 1, 1}, {10, 6, 11, 6}, {28, 2, 1, 3}};
    for (const Step& s : steps) {
        const double a =
            computeSiderealAngle(computeEquinoxDays(at(s.day, s.month, 1990), months), 0);
        const double b =
            computeSiderealAngle(computeEquinoxDays(at(s.nextDay, s.nextMonth, 1990), months), 0);
        EXPECT_NEAR(turnsApart(b, a), 1.0 / 365, 1e-12) << s.day << "/" << s.month;
    }
}

TEST(EphemerisTime, AdvanceHoursMovesSolarTimeAndCenturiesOnly) {
    TimeBase t;
    t.solarHours = 23;
    t.equinoxDays = 11.25;
    t.centuries = 0.9;
    t.siderealAngle = 1.5;
    t.latitudeRad = 0.7;
    advanceHours(t, 2);
    EXPECT_DOUBLE_EQ(t.solarHours, 25);  // not reduced past 24
    EXPECT_DOUBLE_EQ(t.centuries, 0.9 + 2 * 1.1407711e-06);
    EXPECT_EQ(t.equinoxDays, 11.25);
    EXPECT_EQ(t.siderealAngle, 1.5);
    EXPECT_EQ(t.latitudeRad, 0.7);
    advanceHours(t, -26);
    EXPECT_DOUBLE_EQ(t.solarHours, -1);
    EXPECT_NEAR(t.centuries, 0.9 - 24 * 1.1407711e-06, 1e-15);
    // A whole day of steps is one day of centuries.
    TimeBase day;
    for (int i = 0; i < 24; ++i) advanceHours(day, 1);
    EXPECT_NEAR(day.centuries * 36525, 1.0, 1e-6);
}

}  // namespace
}  // namespace nv
