// The Sun and the planets from the truncated VSOP87 series with the light
// time, and the Moon from the ELP-2000/82 terms in the form of Meeus' ch. 47.
#include "ephemeris/PreciseBodies.h"

#include <cmath>
#include <iterator>

#include "ephemeris/PreciseTrig.h"

namespace nv::precise {

namespace {

struct VsopTerm {
    double amplitude, phase, frequency;
};
struct VsopSeries {
    int first, count;
};
#include "ephemeris/Vsop87Terms.inc"

struct MoonTermLR {
    int d, m, mPrime, f;
    int longitude, distance;
};
struct MoonTermB {
    int d, m, mPrime, f;
    int latitude;
};
#include "ephemeris/MoonTerms.inc"

// One coordinate: sum over the powers k of t^k sum A cos(B + C t).
double vsopCoordinate(const VsopSeries (&powers)[6], double t) {
    double total = 0;
    double tk = 1;
    for (const VsopSeries& s : powers) {
        double sum = 0;
        for (int i = s.first; i < s.first + s.count; ++i) {
            const VsopTerm& term = kVsopTerms[i];
            sum += term.amplitude * sineCosine(term.phase + term.frequency * t).cosine;
        }
        total += sum * tk;
        tk *= t;
    }
    return total;
}

// One coordinate and its rate per millennium.
void vsopCoordinateAndRate(const VsopSeries (&powers)[6], double t, double& value, double& rate) {
    value = 0;
    rate = 0;
    double tk = 1;        // t^k
    double tkMinus1 = 0;  // k t^(k-1)
    for (std::size_t k = 0; k < 6; ++k) {
        const VsopSeries& s = powers[k];
        double sum = 0;
        double sumRate = 0;
        for (int i = s.first; i < s.first + s.count; ++i) {
            const VsopTerm& term = kVsopTerms[i];
            const SineCosine sc = sineCosine(term.phase + term.frequency * t);
            sum += term.amplitude * sc.cosine;
            sumRate -= term.amplitude * term.frequency * sc.sine;
        }
        value += sum * tk;
        rate += sum * tkMinus1 + sumRate * tk;
        tkMinus1 = static_cast<double>(k + 1) * tk;
        tk *= t;
    }
}

Vector3 difference(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double degreesReduced(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0) r += 360;
    return r;
}

}  // namespace

Vector3 heliocentricEcliptic(VsopBody body, double julianDayTt) {
    const double t = (julianDayTt - kJ2000) / 365250;
    const auto& series = kVsopSeries[static_cast<std::size_t>(body)];
    const double l = vsopCoordinate(series[0], t);
    const double b = vsopCoordinate(series[1], t);
    const double r = vsopCoordinate(series[2], t);
    const Vector3 u = unitVector(l, b);
    return {r * u[0], r * u[1], r * u[2]};
}

EclipticState heliocentricState(VsopBody body, double julianDayTt) {
    constexpr double kDaysPerMillennium = 365250;
    const double t = (julianDayTt - kJ2000) / kDaysPerMillennium;
    const auto& series = kVsopSeries[static_cast<std::size_t>(body)];
    double l = 0, dl = 0, b = 0, db = 0, r = 0, dr = 0;
    vsopCoordinateAndRate(series[0], t, l, dl);
    vsopCoordinateAndRate(series[1], t, b, db);
    vsopCoordinateAndRate(series[2], t, r, dr);
    dl /= kDaysPerMillennium;
    db /= kDaysPerMillennium;
    dr /= kDaysPerMillennium;
    const double cl = std::cos(l), sl = std::sin(l), cb = std::cos(b), sb = std::sin(b);
    EclipticState state;
    state.position = {r * cb * cl, r * cb * sl, r * sb};
    state.velocity = {dr * cb * cl - r * sb * db * cl - r * cb * sl * dl,
                      dr * cb * sl - r * sb * db * sl + r * cb * cl * dl,
                      dr * sb + r * cb * db};
    return state;
}

Vector3 earthVelocity(double julianDayTt) {
    return eclipticJ2000ToEquatorial(heliocentricState(VsopBody::Earth, julianDayTt).velocity);
}

Vector3 planetGeocentric(VsopBody planet, double julianDayTt) {
    return planetGeocentric(planet, julianDayTt, heliocentricEcliptic(VsopBody::Earth, julianDayTt));
}

Vector3 planetGeocentric(VsopBody planet, double julianDayTt, const Vector3& earth) {
    const EclipticState now = heliocentricState(planet, julianDayTt);
    // The light time from the planet's distance now differs from the true
    // one by under a second (40 km/s for 80 minutes at most); in the light
    // time, at most 0.05 d, the planet's path bends from its tangent by under
    // 2e-7 AU (Mercury at perihelion).
    const double lightDays = lengthOf(difference(now.position, earth)) / kLightAuPerDay;
    const Vector3 then = {now.position[0] - lightDays * now.velocity[0],
                          now.position[1] - lightDays * now.velocity[1],
                          now.position[2] - lightDays * now.velocity[2]};
    return eclipticJ2000ToEquatorial(difference(then, earth));
}

Vector3 sunGeocentric(double julianDayTt) {
    return sunGeocentric(heliocentricEcliptic(VsopBody::Earth, julianDayTt));
}

Vector3 sunGeocentric(const Vector3& earth) {
    return eclipticJ2000ToEquatorial({-earth[0], -earth[1], -earth[2]});
}

MoonEcliptic moonEcliptic(double julianDayTt) {
    const double t = (julianDayTt - kJ2000) / kDaysPerCentury;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    // Mean longitude, elongation, the anomalies and the argument of latitude, degrees.
    const double lPrime =
        degreesReduced(218.3164477 + 481267.88123421 * t - 0.0015786 * t2 + t3 / 538841 - t4 / 65194000);
    const double d =
        degreesReduced(297.8501921 + 445267.1114034 * t - 0.0018819 * t2 + t3 / 545868 - t4 / 113065000);
    const double m = degreesReduced(357.5291092 + 35999.0502909 * t - 0.0001536 * t2 + t3 / 24490000);
    const double mPrime =
        degreesReduced(134.9633964 + 477198.8675055 * t + 0.0087414 * t2 + t3 / 69699 - t4 / 14712000);
    const double f =
        degreesReduced(93.2720950 + 483202.0175233 * t - 0.0036539 * t2 - t3 / 3526000 + t4 / 863310000);
    const double a1 = (119.75 + 131.849 * t) * kDegree;
    const double a2 = (53.09 + 479264.290 * t) * kDegree;
    const double a3 = (313.45 + 481266.484 * t) * kDegree;
    // The decreasing eccentricity of the Earth's orbit scales the terms in M.
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double eFactor[3] = {1, e, e * e};
    const double dr = d * kDegree;
    const double mr = m * kDegree;
    const double mpr = mPrime * kDegree;
    const double fr = f * kDegree;
    const double lr = lPrime * kDegree;

    double sumL = 0;
    double sumR = 0;
    for (const MoonTermLR& term : kMoonLongitudeDistance) {
        const double argument = term.d * dr + term.m * mr + term.mPrime * mpr + term.f * fr;
        const double scale = eFactor[std::abs(term.m)];
        const SineCosine sc = sineCosine(argument);
        sumL += term.longitude * scale * sc.sine;
        sumR += term.distance * scale * sc.cosine;
    }
    double sumB = 0;
    for (const MoonTermB& term : kMoonLatitude) {
        const double argument = term.d * dr + term.m * mr + term.mPrime * mpr + term.f * fr;
        sumB += term.latitude * eFactor[std::abs(term.m)] * sineCosine(argument).sine;
    }
    // Venus, Jupiter and the flattening of the Earth.
    sumL += 3958 * std::sin(a1) + 1962 * std::sin(lr - fr) + 318 * std::sin(a2);
    sumB += -2235 * std::sin(lr) + 382 * std::sin(a3) + 175 * std::sin(a1 - fr) +
            175 * std::sin(a1 + fr) + 127 * std::sin(lr - mpr) - 115 * std::sin(lr + mpr);

    MoonEcliptic moon;
    moon.longitude = degreesReduced(lPrime + sumL / 1e6) * kDegree;
    moon.latitude = sumB / 1e6 * kDegree;
    moon.distanceKm = 385000.56 + sumR / 1000;
    return moon;
}

}  // namespace nv::precise
