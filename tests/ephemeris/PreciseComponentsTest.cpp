// The routines of the precise sky one by one against published worked
// examples (Meeus, Astronomical Algorithms, 2nd ed.) and tables.
#include <gtest/gtest.h>

#include <cmath>

#include "ephemeris/PreciseBodies.h"
#include "ephemeris/PreciseSky.h"

namespace nv::test {
namespace {

using namespace nv::precise;

double hms(double h, double m, double s) { return h + m / 60 + s / 3600; }
double dms(double d, double m, double s) { return d + m / 60 + s / 3600; }
double hoursOf(double radians) { return radians / kDegree / 15; }

TEST(PreciseTime, julianDaysOfMeeusChapter7) {
    struct Case {
        double year, month, day, jd;
    };
    const Case cases[] = {
        {1957, 10, 4.81, 2436116.31},  // Example 7.a
        {2000, 1, 1.5, 2451545.0},     {1999, 1, 1, 2451179.5}, {1987, 1, 27, 2446822.5},
        {1987, 6, 19.5, 2446966.0},    {1988, 1, 27, 2447187.5}, {1900, 1, 1, 2415020.5},
        {1600, 1, 1, 2305447.5},       {1600, 12, 31, 2305812.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(julianDayOfDate(c.year, c.month, c.day), c.jd, 1e-9) << c.year << "-" << c.month;
    }
    // Solar time 21 h 30 m at 3 41' W is 21 h 44.7 m UT.
    EXPECT_NEAR(universalFromSolar(2447225.5, 21.5, 3 + 41.0 / 60),
                2447225.5 + (21.5 + (3 + 41.0 / 60) / 15) / 24, 1e-12);
}

TEST(PreciseTime, deltaTFollowsTheObservedSeries) {
    // Observed Delta T (s), from the tables of Morrison & Stephenson and the
    // IERS that the polynomials were fitted to.
    struct Case {
        double year, seconds;
    };
    const Case observed[] = {{1800, 13.7}, {1850, 7.1}, {1900, -2.7}, {1950, 29.1},
                             {1980, 50.5}, {2000, 63.8}, {2005, 64.7}};
    for (const Case& c : observed) EXPECT_NEAR(deltaTSeconds(c.year), c.seconds, 0.5) << c.year;
    // The pieces meet: no jump of more than a second where one polynomial
    // hands over to the next.
    for (double y : {-500.0, 500.0, 1600.0, 1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0, 1961.0,
                     1986.0, 2005.0, 2050.0, 2150.0}) {
        EXPECT_NEAR(deltaTSeconds(y - 1e-6), deltaTSeconds(y), 1.0) << y;
    }
    // TT runs ahead of UT by Delta T.
    const double ut = 2451545.0;
    EXPECT_NEAR((terrestrialFromUniversal(ut) - ut) * 86400, deltaTSeconds(2000), 1e-4);
}

TEST(PreciseTime, siderealTimeOfExamples12aAnd12b) {
    // 1987 April 10, 0 h UT: mean 13h 10m 46.3668s, apparent 13h 10m 46.1351s.
    const double ut = 2446895.5;
    const double tt = terrestrialFromUniversal(ut);
    const double mean = greenwichMeanSidereal(ut, tt);
    EXPECT_NEAR(hoursOf(mean) * 3600, hms(13, 10, 46.3668) * 3600, 0.01);
    const Nutation n = nutation(tt);
    const double apparent = mean + equationOfEquinoxes(n, meanObliquity(tt), tt);
    EXPECT_NEAR(hoursOf(apparent) * 3600, hms(13, 10, 46.1351) * 3600, 0.01);
    // 19h 21m 00s UT the same day: 8h 34m 57.0896s.
    const double later = ut + hms(19, 21, 0) / 24;
    EXPECT_NEAR(hoursOf(greenwichMeanSidereal(later, terrestrialFromUniversal(later))) * 3600,
                hms(8, 34, 57.0896) * 3600, 0.01);
}

TEST(PreciseTime, nutationAndObliquityOfExample22a) {
    const double tt = 2446895.5;  // 1987 April 10, 0 h TD
    const Nutation n = nutation(tt);
    EXPECT_NEAR(n.longitude / kArcsecond, -3.788, 0.002);
    EXPECT_NEAR(n.obliquity / kArcsecond, 9.443, 0.002);
    // The IAU 2006 mean obliquity keeps within 0.05" of the older 23 26' 27.407".
    EXPECT_NEAR(meanObliquity(tt) / kArcsecond, dms(23, 26, 27.407) * 3600, 0.05);
    EXPECT_NEAR(meanObliquity(kJ2000) / kArcsecond, 84381.406, 1e-9);
}

struct StarPlace {
    double rightAscension, declination;  // radians
};

// Theta Persei of Examples 21.b and 23.a, carried by its proper motion to
// 2028 November 13.19 TD.
StarPlace thetaPersei(double tt) {
    const double years = (tt - kJ2000) / 365.25;
    const double ra = hms(2, 44, 11.986) + 0.03425 * years / 3600;
    const double dec = dms(49, 13, 42.48) - 0.0895 * years / 3600;
    return {ra * 15 * kDegree, dec * kDegree};
}

void toSpherical(const Vector3& v, double& ra, double& dec) {
    ra = std::atan2(v[1], v[0]);
    if (ra < 0) ra += kTwoPi;
    dec = std::asin(v[2] / lengthOf(v));
}

TEST(PreciseFrames, precessionOfExample21b) {
    const double tt = 2462088.69;
    const StarPlace star = thetaPersei(tt);
    double ra = 0;
    double dec = 0;
    toSpherical(multiply(precessionMatrix(tt), unitVector(star.rightAscension, star.declination)), ra,
                dec);
    EXPECT_NEAR(hoursOf(ra) * 3600, hms(2, 46, 11.331) * 3600, 0.01);
    EXPECT_NEAR(dec / kArcsecond, dms(49, 20, 54.54) * 3600, 0.1);
}

TEST(PreciseFrames, apparentPlaceOfExample23a) {
    // Precession, nutation and annual aberration together.
    const double tt = 2462088.69;
    const StarPlace star = thetaPersei(tt);
    const Vector3 velocity = earthVelocity(tt);
    EXPECT_NEAR(lengthOf(velocity), 0.0172, 0.0004);  // about 29.8 km/s
    const Vector3 beta = {velocity[0] / kLightAuPerDay, velocity[1] / kLightAuPerDay,
                          velocity[2] / kLightAuPerDay};
    const Vector3 u = aberrated(unitVector(star.rightAscension, star.declination), beta);
    double ra = 0;
    double dec = 0;
    toSpherical(multiply(precessionNutationMatrix(tt, nutation(tt)), u), ra, dec);
    EXPECT_NEAR(hoursOf(ra) * 3600, hms(2, 46, 14.390) * 3600, 0.02);
    EXPECT_NEAR(dec / kArcsecond, dms(49, 21, 7.45) * 3600, 0.2);
}

TEST(PreciseBodies, moonOfExample47a) {
    const double tt = 2448724.5;  // 1992 April 12, 0 h TD
    const MoonEcliptic moon = moonEcliptic(tt);
    EXPECT_NEAR(moon.longitude / kDegree, 133.162655, 2e-6);
    EXPECT_NEAR(moon.latitude / kDegree, -3.229126, 2e-6);
    EXPECT_NEAR(moon.distanceKm, 368409.7, 0.1);
    // The apparent right ascension and declination: 134.688470, 13.768368.
    const Vector3 u = trueEquatorialFromEcliptic(moon.longitude, moon.latitude, nutation(tt),
                                                 meanObliquity(tt));
    double ra = 0;
    double dec = 0;
    toSpherical(u, ra, dec);
    EXPECT_NEAR(ra / kDegree, 134.688470, 2e-5);
    EXPECT_NEAR(dec / kDegree, 13.768368, 2e-5);
}

TEST(PreciseBodies, moonIlluminatedFractionOfExample48a) {
    // 1992 April 12, 0 h TD: k = 0.6786. The site is placed by UT.
    const double tt = 2448724.5;
    const double ut = tt - deltaTSeconds(1992.28) / 86400;
    const Site site = makeSite(ut, 0, 0);
    EXPECT_NEAR(moonIlluminatedFraction(site), 0.6786, 0.0005);
}

TEST(PreciseBodies, sunOfExample25b) {
    // 1992 October 13.0 TD, geometric (no aberration, no light time): the
    // Sun's radius vector 0.99760775 AU from VSOP87 in full; the truncated
    // series keep within 1e-5 AU of it.
    const Vector3 sun = sunGeocentric(2448908.5);
    EXPECT_NEAR(lengthOf(sun), 0.99760775, 1e-5);
}

TEST(PreciseBodies, velocitiesAreTheSeriesRates) {
    // The series' derivative against the change of the positions: central
    // differences over 1/16 and 1/32 d (whole in the Julian days' last
    // digits), combined to cancel their error of order h^2.
    auto change = [](VsopBody body, double tt, double h, std::size_t i) {
        return (heliocentricEcliptic(body, tt + h)[i] - heliocentricEcliptic(body, tt - h)[i]) / (2 * h);
    };
    for (std::size_t b = 0; b < 6; ++b) {
        const auto body = static_cast<VsopBody>(b);
        for (double tt : {2378496.5, 2415020.5, 2451545.0, 2488069.5, 2524593.5}) {
            const EclipticState state = heliocentricState(body, tt);
            for (std::size_t i = 0; i < 3; ++i) {
                const double rate =
                    (4 * change(body, tt, 1.0 / 32, i) - change(body, tt, 1.0 / 16, i)) / 3;
                EXPECT_NEAR(state.velocity[i], rate, 1e-11) << b << " " << tt;
                EXPECT_NEAR(state.position[i], heliocentricEcliptic(body, tt)[i], 1e-15);
            }
        }
    }
}

TEST(PreciseBodies, lightTimeAlongTheVelocityMatchesTheIteration) {
    // The planet where it was when the light left, by iterating the light
    // time to convergence with the series themselves.
    for (VsopBody planet : {VsopBody::Mercury, VsopBody::Venus, VsopBody::Mars, VsopBody::Jupiter,
                            VsopBody::Saturn}) {
        for (double tt : {2378496.5, 2433282.5, 2451545.0, 2470000.25, 2524593.5}) {
            const Vector3 earth = heliocentricEcliptic(VsopBody::Earth, tt);
            double lightDays = 0;
            Vector3 g{};
            for (int round = 0; round < 6; ++round) {
                const Vector3 p = heliocentricEcliptic(planet, tt - lightDays);
                g = {p[0] - earth[0], p[1] - earth[1], p[2] - earth[2]};
                lightDays = lengthOf(g) / kLightAuPerDay;
            }
            const Vector3 iterated = eclipticJ2000ToEquatorial(g);
            const Vector3 ours = planetGeocentric(planet, tt, earth);
            const double dot = (iterated[0] * ours[0] + iterated[1] * ours[1] + iterated[2] * ours[2]) /
                               (lengthOf(iterated) * lengthOf(ours));
            EXPECT_LT(std::acos(std::fmin(1.0, dot)) / kArcsecond, 0.05) << static_cast<int>(planet);
            EXPECT_NEAR(lengthOf(ours), lengthOf(iterated), 1e-7);
        }
    }
}

TEST(PreciseFrames, observerOfExample11a) {
    // Palomar, 33 21' 22" N, 1706 m: rho sin(phi') = 0.546861, rho cos(phi')
    // = 0.836339; the height adds 1706 m / a times sin and cos of the latitude.
    const double phi = dms(33, 21, 22) * kDegree;
    const Vector3 p = observerPosition(phi, 0);
    const double h = 1.706 / kEarthRadiusKm;
    EXPECT_NEAR(p[2] / kEarthRadiusKm + h * std::sin(phi), 0.546861, 2e-6);
    EXPECT_NEAR(p[0] / kEarthRadiusKm + h * std::cos(phi), 0.836339, 2e-6);
    EXPECT_NEAR(p[1], 0, 1e-9);
}

TEST(PreciseFrames, altitudeAndAzimuthOfExample13b) {
    // Venus from Washington (38 55' 17" N, 77 03' 56" W) on 1987 April 10,
    // 19h 21m UT: alpha 23h 09m 16.641s, delta -6 43' 11.61", apparent sidereal
    // time 8h 34m 56.853s at Greenwich: h = 15.1249 deg, A = 68.0337 deg (Meeus
    // counts A from the south; from the north it is 248.0337).
    const double lst = (hms(8, 34, 56.853) * 15 - dms(77, 3, 56)) * kDegree;
    const Vector3 venus = unitVector(hms(23, 9, 16.641) * 15 * kDegree, -dms(6, 43, 11.61) * kDegree);
    const AltAz place = altAzOf(venus, lst, dms(38, 55, 17) * kDegree);
    EXPECT_NEAR(place.altitude / kDegree, 15.1249, 1e-4);
    EXPECT_NEAR(place.azimuth / kDegree, 248.0337, 2e-4);  // Meeus rounds his steps
}

TEST(PreciseFrames, angleOfIsTheLibrarysArctangent) {
    // Every quadrant, the axes, lengths far from 1, and angles near the
    // half-quadrant where the polynomial's two branches meet.
    double worst = 0;
    for (int i = 0; i <= 20000; ++i) {
        const double a = -kPi + kTwoPi * i / 20000 + 1e-7 * (i % 7);
        for (double length : {1.0, 1e-9, 3.5e4}) {
            const double x = length * std::cos(a);
            const double y = length * std::sin(a);
            worst = std::fmax(worst, std::fabs(angleOf(y, x) - std::atan2(y, x)));
        }
    }
    EXPECT_LT(worst, 4e-15);
    EXPECT_EQ(angleOf(0, 0), 0);
    EXPECT_DOUBLE_EQ(angleOf(0, -1), kPi);
    EXPECT_DOUBLE_EQ(angleOf(1, 0), kPi / 2);
    EXPECT_DOUBLE_EQ(angleOf(-1, 0), -kPi / 2);
    EXPECT_EQ(angleOf(0, 2), 0);
}

TEST(PreciseFrames, apparentPlacesOverTheWholeSphere) {
    // A star's apparent place from its unit vector against the same rotation
    // and aberration worked with the library's arctangent, at every right
    // ascension and declination, the poles included.
    const Site site = makeSite(2451545.0, 0.7, 3.7);
    double worst = 0;
    for (int i = 0; i <= 72; ++i) {
        for (int j = -18; j <= 18; ++j) {
            const double ra = kTwoPi * i / 72;
            const double dec = kPi / 2 * j / 18;
            const Vector3 u = unitVector(ra, dec);
            double ours = 0;
            double oursDec = 0;
            starApparent(site, u, ours, oursDec);
            const Vector3 w = multiply(site.precessionNutation, aberrated(u, site.velocityOverC));
            const double expectedRa = std::fmod(std::atan2(w[1], w[0]) + kTwoPi, kTwoPi);
            const double expectedDec = std::atan2(w[2], std::hypot(w[0], w[1]));
            ASSERT_GE(ours, 0);
            ASSERT_LT(ours, kTwoPi);
            worst = std::fmax(worst, std::fabs(std::remainder(ours - expectedRa, kTwoPi)) * std::cos(expectedDec));
            worst = std::fmax(worst, std::fabs(oursDec - expectedDec));
        }
    }
    EXPECT_LT(worst, 1e-12);
}

TEST(PreciseFrames, refractionAgreesWithBennett) {
    // Saemundsson's refraction of the true altitude and Bennett's of the
    // apparent one (Meeus eq. 16.3) describe the same atmosphere within 4".
    for (double h : {-0.5, 0.0, 0.5, 1.0, 2.0, 5.0, 10.0, 18.0, 30.0, 45.0, 60.0, 80.0}) {
        const double r = refraction(h * kDegree) / kDegree;
        const double apparent = h + r;
        const double bennett = 1 / std::tan((apparent + 7.31 / (apparent + 4.4)) * kDegree) / 60;
        EXPECT_NEAR(r * 3600, bennett * 3600, 4.5) << h;
    }
    // 34' at the horizon seen (the usual rising and setting convention), none
    // far below it, none at the zenith.
    EXPECT_NEAR(refraction(-0.5667 * kDegree) / kDegree * 60, 34.4, 0.3);
    EXPECT_EQ(refraction(-2 * kDegree), 0);
    EXPECT_EQ(refraction(90 * kDegree), 0);
}

}  // namespace
}  // namespace nv::test
