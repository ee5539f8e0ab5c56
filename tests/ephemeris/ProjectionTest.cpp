#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Numeric.h"
#include "ephemeris/Ephemeris.h"
#include "ephemeris/Projection.h"

namespace nv {
namespace {

constexpr double kTruePi = 3.14159265358979323846;

struct Chart {
    int x = 0, y = 0;
};

// Projects an object given by its hour angle (sidereal angle H, right ascension 0).
Chart project(double hourAngle, double dec, double phi, Chart start = {}) {
    Chart c = start;
    projectObject(0.0, dec, hourAngle, phi, c.x, c.y);
    return c;
}

TEST(EphemerisProjection, ZenithIsTheCentre) {
    // At the equator the zenith's altitude sine is exactly 1; at 40 degrees it
    // is 1 to rounding. Both land on the centre, also at the 1.57 limit.
    for (const double phi : {0.0, 0.7, -0.6, 1.57, -1.57}) {
        const Chart c = project(0.0, phi, phi);
        EXPECT_EQ(c.x, 5000) << phi;
        EXPECT_EQ(c.y, 5000) << phi;
    }
}

TEST(EphemerisProjection, HorizonPoints) {
    // Objects placed 1e-9 rad above the horizon, at the four compass points;
    // the chart units are rounded, so these land exactly on the corners' values.
    const double phi = 0.7;
    const double lift = 1e-9;
    // North: below the pole at lower culmination (H = PI), altitude 0.
    const Chart north = project(PI, kTruePi / 2 - phi + lift, phi);
    EXPECT_EQ(north.x, 5000);
    EXPECT_EQ(north.y, 10000);
    // South: on the meridian (H = 0), declination phi - 90 deg.
    const Chart south = project(0.0, phi - kTruePi / 2 + lift, phi);
    EXPECT_EQ(south.x, 5000);
    EXPECT_EQ(south.y, 0);
    // West and east from the equator, where the celestial equator meets the
    // horizon at hour angles a quarter turn either side (true pi: the system's
    // PI / 2 would leave the east point just below the horizon).
    const Chart west = project(kTruePi / 2 - lift, 0.0, 0.0);
    EXPECT_EQ(west.x, 10000);
    EXPECT_EQ(west.y, 5000);
    const Chart east = project(3 * kTruePi / 2 + lift, 0.0, 0.0);
    EXPECT_EQ(east.x, 0);
    EXPECT_EQ(east.y, 5000);
    // And the screen: north at y = 0, south at y = 190, east at x = 0.
    EXPECT_NEAR(toScreen(north.x, north.y, 0.047).y, 0.0, 1e-9);
    EXPECT_NEAR(toScreen(south.x, south.y, 0.047).y, 190.0, 1e-9);
    EXPECT_NEAR(toScreen(east.x, east.y, 0.047).x, 0.0, 1e-12);
    EXPECT_NEAR(toScreen(west.x, west.y, 0.047).x, 470.0, 1e-9);
}

// The altitude sine exactly as the projection forms it, for right ascension 0.
double altitudeSine(double h, double dec, double phi) {
    return std::cos(phi) * std::cos(dec) * std::cos(h) + std::sin(phi) * std::sin(dec);
}

TEST(EphemerisProjection, ExactlyOnTheHorizonIsVisible) {
    // Walk the doubles across the setting hour angle of stars at 40 deg N until
    // one gives an altitude sine of exactly 0 (several declinations do).
    const double phi = 0.7;
    double dec = 0, h = 0;
    bool found = false;
    for (double d = 0.05; d < 0.9 && !found; d += 0.05) {
        double x = std::acos(-std::tan(phi) * std::tan(d));
        while (altitudeSine(x, d, phi) <= 0) x = std::nextafter(x, 0.0);
        for (int i = 0; i < 100 && altitudeSine(x, d, phi) > 0; ++i) x = std::nextafter(x, 4.0);
        if (altitudeSine(x, d, phi) == 0.0) {
            dec = d;
            h = x;
            found = true;
        }
    }
    ASSERT_TRUE(found);
    const Chart on = project(h, dec, phi, {123, 456});
    ASSERT_NE(on.x, -5);
    EXPECT_NEAR(std::hypot(on.x - 5000, on.y - 5000), 5000, 1.0);  // on the horizon circle
    EXPECT_GT(on.x, 5000);                                         // setting, in the west
    // One double further the star has set: chartX -5, chartY left alone.
    const double next = std::nextafter(h, 4.0);
    ASSERT_LT(altitudeSine(next, dec, phi), 0.0);
    const Chart set = project(next, dec, phi, {123, 456});
    EXPECT_EQ(set.x, -5);
    EXPECT_EQ(set.y, 456);
}

TEST(EphemerisProjection, MeridianGivesTheMiddleColumn) {
    const double phi = 0.7;
    // Upper culmination south of the zenith (H = 0) and north of it.
    for (const double dec : {-0.5, 0.0, 0.3, 0.69, 0.9, 1.4}) {
        EXPECT_EQ(project(0.0, dec, phi).x, 5000) << dec;
    }
    // Lower culmination of circumpolar objects: H exactly PI is not "east".
    for (const double dec : {1.0, 1.2, 1.5}) {
        const Chart c = project(PI, dec, phi);
        EXPECT_EQ(c.x, 5000) << dec;
        EXPECT_GT(c.y, 5000) << dec;
    }
}

TEST(EphemerisProjection, NegativeHourAngleIsBroughtIntoOneTurn) {
    // siderealAngle - ra = -0.5 must behave as 2 PI - 0.5: east, left half.
    const double phi = 0.7, dec = 0.2;
    Chart negative, positive;
    projectObject(1.0, dec, 0.5, phi, negative.x, negative.y);
    projectObject(1.0, dec, 2 * PI + 0.5, phi, positive.x, positive.y);
    EXPECT_LT(negative.x, 5000);
    EXPECT_EQ(negative.x, positive.x);
    EXPECT_EQ(negative.y, positive.y);
    // Several turns away gives the same place again.
    Chart far;
    projectObject(1.0, dec, 0.5 - 6 * PI, phi, far.x, far.y);
    EXPECT_EQ(far.x, positive.x);
    EXPECT_EQ(far.y, positive.y);
}

TEST(EphemerisProjection, BelowTheHorizonKeepsChartY) {
    const Chart c = project(0.0, -1.2, 0.7, {4321, 1234});  // never rises at 40 deg N
    EXPECT_EQ(c.x, -5);
    EXPECT_EQ(c.y, 1234);
    const Chart d = project(PI, 0.0, 0.7, {77, 8888});  // equator at lower culmination
    EXPECT_EQ(d.x, -5);
    EXPECT_EQ(d.y, 8888);
}

TEST(EphemerisProjection, AgreesWithAltitudeAndAzimuth) {
    // Independent place: altitude and azimuth (from north through east) by
    // atan2, then distance 10000 z / pi from the centre, east to the left.
    int compared = 0;
    for (const double phi : {0.0, 0.7, -0.6, 1.2, 1.57, -1.57}) {
        for (double dec = -1.5; dec <= 1.5; dec += 0.25) {
            for (double h = 0.05; h < 2 * kTruePi; h += 0.3) {
                const Chart c = project(h, dec, phi, {-99, -99});
                const double alt = std::asin(std::sin(phi) * std::sin(dec) +
                                             std::cos(phi) * std::cos(dec) * std::cos(h));
                if (alt < -1e-9) {
                    EXPECT_EQ(c.x, -5) << phi << " " << dec << " " << h;
                    EXPECT_EQ(c.y, -99);
                    continue;
                }
                const double az = std::atan2(
                    -std::cos(dec) * std::sin(h),
                    std::sin(dec) * std::cos(phi) - std::cos(dec) * std::sin(phi) * std::cos(h));
                const double rho = 10000 * (kTruePi / 2 - alt) / kTruePi;
                EXPECT_NEAR(c.x, 5000 - rho * std::sin(az), 0.51) << phi << " " << dec << " " << h;
                EXPECT_NEAR(c.y, 5000 + rho * std::cos(az), 0.51) << phi << " " << dec << " " << h;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100);  // the grid reaches above the horizon for every latitude
}

TEST(EphemerisProjection, ToScreen) {
    for (const double scale : {0.047, 0.043, 0.0384}) {
        const ScreenPoint centre = toScreen(5000, 5000, scale);
        EXPECT_NEAR(centre.x, 5000 * scale, 1e-12);
        EXPECT_NEAR(centre.y, 95.0, 1e-12);
        const ScreenPoint corner = toScreen(10000, 0, scale);
        EXPECT_NEAR(corner.x, 10000 * scale, 1e-12);
        EXPECT_NEAR(corner.y, 190.0, 1e-12);
    }
    const ScreenPoint p = toScreen(1234, 4321, 0.043);
    EXPECT_NEAR(p.x, 53.062, 1e-9);
    EXPECT_NEAR(p.y, 190 - 82.099, 1e-9);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(EphemerisProjection, DeclinationSinesAreWorkedOutAgainOnlyWhenTheDeclinationChanges) {
    DeclinationTrig trig;  // the defaults hold for a declination of 0
    EXPECT_EQ(refresh(trig, 0.0).sinDeclination, 0.0);
    EXPECT_EQ(trig.cosDeclination, 1.0);
    struct Step {
        double declination;
    };
    for (const Step step : {Step{0.3}, Step{0.3}, Step{-1.2}, Step{-0.0}, Step{0.0}, Step{1.57}}) {
        const DeclinationTrig& t = refresh(trig, step.declination);
        EXPECT_EQ(t.sinDeclination, std::sin(step.declination)) << step.declination;
        EXPECT_EQ(t.cosDeclination, std::cos(step.declination)) << step.declination;
        EXPECT_EQ(std::signbit(t.sinDeclination), std::signbit(step.declination));
    }
}

}  // namespace
}  // namespace nv
