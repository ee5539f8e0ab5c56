// The reference sky: see ReferenceSky.h.
#include "support/ReferenceSky.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nv::test {

namespace {

double sinD(double d) {
    return std::sin(d * kDeg);
}

}  // namespace

// January and February count as months 13 and 14 of the year before, which puts the leap day at
// the year's end. For 1992 October 13, a is 19 and b is -13, so the sum is 2450097 + 336 + 13 - 13
// - 1524.5 = 2448908.5.
double julianDate(int year, int month, double day) {
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    const int a = year / 100;
    // Drops the leap days of the century years and gives back one in every four centuries.
    const int b = 2 - a + a / 4;
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b -
           1524.5;
}

// --- reference coordinates -------------------------------------------------------

RaDec eclipticToRaDec(double lambdaDeg, double betaDeg, double epsDeg) {
    const double l = lambdaDeg * kDeg, b = betaDeg * kDeg, e = epsDeg * kDeg;
    RaDec q;
    // Both arguments are the equatorial y and x divided by cos(b), which is positive between the
    // poles, so atan2 still finds the right quadrant. Its result runs from -pi to pi, and the next
    // line moves the negative half up by a full turn.
    q.ra = std::atan2(std::sin(l) * std::cos(e) - std::tan(b) * std::sin(e), std::cos(l));
    if (q.ra < 0) q.ra += 2 * std::numbers::pi;
    q.dec = std::asin(std::sin(b) * std::cos(e) + std::cos(b) * std::sin(e) * std::sin(l));
    return q;
}

// Mean obliquity of date, degrees; t in Julian centuries from J2000.
double meanObliquity(double t) {
    return 23.439291 - 0.0130042 * t;
}

// The Sun, apparent of date, from the low-precision almanac formulae.
RaDec referenceSun(double jd) {
    // Days from J2000, not centuries as in the Moon and planet formulae, so the rates below are
    // per day. The longitude is left unreduced, as only its sine and cosine are used.
    const double n = jd - 2451545.0;
    const double l = 280.460 + 0.9856474 * n;
    const double g = 357.528 + 0.9856003 * n;
    const double lambda = l + 1.915 * sinD(g) + 0.020 * sinD(2 * g);
    return eclipticToRaDec(lambda, 0, 23.439 - 0.0000004 * n);
}

// One sine term, whose four whole numbers multiply the angles of the same names in
// referenceMoonEcliptic. {2, 0, -1, 0, 1274027} adds 1.274027 degrees times the sine of 2d - mp.
struct LunarTerm {
    int d, m, mp, f;
    double coefficient;  // 1e-6 degree
};

