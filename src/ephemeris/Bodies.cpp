// The Sun, the Moon and the five naked-eye planets: geocentric right ascension
// and declination of date from the classical low-precision theories, with
// every angle in radians and every rate per Julian century since 1900 January 0.5.
#include <cmath>
#include <cstddef>

#include "base/Numeric.h"
#include "ephemeris/Bodies.h"

namespace nv {

// The Earth's orbit seen from the Earth, for T centuries: a = 1 AU, e, the
// mean anomaly M and the longitude of perigee varpi (less one turn).
// Reference: Keplerian orbit with linearly varying elements, epoch 1900 January 0.5.
OrbitalElements sunElements(double centuries) {
    const double t = centuries;
    OrbitalElements el;
    el.semiMajorAxis = 1;
    el.eccentricity = 0.016751 - 4.2e-05 * t;
    el.meanAnomaly = 6.256584 + 628.301946 * t;
    el.perihelionLongitude = 0.030005 * t - 1.374956;
    return el;
}

// Mean obliquity of the ecliptic in radians for T centuries (about 0.409).
double obliquity(double centuries) {
    return 0.40932 - 0.000227 * centuries;
}

// The long-period argument A of the Jupiter-Saturn terms, radians, for T centuries.
double longPeriodArgument(double centuries) {
    return 2.349761 + 0.711349 * centuries;
}

// Mercury's elements for T centuries.
// Reference: Keplerian orbit with linearly varying elements, epoch 1900 January 0.5.
OrbitalElements mercuryElements(double centuries) {
    const double t = centuries;
    OrbitalElements el;
    el.semiMajorAxis = 0.387099;
    el.eccentricity = 0.205614 + 2e-06 * t;
    el.inclination = 0.122223 + 3.2e-05 * t;
    el.meanAnomaly = 1.785112 + 2608.787533 * t;
    el.perihelionLongitude = 1.3247 + 0.027148 * t;
    el.nodeLongitude = 0.822852 + 0.020686 * t;
    return el;
}

// Venus's elements for T centuries.
// Reference: Keplerian orbit with linearly varying elements, epoch 1900 January 0.5.
OrbitalElements venusElements(double centuries) {
    const double t = centuries;
    OrbitalElements el;
    el.semiMajorAxis = 0.723332;
    el.eccentricity = 0.006821 - 4.8e-05 * t;
    el.inclination = 0.05923 + 1.8e-05 * t;
    el.meanAnomaly = 3.710626 + 1021.328349 * t;
    el.perihelionLongitude = 2.271787 + 0.024575 * t;
    el.nodeLongitude = 1.322604 + 0.015705 * t;
    return el;
}

// Mars's elements for T centuries.
// Reference: Keplerian orbit with linearly varying elements, epoch 1900 January 0.5.
OrbitalElements marsElements(double centuries) {
    const double t = centuries;
    OrbitalElements el;
    el.semiMajorAxis = 1.523689;
    el.eccentricity = 0.093313 + 9.2e-05 * t;
    el.inclination = 0.032294 - 1.2e-05 * t;
    el.meanAnomaly = 5.576661 + 334.053484 * t;
    el.perihelionLongitude = 0.032127 * t - 0.449977;
    el.nodeLongitude = 0.851484 + 0.013456 * t;
    return el;
}

// Jupiter's elements for T centuries and the long-period argument A (radians).
// Reference: Keplerian orbit with linearly varying elements and periodic terms
// in A, epoch 1900 January 0.5.
OrbitalElements jupiterElements(double centuries, double longPeriodA) {
    const double t = centuries;
    const double sinA = std::sin(longPeriodA);
    const double cosA = std::cos(longPeriodA);
    OrbitalElements el;
    el.semiMajorAxis = 5.202561 - 2.6e-05 * cosA;
    el.eccentricity = 0.048335 + 0.000164 * t + 0.000361 * sinA + 0.000129 * cosA;
    el.inclination = 0.022842 - 9.9e-05 * t;
    el.meanAnomaly = 3.932721 + 52.965368 * t + 0.007442 * cosA + 0.003176 * sinA;
    el.perihelionLongitude = 0.222022 + 0.028099 * t - 0.007386 * cosA + 0.002607 * sinA;
    el.nodeLongitude = 1.735615 + 0.017637 * t;
    return el;
}

// Saturn's elements for T centuries and the long-period argument A (radians).
// Reference: Keplerian orbit with linearly varying elements and periodic terms
// in A, epoch 1900 January 0.5.
OrbitalElements saturnElements(double centuries, double longPeriodA) {
    const double t = centuries;
    const double sinA = std::sin(longPeriodA);
    const double cosA = std::cos(longPeriodA);
    OrbitalElements el;
    el.semiMajorAxis = 9.554747 + 5.7e-05 * sinA + 0.000293 * cosA;
    el.eccentricity = 0.055892 - 0.000346 * t - 0.000793 * sinA + 0.001338 * cosA;
    el.inclination = 0.043503 - 6.8e-05 * t;
    el.meanAnomaly = 3.062463 + 21.320095 * t - 0.0383 * sinA - 0.014478 * cosA;
    el.perihelionLongitude = 1.589963 + 0.034181 * t + 0.024079 * sinA + 0.014295 * cosA;
    el.nodeLongitude = 1.968564 + 0.01524 * t;
    return el;
}

namespace {

// Radius vector and true longitude from the eccentric anomaly E.
// In: a (AU), e, E and varpi (radians). Out: r in AU, l in radians (not reduced).
Orbit orbitAt(double a, double e, double eccentricAnomaly, double perihelionLongitude) {
    Orbit orbit;
    orbit.radius = a - a * e * std::cos(eccentricAnomaly);
    orbit.trueLongitude = 2 * atn(std::tan(eccentricAnomaly / 2) * std::sqrt((1 + e) / (1 - e))) +
                          perihelionLongitude;
    return orbit;
}

constexpr int kKeplerSteps = 10;

}  // namespace

// Radius vector and true longitude on a Keplerian ellipse. Kepler's equation
// E = M + e sin E is iterated exactly ten times from E = M, with no other test.
// In: a (AU), e, M and varpi (radians). Out: r in AU, l in radians (not reduced).
Orbit solveOrbit(double a, double e, double meanAnomaly, double perihelionLongitude) {
    double eccentricAnomaly = meanAnomaly;
    for (int n = 0; n < kKeplerSteps; ++n) {
        eccentricAnomaly = meanAnomaly + e * std::sin(eccentricAnomaly);
    }
    return orbitAt(a, e, eccentricAnomaly, perihelionLongitude);
}

// Ecliptic to equatorial coordinates with a given obliquity.
// In: lambda, beta (radians, any turn), cos and sin of the obliquity.
// Out: right ascension in 0..2 PI, declination in -PI/2..PI/2.
Equatorial eclipticToEquatorial(double lambda, double beta, double cosEps, double sinEps) {
    const double cosLambda = std::cos(lambda);
    double alpha = atnRatio(std::sin(lambda) * cosEps - std::tan(beta) * sinEps, cosLambda);
    if (cosLambda < 0) alpha = alpha + PI;
    if (alpha < 0) alpha = alpha + 2 * PI;
    Equatorial result;
    result.rightAscension = alpha;
    result.declination =
        basicAsin(std::sin(beta) * cosEps + std::cos(beta) * sinEps * std::sin(lambda));
    return result;
}

// Heliocentric orbit to geocentric ecliptic longitude and latitude: the planet's
// place in its orbital plane is turned onto the ecliptic by the node and the
// inclination, and the Sun's geocentric rectangular coordinates are added.
// In: r (AU) and l (radians) from solveOrbit, i and Omega (radians), sunX, sunY (AU).
// Out: lambda in -PI/2..3 PI/2, beta in -PI/2..PI/2.
Ecliptic planetToEcliptic(const Orbit& orbit, double inclination, double nodeLongitude,
                          const SunState& sun) {
    const double r = orbit.radius;
    const double u = orbit.trueLongitude - nodeLongitude;
    const double cosU = std::cos(u);
    double l2 = nodeLongitude + atnRatio(std::sin(u) * std::cos(inclination), cosU);
    if (cosU < 0) l2 = l2 + PI;
    const double psi = basicAsin(std::sin(inclination) * std::sin(u));
    const double z = r * std::sin(psi);
    const double x = r * std::cos(psi) * std::cos(l2) + sun.sunX;
    const double y = r * std::cos(psi) * std::sin(l2) + sun.sunY;
    Ecliptic result;
    result.longitude = atnRatio(y, x);
    if (x < 0) result.longitude = result.longitude + PI;
    const double rho = std::sqrt(x * x + y * y + z * z);
    result.latitude = rho == 0 ? 0.0 : basicAsin(z / rho);
    return result;
}

// The Sun's geocentric right ascension and declination for T centuries; keeps
// sunX, sunY (AU), cos and sin of the obliquity and the mean anomaly M in `sun`.
// Reference: Keplerian orbit with linearly varying elements, epoch 1900 January 0.5.
Equatorial computeSun(double centuries, SunState& sun) {
    const OrbitalElements el = sunElements(centuries);
    const double eps = obliquity(centuries);
    sun.cosEps = std::cos(eps);
    sun.sinEps = std::sin(eps);
    sun.meanAnomaly = el.meanAnomaly;
    const Orbit orbit =
        solveOrbit(el.semiMajorAxis, el.eccentricity, el.meanAnomaly, el.perihelionLongitude);
    const double lambda = orbit.trueLongitude;
    sun.sunX = orbit.radius * std::cos(lambda);
    sun.sunY = orbit.radius * std::sin(lambda);
    return eclipticToEquatorial(lambda, 0, sun.cosEps, sun.sinEps);
}

namespace {

struct MoonTerm {
    double coefficient;      // radians
    double d, m, mPrime, f;  // multiples of D, M, M' and F in the argument
};

// The largest periodic terms of the Moon's longitude, in the order they are added.
// clang-format off
constexpr MoonTerm kLongitudeTerms[] = {
    {+0.109759, 0, 0, 1, 0},           // M'
    {+0.022236, 2, 0, -1, 0},          // 2D - M'
    {+0.01149, 2, 0, 0, 0},            // 2D
    {+0.003728, 0, 0, 2, 0},           // 2M'
    {-0.003239, 0, 1, 0, 0},           // M
    {-0.001996, 0, 0, 0, 2},           // 2F
    {+0.001026, 2, 0, -2, 0},          // 2D - 2M'
    {+0.0009990002, 2, -1, -1, 0},     // 2D - M - M'
    {+0.000931, 2, 0, 1, 0},           // 2D + M'
    {+0.000801, 2, -1, 0, 0},          // 2D - M
    {+0.000716, 0, -1, 1, 0},          // M' - M
    {-0.000606, 1, 0, 0, 0},           // D
    {-0.000532, 0, 1, 1, 0},           // M' + M
    {+0.000267, 2, 0, 0, -2},          // 2D - 2F
    {-0.000219, 0, 0, 1, 2},           // 2F + M'
    {-0.000192, 0, 0, -1, 2},          // 2F - M'
};

// The largest periodic terms of the Moon's latitude, in the order they are added.
constexpr MoonTerm kLatitudeTerms[] = {
    {+0.08950401, 0, 0, 0, 1},         // F
    {+0.004897, 0, 0, 1, 1},           // F + M'
    {+0.004847, 0, 0, 1, -1},          // M' - F
    {+0.003024, 2, 0, 0, -1},          // 2D - F
    {+0.000967, 2, 0, -1, 1},          // 2D + F - M'
    {+0.000808, 2, 0, -1, -1},         // 2D - F - M'
    {+0.0005690001, 2, 0, 0, 1},       // 2D + F
    {+0.0003, 0, 0, 2, -1},            // 2M' - F
};
// clang-format on

}  // namespace

// The Moon's geocentric right ascension and declination for T centuries: mean
// longitude plus 16 periodic terms in longitude, 8 in latitude. The Sun's mean
// anomaly is the one kept in `sun` (during a time-lapse, the chart's own), as
// are the obliquity's cosine and sine.
// Reference: mean lunar elements with the largest terms of the classical lunar
// series, epoch 1900 January 0.5.
Equatorial computeMoon(double centuries, const SunState& sun) {
    const double t = centuries;
    const double d = 6.121524 + 7771.377194 * t;
    const double mPrime = 5.168 + 8328.691104 * t;
    const double f = 0.196365 + 8433.46629 * t;
    const double lPrime = 4.719967 + 8399.709144 * t;
    const double m = sun.meanAnomaly;
    const auto argument = [&](const MoonTerm& term) {
        return term.d * d + term.m * m + term.mPrime * mPrime + term.f * f;
    };
    double lambda = lPrime;
    for (const MoonTerm& term : kLongitudeTerms)
        lambda = lambda + term.coefficient * std::sin(argument(term));
    double beta = 0;
    for (const MoonTerm& term : kLatitudeTerms)
        beta = beta + term.coefficient * std::sin(argument(term));
    return eclipticToEquatorial(lambda, beta, sun.cosEps, sun.sinEps);
}

namespace {

// The orbits of several planets, each exactly as solveOrbit gives it; the
// planets' ten steps of Kepler's equation are taken side by side, so that
// their chains of sines overlap in the processor instead of waiting on one
// another.
template <std::size_t N>
std::array<Orbit, N> solveOrbits(const std::array<OrbitalElements, N>& elements) {
    std::array<double, N> eccentricAnomaly;
    for (std::size_t p = 0; p < N; ++p) eccentricAnomaly[p] = elements[p].meanAnomaly;
    for (int n = 0; n < kKeplerSteps; ++n) {
        for (std::size_t p = 0; p < N; ++p) {
            eccentricAnomaly[p] =
                elements[p].meanAnomaly + elements[p].eccentricity * std::sin(eccentricAnomaly[p]);
        }
    }
    std::array<Orbit, N> orbits;
    for (std::size_t p = 0; p < N; ++p) {
        const OrbitalElements& el = elements[p];
        orbits[p] = orbitAt(el.semiMajorAxis, el.eccentricity, eccentricAnomaly[p],
                            el.perihelionLongitude);
    }
    return orbits;
}

}  // namespace

// Geocentric right ascension and declination of Mercury, Venus, Mars, Jupiter
// and Saturn, in this order, for T centuries; needs the Sun's state.
// Reference: Keplerian orbits with linearly varying elements (Jupiter and Saturn
// also with periodic terms in one long-period argument), epoch 1900 January 0.5.
std::array<Equatorial, 5> computePlanets(double centuries, const SunState& sun) {
    const double longPeriodA = longPeriodArgument(centuries);
    const std::array<OrbitalElements, 5> elements = {
        mercuryElements(centuries), venusElements(centuries), marsElements(centuries),
        jupiterElements(centuries, longPeriodA), saturnElements(centuries, longPeriodA)};
    const std::array<Orbit, 5> orbits = solveOrbits(elements);
    std::array<Equatorial, 5> result;
    for (std::size_t p = 0; p < 5; ++p) {
        const Ecliptic ecl =
            planetToEcliptic(orbits[p], elements[p].inclination, elements[p].nodeLongitude, sun);
        result[p] = eclipticToEquatorial(ecl.longitude, ecl.latitude, sun.cosEps, sun.sinEps);
    }
    return result;
}

// The Moon's phase quarter from its elongation in right ascension.
// In: the right ascensions of the Moon and the Sun (radians, 0..2 PI).
// Out: 0 new Moon, 1 first quarter, 2 full Moon, -1 last quarter.
int computeMoonPhase(double moonRightAscension, double sunRightAscension) {
    const double ra1 = moonRightAscension;
    const double ra2 = sunRightAscension;
    double q;
    if (ra1 < ra2)
        q = 4 - basicInt((ra2 - ra1 + PI / 4) / (PI / 2));
    else
        q = 4 - basicInt((ra2 - ra1 + 2 * PI + PI / 4) / (PI / 2));
    const int phase = cint(4 * (q / 4 - basicInt(q / 4)));
    return phase == 3 ? -1 : phase;
}

}  // namespace nv
