#include <gtest/gtest.h>

#include <cmath>

#include "base/Numeric.h"
#include "ephemeris/Bodies.h"
#include "ephemeris/Ephemeris.h"

namespace nv {
namespace {

constexpr double kTruePi = 3.14159265358979323846;

double raMinutes(double ra) {
    return ra * 12 / PI * 60;
}
double degrees(double rad) {
    return rad / degreesToRadians;
}

TEST(EphemerisBodies, FirstOfJanuary1990Noon) {
    // 1 January 1990, 12 h solar time at longitude 0.
    const double t = 32873.0 / 36525;
    ASSERT_NEAR(t, 0.900014, 1e-6);
    SunState sun;
    const Equatorial sol = computeSun(t, sun);
    const Equatorial moon = computeMoon(t, sun);
    const auto planets = computePlanets(t, sun);
    // Right ascensions to a minute of time, declinations to 0.1 degree.
    EXPECT_NEAR(sol.rightAscension, 4.918, 0.0015);
    EXPECT_NEAR(raMinutes(sol.rightAscension), 18 * 60 + 47, 1.0);
    EXPECT_NEAR(degrees(sol.declination), -23.0, 0.1);
    EXPECT_NEAR(raMinutes(planets[3].rightAscension), 6 * 60 + 23, 1.0);
    EXPECT_NEAR(degrees(planets[3].declination), 23.2, 0.1);
    EXPECT_NEAR(raMinutes(moon.rightAscension), 22 * 60 + 19, 1.0);
    EXPECT_NEAR(degrees(moon.declination), -8.9, 0.1);
    EXPECT_EQ(computeMoonPhase(moon.rightAscension, sol.rightAscension), 1);
}

// E after n rounds of E = M + e sin E from E = M.
double keplerRounds(double m, double e, int n) {
    double ecc = m;
    for (int i = 0; i < n; ++i) ecc = m + e * std::sin(ecc);
    return ecc;
}

TEST(EphemerisBodies, KeplerIsIteratedExactlyTenTimes) {
    // Mercury's eccentricity near perihelion, where each round shrinks the
    // error only by e cos E (about 0.2), so rounds 9, 10 and 11 still differ.
    const double a = 0.387099, e = 0.205614, m = 0.5;
    const Orbit orbit = solveOrbit(a, e, m, 0);
    const auto radiusAfter = [&](int n) { return a - a * e * std::cos(keplerRounds(m, e, n)); };
    EXPECT_NEAR(orbit.radius, radiusAfter(10), 1e-16);
    EXPECT_GT(std::fabs(orbit.radius - radiusAfter(9)), 1e-11);
    EXPECT_GT(std::fabs(orbit.radius - radiusAfter(11)), 1e-12);
}

TEST(EphemerisBodies, TrueLongitudeIsTrueAnomalyPlusPerihelion) {
    // For the Earth's small eccentricity ten rounds converge; the true anomaly is
    // then checked against the atan2 form of the same geometry.
    const double e = 0.016751, varpi = -1.374956;
    for (const double m : {0.0, 0.4, 1.5, 3.0, 3.3, 4.8, 6.2, -2.0, 20.0}) {
        const Orbit orbit = solveOrbit(1.0, e, m, varpi);
        const double ecc = keplerRounds(m, e, 60);
        const double nu = std::atan2(std::sqrt(1 - e * e) * std::sin(ecc), std::cos(ecc) - e);
        const double diff = std::remainder(orbit.trueLongitude - varpi - nu, 2 * kTruePi);
        EXPECT_NEAR(diff, 0, 1e-12) << m;
        EXPECT_NEAR(orbit.radius, 1 - e * std::cos(ecc), 1e-15) << m;
    }
}

TEST(EphemerisBodies, EclipticToEquatorialAnyTurn) {
    // Right ascension stays in 0..2 PI for longitudes below zero and past one
    // turn, and agrees with the atan2 form of the rotation about the equinox.
    const double eps = 0.4091;
    const double ce = std::cos(eps), se = std::sin(eps);
    for (const double lambda : {-7.0, -3.0, -0.5, 0.2, 1.4, 2.0, 3.5, 5.0, 6.2, 7.0, 13.0}) {
        for (const double beta : {-1.2, -0.1, 0.0, 0.09, 0.8}) {
            const Equatorial q = eclipticToEquatorial(lambda, beta, ce, se);
            EXPECT_GE(q.rightAscension, 0) << lambda << " " << beta;
            EXPECT_LT(q.rightAscension, 2 * PI) << lambda << " " << beta;
            const double y = std::sin(lambda) * ce - std::tan(beta) * se;
            double ra = std::atan2(y, std::cos(lambda));
            if (ra < 0) ra += 2 * kTruePi;
            // PI differs from pi by 6.5e-7, added once or twice.
            EXPECT_NEAR(q.rightAscension, ra, 2e-6) << lambda << " " << beta;
            const double dec =
                std::asin(std::sin(beta) * ce + std::cos(beta) * se * std::sin(lambda));
            EXPECT_NEAR(q.declination, dec, 1e-12) << lambda << " " << beta;
        }
    }
}

TEST(EphemerisBodies, ZeroDivisorsGiveTheLimit) {
    // ASIN at +-1: the root in the denominator is zero.
    EXPECT_EQ(basicAsin(1.0), PI / 2);
    EXPECT_EQ(basicAsin(-1.0), -PI / 2);
    EXPECT_EQ(basicAsin(0.0), 0.0);
    EXPECT_NEAR(basicAsin(0.5), std::asin(0.5), 1e-15);
    // A pole of the ecliptic with zero obliquity is the pole of the equator.
    const Equatorial pole = eclipticToEquatorial(kTruePi / 2, kTruePi / 2, 1.0, 0.0);
    EXPECT_EQ(pole.declination, PI / 2);
    EXPECT_FALSE(std::isnan(pole.rightAscension));
    // A planet straight "above" the Earth in the ecliptic y direction: x is 0.
    SunState sun;
    sun.sunX = -1.0;
    sun.sunY = 0.5;
    const Orbit orbit{1.0, 0.0};
    const Ecliptic north = planetToEcliptic(orbit, 0.0, 0.0, sun);
    EXPECT_EQ(north.longitude, PI / 2);
    EXPECT_EQ(north.latitude, 0.0);
    sun.sunY = -0.5;
    const Ecliptic south = planetToEcliptic(orbit, 0.0, 0.0, sun);
    EXPECT_EQ(south.longitude, -PI / 2);
    EXPECT_EQ(south.latitude, 0.0);
}

TEST(EphemerisBodies, PlanetToEclipticGeometry) {
    // A layout where each step shows: a planet
    // 2 AU from the Sun at heliocentric longitude 90 deg and latitude 30 deg
    // (node 0, inclination 30 deg, argument of latitude 90 deg), the Earth at
    // heliocentric longitude 180 deg (the Sun seen at geocentric longitude 0).
    SunState sun;
    sun.sunX = 1.0;
    sun.sunY = 0.0;
    const double incl = kTruePi / 6;
    const Orbit orbit{2.0, kTruePi / 2};
    const Ecliptic g = planetToEcliptic(orbit, incl, 0.0, sun);
    // Heliocentric: (0, 2 cos 30, 2 sin 30); geocentric adds (1, 0, 0).
    const double x = 1.0, y = 2 * std::cos(incl), z = 2 * std::sin(incl);
    EXPECT_NEAR(g.longitude, std::atan2(y, x), 1e-6);
    EXPECT_NEAR(g.latitude, std::atan2(z, std::hypot(x, y)), 1e-6);
    // Behind the Sun (x < 0): longitude in the second half turn.
    sun.sunX = -3.0;
    const Ecliptic far = planetToEcliptic(orbit, incl, 0.0, sun);
    EXPECT_NEAR(far.longitude, std::atan2(y, -3.0), 1e-6);
    EXPECT_NEAR(far.latitude, std::atan2(z, std::hypot(3.0, y)), 1e-6);
}

TEST(EphemerisBodies, MoonUsesTheSunsKeptMeanAnomaly) {
    const double t0 = 0.9, t1 = 0.9 + 10 / 36525.0;  // ten days later
    SunState chartSun;
    computeSun(t0, chartSun);
    SunState laterSun;
    computeSun(t1, laterSun);
    // Only the kept anomaly and obliquity enter: a state that differs only in
    // the Sun's coordinates gives the same Moon.
    SunState other = laterSun;
    other.meanAnomaly = chartSun.meanAnomaly;
    other.cosEps = chartSun.cosEps;
    other.sinEps = chartSun.sinEps;
    const Equatorial a = computeMoon(t1, chartSun);
    const Equatorial b = computeMoon(t1, other);
    EXPECT_EQ(a.rightAscension, b.rightAscension);
    EXPECT_EQ(a.declination, b.declination);
    // The anomaly of the later moment moves the Moon by the M terms.
    SunState withLaterM = chartSun;
    withLaterM.meanAnomaly = laterSun.meanAnomaly;
    const Equatorial c = computeMoon(t1, withLaterM);
    EXPECT_GT(std::fabs(c.rightAscension - a.rightAscension), 1e-4);
}

TEST(EphemerisBodies, PositionsStayInRangeOverCenturies) {
    for (double t = -1.0; t <= 2.0; t += 0.0137) {
        SunState sun;
        const Equatorial s = computeSun(t, sun);
        const Equatorial m = computeMoon(t, sun);
        const auto p = computePlanets(t, sun);
        for (const Equatorial& q : {s, m, p[0], p[1], p[2], p[3], p[4]}) {
            ASSERT_GE(q.rightAscension, 0) << t;
            ASSERT_LT(q.rightAscension, 2 * PI) << t;
            ASSERT_LE(std::fabs(q.declination), 0.6) << t;  // all stay near the ecliptic
        }
        EXPECT_NEAR(std::hypot(sun.sunX, sun.sunY), 1.0, 0.0168) << t;
    }
}

TEST(EphemerisBodies, MoonPhaseFromElongation) {
    struct Case {
        double elongation;
        int phase;
    };
    const Case cases[] = {{0.5, 0}, {1.0, 1}, {3.0, 2}, {5.0, -1}, {6.0, 0}};
    for (const Case& c : cases) {
        // Moon's right ascension the larger of the two...
        EXPECT_EQ(computeMoonPhase(0.2 + c.elongation, 0.2), c.phase) << c.elongation;
        // ...and the smaller, for the same elongation modulo one turn.
        EXPECT_EQ(computeMoonPhase(0.1, 0.1 - c.elongation + 2 * PI), c.phase) << c.elongation;
    }
}

}  // namespace
}  // namespace nv