// The Moon, geometric of date: the largest terms of the lunar series.
void referenceMoonEcliptic(double jd, double& lambda, double& beta) {
    const double t = (jd - 2451545.0) / 36525;
    const double lp = 218.3164477 + 481267.88123421 * t;
    const double d = 297.8501921 + 445267.1114034 * t;
    const double m = 357.5291092 + 35999.0502909 * t;
    const double mp = 134.9633964 + 477198.8675055 * t;
    const double f = 93.2720950 + 483202.0175233 * t;
    const double a1 = 119.75 + 131.849 * t, a2 = 53.09 + 479264.290 * t,
                 a3 = 313.45 + 481266.484 * t;
    // Shrinks slowly with time and scales the terms that contain the Sun's anomaly m: once for a
    // multiple of 1 or -1, squared for 2 or -2.
    const double e = 1 - 0.002516 * t - 0.0000074 * t * t;
    static const LunarTerm lon[] = {
        {0, 0, 1, 0, 6288774}, {2, 0, -1, 0, 1274027}, {2, 0, 0, 0, 658314},  {0, 0, 2, 0, 213618},
        {0, 1, 0, 0, -185116}, {0, 0, 0, 2, -114332},  {2, 0, -2, 0, 58793},  {2, -1, -1, 0, 57066},
        {2, 0, 1, 0, 53322},   {2, -1, 0, 0, 45758},   {0, 1, -1, 0, -40923}, {1, 0, 0, 0, -34720},
        {0, 1, 1, 0, -30383},  {2, 0, 0, -2, 15327},   {0, 0, 1, 2, -12528},  {0, 0, 1, -2, 10980},
        {4, 0, -1, 0, 10675},  {0, 0, 3, 0, 10034},    {4, 0, -2, 0, 8548},   {2, 1, -1, 0, -7888},
        {2, 1, 0, 0, -6766},   {1, 0, -1, 0, -5163},   {1, 1, 0, 0, 4987},    {2, -1, 1, 0, 4036},
        {2, 0, 2, 0, 3994},    {4, 0, 0, 0, 3861},     {2, 0, -3, 0, 3665},   {0, 1, -2, 0, -2689},
        {2, 0, -1, 2, -2602},  {2, -1, -2, 0, 2390},   {1, 0, 1, 0, -2348},   {2, -2, 0, 0, 2236},
        {0, 1, 2, 0, -2120},   {0, 2, 0, 0, -2069},
    };
    static const LunarTerm lat[] = {
        {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602},  {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237},
        {2, 0, -1, 1, 55413},  {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},
        {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},   {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324},
        {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463},  {2, -1, 0, 1, 2211},
        {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828},  {0, 1, 0, 1, -1794},
    };
    const auto sum = [&](const auto& terms) {
        double s = 0;
        for (const LunarTerm& k : terms) {
            const double scale = std::abs(k.m) == 2 ? e * e : (k.m != 0 ? e : 1.0);
            s += k.coefficient * scale * sinD(k.d * d + k.m * m + k.mp * mp + k.f * f);
        }
        return s;
    };
    // These extra terms are in millionths of a degree like the tables, so they must be added
    // before the division below.
    double sl = sum(lon) + 3958 * sinD(a1) + 1962 * sinD(lp - f) + 318 * sinD(a2);
    double sb = sum(lat) - 2235 * sinD(lp) + 382 * sinD(a3) + 175 * sinD(a1 - f) +
                175 * sinD(a1 + f) + 127 * sinD(lp - mp) - 115 * sinD(lp + mp);
    // The longitude is not brought into 0 to 360 and may be many turns away; a caller that
    // compares it must reduce it first.
    lambda = lp + sl / 1e6;
    beta = sb / 1e6;
}

RaDec referenceMoon(double jd) {
    double lambda = 0, beta = 0;
    referenceMoonEcliptic(jd, lambda, beta);
    return eclipticToRaDec(lambda, beta, meanObliquity((jd - 2451545.0) / 36525));
}

// The order is that of J2000Elements: six values at J2000, then their six changes per century,
// with a in AU and the angles in degrees. heliocentric forms value + rate * t for each.
const J2000Elements kMercury{0.38709927,  0.20563593,      7.00497902, 252.25032350,
                                 77.45779628, 48.33076593,     0.00000037, 0.00001906,
                                 -0.00594749, 149472.67411175, 0.16047689, -0.12534081};
const J2000Elements kVenus{0.72333566,   0.00677672,     3.39467605, 181.97909950,
                               131.60246718, 76.67984255,    0.00000390, -0.00004107,
                               -0.00078890,  58517.81538729, 0.00268329, -0.27769418};
// Besides being a planet here, this is the viewpoint that referencePlanet subtracts. Passing it
// there as the planet gives a zero vector, which has no direction.
const J2000Elements kEarth{1.00000261, 0.01671123, -0.00001531, 100.46457166, 102.93768193,
                               0.0,        0.00000562, -0.00004392, -0.01294668,  35999.37244981,
                               0.32327364, 0.0};
// Negative angles are as good as positive ones here: -4.55 degrees is the same direction as
// 355.45.
const J2000Elements kMars{1.52371034,   0.09339410,     1.84969142, -4.55343205,
                              -23.94362959, 49.55953891,    0.00001847, 0.00007882,
                              -0.00813131,  19140.30268499, 0.44441088, -0.29257343};
const J2000Elements kJupiter{5.20288700,  0.04838624,    1.30439695,  34.39644051,
                                 14.72847983, 100.47390909,  -0.00011607, -0.00013253,
                                 -0.00183714, 3034.74612775, 0.21252668,  0.20469106};
