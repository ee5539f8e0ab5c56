// The bodies and the sidereal angle against the independent, more precise
// methods of the reference sky (tests/support/ReferenceSky.h).
#include <gtest/gtest.h>

#include "support/Months.h"
#include "support/ReferenceSky.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "base/Numeric.h"
#include "ephemeris/Bodies.h"
#include "ephemeris/Ephemeris.h"
#include "ephemeris/TimeBase.h"

namespace nv::test {
namespace {

struct Moment {
    int day, month, year;
    double hour, minute, longitude;  // local mean solar time, degrees west positive
};

struct Worst {
    double degrees = 0;
    Moment when{};
};

void runMoment(const Moment& w, std::array<Worst, 8>& worst, bool report) {
    Observation obs;
    obs.day = w.day;
    obs.month = w.month;
    obs.year = w.year;
    obs.hour = w.hour;
    obs.minute = w.minute;
    obs.longitude = w.longitude;
    const MonthTable months = monthsFor(w.year);
    const double solar = mergeSolarTime(obs);
    const double t = computeCenturies(obs, solar, months);
    SunState sunState;
    const Equatorial sun = computeSun(t, sunState);
    const Equatorial moon = computeMoon(t, sunState);
    const auto planets = computePlanets(t, sunState);
    const double jd = julianDate(w.year, w.month, w.day) + (solar + w.longitude / 15) / 24;
    const RaDec refs[7] = {referenceSun(jd),
                           referenceMoon(jd),
                           referencePlanet(kMercury, jd),
                           referencePlanet(kVenus, jd),
                           referencePlanet(kMars, jd),
                           referencePlanet(kJupiter, jd),
                           referencePlanet(kSaturn, jd)};
    const Equatorial ours[7] = {sun,        moon,       planets[0], planets[1],
                                planets[2], planets[3], planets[4]};
    for (int b = 0; b < 7; ++b) {
        const double sep = separation({ours[b].rightAscension, ours[b].declination}, refs[b]);
        Worst& slot = worst[static_cast<std::size_t>(b)];
        if (sep > slot.degrees) slot = {sep, w};
    }
    // The local sidereal angle against the mean sidereal time.
    const double sidereal = computeSiderealAngle(computeEquinoxDays(obs, months), solar);
    const double diff =
        std::fabs(std::remainder(sidereal - referenceSidereal(jd, w.longitude), 2 * std::numbers::pi)) / kDeg;
    if (diff > worst[7].degrees) worst[7] = {diff, w};
    if (report) {
        std::printf("%04d-%02d-%02d %05.2f lon %6.2f:", w.year, w.month, w.day, solar, w.longitude);
        for (int b = 0; b < 7; ++b) {
            std::printf(" %.3f",
                        separation({ours[b].rightAscension, ours[b].declination}, refs[b]));
        }
        std::printf("  sid %.3f\n", diff);
    }
}

const char* const kBodyNames[8] = {"SOL",   "LUNA",    "MERCURIO", "VENUS",
                                   "MARTE", "JUPITER", "SATURNO",  "sidereal"};

// Limits in degrees, a small margin above the largest differences seen from 1950 to
// 2050 (Sun 0.009, Moon 0.07, Mercury 0.007, Venus 0.008, Mars 0.07, Jupiter
// 0.08, Saturn 0.25, most of Saturn's from the reference's own J2000 fit). The
// sidereal angle takes the mean Sun at right ascension 0 on 21 March of every
// year and 29 February the same as 1 March; the true mean Sun is then some
// 7 minutes of time (1.8 deg) away, and the leap-year cycle adds up to about a
// degree, so it stays within 2.4 deg of the mean sidereal time.
constexpr double kLimit[8] = {0.015, 0.09, 0.015, 0.015, 0.1, 0.1, 0.3, 2.5};

void checkWorst(const std::array<Worst, 8>& worst) {
    for (int b = 0; b < 8; ++b) {
        const Worst& w = worst[static_cast<std::size_t>(b)];
        std::printf("largest difference %-9s %.4f deg on %04d-%02d-%02d\n", kBodyNames[b],
                    w.degrees, w.when.year, w.when.month, w.when.day);
        EXPECT_LT(w.degrees, kLimit[b]) << kBodyNames[b];
    }
}

TEST(EphemerisSky, ChosenDates) {
    const Moment moments[] = {
        {1, 1, 2000, 12, 0, 0}, {5, 3, 1988, 21, 30, 3 + 41.0 / 60},
        {21, 6, 2024, 0, 0, 0}, {1, 1, 1990, 12, 0, 0},
        {10, 9, 1975, 6, 0, 0}, {25, 12, 2010, 18, 0, -15},
        {5, 2, 1962, 3, 15, 0}, {15, 8, 2035, 3, 0, 60},
    };
    std::array<Worst, 8> worst{};
    std::printf("separation in degrees: Sun Moon Mercury Venus Mars Jupiter Saturn\n");
    for (const Moment& m : moments) runMoment(m, worst, true);
    checkWorst(worst);
}

TEST(EphemerisSky, EveryNineDaysFrom1950To2050) {
    std::array<Worst, 8> worst{};
    const double start = julianDate(1950, 1, 1);
    for (double jd = start; jd < julianDate(2050, 1, 1); jd += 9.3) {
        // Back to a calendar date (standard inverse of the day count).
        const double z = std::floor(jd + 0.5);
        const double frac = jd + 0.5 - z;
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        const double a = z + 1 + alpha - std::floor(alpha / 4);
        const double b = a + 1524;
        const double c = std::floor((b - 122.1) / 365.25);
        const double d = std::floor(365.25 * c);
        const double e = std::floor((b - d) / 30.6001);
        Moment m;
        m.day = static_cast<int>(b - d - std::floor(30.6001 * e));
        m.month = static_cast<int>(e < 14 ? e - 1 : e - 13);
        m.year = static_cast<int>(m.month > 2 ? c - 4716 : c - 4715);
        m.longitude = 0;
        m.hour = std::floor(frac * 24);
        m.minute = (frac * 24 - m.hour) * 60;
        runMoment(m, worst, false);
    }
    checkWorst(worst);
}

}  // namespace
}  // namespace nv::test
