// Time scales and the Earth's rotation for the precise sky: the Julian day,
// Universal Time from local mean solar time, Delta T, the Earth rotation
// angle, mean and apparent sidereal time, the obliquity and the nutation.
#include "ephemeris/PreciseTime.h"

#include <cmath>
#include <initializer_list>
#include <iterator>

#include "ephemeris/PreciseTrig.h"

namespace nv::precise {

namespace {

struct NutationTerm {
    int d, m, mPrime, f, omega;
    double sine, sineRate, cosine, cosineRate;
};
#include "ephemeris/NutationTerms.inc"

double reduced(double angle) {
    double r = std::fmod(angle, kTwoPi);
    if (r < 0) r += kTwoPi;
    return r;
}

double centuriesTt(double julianDayTt) { return (julianDayTt - kJ2000) / kDaysPerCentury; }

}  // namespace

double julianDayOfDate(double year, double month, double day) {
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    const double a = std::floor(year / 100);
    const double b = 2 - a + std::floor(a / 4);
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

double universalFromSolar(double julianDay0h, double solarHours, double longitudeWestDegrees) {
    return julianDay0h + (solarHours + longitudeWestDegrees / 15) / 24;
}

double decimalYear(double julianDayUt) {
    return 2000 + (julianDayUt - kJ2000) / 365.25;
}

double deltaTSeconds(double y) {
    auto poly = [](double t, std::initializer_list<double> c) {
        double sum = 0;
        double p = 1;
        for (double k : c) {
            sum += k * p;
            p *= t;
        }
        return sum;
    };
    if (y < -500) {
        const double u = (y - 1820) / 100;
        return -20 + 32 * u * u;
    }
    if (y < 500) {
        return poly(y / 100, {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192,
                              0.0090316521});
    }
    if (y < 1600) {
        return poly((y - 1000) / 100, {1574.2, -556.01, 71.23472, 0.319781, -0.8503463,
                                       -0.005050998, 0.0083572073});
    }
    if (y < 1700) return poly(y - 1600, {120, -0.9808, -0.01532, 1.0 / 7129});
    if (y < 1800) return poly(y - 1700, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000});
    if (y < 1860) {
        return poly(y - 1800, {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272,
                               -0.0000001699, 0.000000000875});
    }
    if (y < 1900) {
        return poly(y - 1860, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174});
    }
    if (y < 1920) return poly(y - 1900, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197});
    if (y < 1941) return poly(y - 1920, {21.20, 0.84493, -0.076100, 0.0020936});
    if (y < 1961) return poly(y - 1950, {29.07, 0.407, -1.0 / 233, 1.0 / 2547});
    if (y < 1986) return poly(y - 1975, {45.45, 1.067, -1.0 / 260, -1.0 / 718});
    if (y < 2005) {
        return poly(y - 2000, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599});
    }
    if (y < 2050) return poly(y - 2000, {62.92, 0.32217, 0.005589});
    const double u = (y - 1820) / 100;
    if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
    return -20 + 32 * u * u;
}

double terrestrialFromUniversal(double julianDayUt) {
    return julianDayUt + deltaTSeconds(decimalYear(julianDayUt)) / 86400;
}

double earthRotationAngle(double julianDayUt) {
    // The day's fraction kept apart so that its digits are not lost.
    const double days = julianDayUt - kJ2000;
    const double fraction = std::fmod(julianDayUt, 1.0);
    return reduced(kTwoPi * (fraction + 0.7790572732640 + 0.00273781191135448 * days));
}

double greenwichMeanSidereal(double julianDayUt, double julianDayTt) {
    const double t = centuriesTt(julianDayTt);
    const double arcseconds =
        0.014506 +
        t * (4612.156534 + t * (1.3915817 + t * (-0.00000044 + t * (-0.000029956 + t * -0.0000000368))));
    return reduced(earthRotationAngle(julianDayUt) + arcseconds * kArcsecond);
}

double meanObliquity(double julianDayTt) {
    const double t = centuriesTt(julianDayTt);
    const double arcseconds =
        84381.406 +
        t * (-46.836769 + t * (-0.0001831 + t * (0.00200340 + t * (-0.000000576 + t * -0.0000000434))));
    return arcseconds * kArcsecond;
}

Nutation nutation(double julianDayTt) {
    const double t = centuriesTt(julianDayTt);
    // The fundamental arguments of Meeus ch. 22, degrees.
    const double d = (297.85036 + t * (445267.111480 + t * (-0.0019142 + t / 189474))) * kDegree;
    const double m = (357.52772 + t * (35999.050340 + t * (-0.0001603 - t / 300000))) * kDegree;
    const double mPrime = (134.96298 + t * (477198.867398 + t * (0.0086972 + t / 56250))) * kDegree;
    const double f = (93.27191 + t * (483202.017538 + t * (-0.0036825 + t / 327270))) * kDegree;
    const double omega = (125.04452 + t * (-1934.136261 + t * (0.0020708 + t / 450000))) * kDegree;
    double longitude = 0;
    double obliquity = 0;
    // The smallest terms first.
    for (std::size_t i = std::size(kNutationTerms); i-- > 0;) {
        const NutationTerm& term = kNutationTerms[i];
        const double argument =
            term.d * d + term.m * m + term.mPrime * mPrime + term.f * f + term.omega * omega;
        const SineCosine sc = sineCosine(argument);
        longitude += (term.sine + term.sineRate * t) * sc.sine;
        obliquity += (term.cosine + term.cosineRate * t) * sc.cosine;
    }
    return {longitude * 1e-4 * kArcsecond, obliquity * 1e-4 * kArcsecond};
}

double equationOfEquinoxes(const Nutation& n, double meanObliquityRad, double julianDayTt) {
    const double t = centuriesTt(julianDayTt);
    const double omega = (125.04455501 - 1934.1361851 * t) * kDegree;
    return n.longitude * std::cos(meanObliquityRad) +
           (0.00264096 * std::sin(omega) + 0.00006352 * std::sin(2 * omega)) * kArcsecond;
}

}  // namespace nv::precise