const J2000Elements kSaturn{9.53667594,  0.05386179,    2.48599187,  49.95424423,
                                92.59887831, 113.66242448,  -0.00125060, -0.00050991,
                                0.00193609,  1222.49362201, -0.41897216, -0.28867794};

namespace {

struct Vec3 {
    double x, y, z;
};

// Heliocentric ecliptic position, mean ecliptic and equinox J2000, in AU.
Vec3 heliocentric(const J2000Elements& k, double t) {
    const double a = k.a + k.da * t, e = k.e + k.de * t;
    const double incl = (k.i + k.di * t) * kDeg;
    const double l = k.l + k.dl * t, w = k.w + k.dw * t, node = k.node + k.dnode * t;
    // The mean anomaly, brought into -pi to pi so that the first guess below starts near the
    // solution; 350 degrees becomes -10.
    const double m = std::remainder((l - w) * kDeg, 2 * std::numbers::pi);
    double ecc = m + e * std::sin(m);
    // Newton's method on Kepler's equation, ecc - e * sin(ecc) = m. The number of passes is fixed,
    // with no test for convergence, and the divisor stays positive as long as e is below 1.
    for (int n = 0; n < 50; ++n) ecc -= (ecc - e * std::sin(ecc) - m) / (1 - e * std::cos(ecc));
    // The place in the plane of the orbit, with the Sun at the origin and x towards perihelion.
    const double xp = a * (std::cos(ecc) - e), yp = a * std::sqrt(1 - e * e) * std::sin(ecc);
    // w is counted from the equinox through the node, so the angle from node to perihelion is the
    // difference. The return below turns the orbit by om, then the inclination, then the node.
    const double om = (w - node) * kDeg, nd = node * kDeg;
    const double co = std::cos(om), so = std::sin(om), cn = std::cos(nd), sn = std::sin(nd);
    const double ci = std::cos(incl), si = std::sin(incl);
    return {(co * cn - so * sn * ci) * xp + (-so * cn - co * sn * ci) * yp,
            (co * sn + so * cn * ci) * xp + (-so * sn + co * cn * ci) * yp,
            (so * si) * xp + (co * si) * yp};
}

}  // namespace

RaDec referencePlanet(const J2000Elements& k, double jd) {
    const double t = (jd - 2451545.0) / 36525;
    // Both places are taken at the same instant, with no allowance for light time, as the result
    // is geometric.
    const Vec3 p = heliocentric(k, t), earth = heliocentric(kEarth, t);
    const double x = p.x - earth.x, y = p.y - earth.y, z = p.z - earth.z;
    // The precession is in arcseconds, so 5029.0966 / 3600 adds about 1.397 degrees a century; the
    // latitude is left as it is.
    const double lambda = std::atan2(y, x) / kDeg + 5029.0966 / 3600 * t;
    const double beta = std::atan2(z, std::hypot(x, y)) / kDeg;
    return eclipticToRaDec(lambda, beta, meanObliquity(t));
}

// Local mean sidereal angle, radians; longitude west positive in degrees.
double referenceSidereal(double jdUt, double longitudeWest) {
    const double d = jdUt - 2451545.0;
    // A day adds one full turn and about 0.986 degrees more. The result is not reduced to a single
    // turn.
    const double gmst = 280.46061837 + 360.98564736629 * d;
    return (gmst - longitudeWest) * kDeg;
}

// Great-circle distance in degrees.
double separation(const RaDec& a, const RaDec& b) {
    const double c = std::sin(a.dec) * std::sin(b.dec) +
                     std::cos(a.dec) * std::cos(b.dec) * std::cos(a.ra - b.ra);
    // Rounding can push the cosine just past 1 for two equal places, and acos would then give NaN.
    return std::acos(std::clamp(c, -1.0, 1.0)) / kDeg;
}

double raHours(double hours, double minutes, double seconds) {
    // An hour is 15 degrees: 13 h 13 m 31.4 s is 13.22539 hours, or 198.381 degrees, before the
    // change to radians.
    return (hours + minutes / 60 + seconds / 3600) * 15 * kDeg;
}

}  // namespace nv::test
