// The orientation of the Earth and of the observer for the precise sky:
// precession, nutation, the VSOP87 frame, aberration, the place on the
// ellipsoid, altitude and azimuth, and refraction.
#include "ephemeris/PreciseFrames.h"

#include <cmath>

namespace nv::precise {

namespace {

// Rotations of the frame about the x and z axes (ERFA eraRx, eraRz): the
// coordinates of a fixed vector in the frame turned by the angle.
Matrix3 aboutX(double a) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}

Matrix3 aboutZ(double a) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

// The Fukushima-Williams angles of IAU 2006 (ERFA eraPfw06), radians.
struct FukushimaWilliams {
    double gamma, phi, psi, epsilon;
};

FukushimaWilliams fukushimaWilliams(double julianDayTt) {
    const double t = (julianDayTt - kJ2000) / kDaysPerCentury;
    const double gamma =
        -0.052928 +
        t * (10.556378 + t * (0.4932044 + t * (-0.00031238 + t * (-0.000002788 + t * 0.0000000260))));
    const double phi =
        84381.412819 +
        t * (-46.811016 + t * (0.0511268 + t * (0.00053289 + t * (-0.000000440 + t * -0.0000000176))));
    const double psi =
        -0.041775 +
        t * (5038.481484 + t * (1.5584175 + t * (-0.00018522 + t * (-0.000026452 + t * -0.0000000148))));
    return {gamma * kArcsecond, phi * kArcsecond, psi * kArcsecond, meanObliquity(julianDayTt)};
}

// ERFA eraFw2m: the matrix of four Fukushima-Williams angles.
Matrix3 fromAngles(double gamma, double phi, double psi, double epsilon) {
    return multiply(aboutX(-epsilon),
                    multiply(aboutZ(-psi), multiply(aboutX(phi), aboutZ(gamma))));
}

}  // namespace

Vector3 multiply(const Matrix3& m, const Vector3& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 r{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
        }
    }
    return r;
}

Vector3 unitVector(double longitude, double latitude) {
    const double c = std::cos(latitude);
    return {c * std::cos(longitude), c * std::sin(longitude), std::sin(latitude)};
}

double lengthOf(const Vector3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

Matrix3 precessionMatrix(double julianDayTt) {
    const FukushimaWilliams a = fukushimaWilliams(julianDayTt);
    return fromAngles(a.gamma, a.phi, a.psi, a.epsilon);
}

Matrix3 precessionNutationMatrix(double julianDayTt, const Nutation& n) {
    const FukushimaWilliams a = fukushimaWilliams(julianDayTt);
    return fromAngles(a.gamma, a.phi, a.psi + n.longitude, a.epsilon + n.obliquity);
}

Vector3 eclipticJ2000ToEquatorial(const Vector3& e) {
    return {e[0] + 0.000000440360 * e[1] - 0.000000190919 * e[2],
            -0.000000479966 * e[0] + 0.917482137087 * e[1] - 0.397776982902 * e[2],
            0.397776982902 * e[1] + 0.917482137087 * e[2]};
}

Vector3 trueEquatorialFromEcliptic(double longitude, double latitude, const Nutation& n,
                                   double meanObliquityRad) {
    const Vector3 e = unitVector(longitude + n.longitude, latitude);
    const double eps = meanObliquityRad + n.obliquity;
    const double c = std::cos(eps);
    const double s = std::sin(eps);
    return {e[0], c * e[1] - s * e[2], s * e[1] + c * e[2]};
}

Vector3 aberrated(const Vector3& direction, const Vector3& velocityOverC) {
    const double length = lengthOf(direction);
    Vector3 p{};
    for (std::size_t i = 0; i < 3; ++i) p[i] = direction[i] / length + velocityOverC[i];
    const double l = lengthOf(p);
    return {p[0] / l, p[1] / l, p[2] / l};
}

Vector3 observerPosition(double geodeticLatitude, double localSidereal) {
    const double cosPhi = std::cos(geodeticLatitude);
    const double sinPhi = std::sin(geodeticLatitude);
    const double b = (1 - kEarthFlattening) * (1 - kEarthFlattening);
    const double c = 1 / std::sqrt(cosPhi * cosPhi + b * sinPhi * sinPhi);
    const double s = b * c;
    return {kEarthRadiusKm * c * cosPhi * std::cos(localSidereal),
            kEarthRadiusKm * c * cosPhi * std::sin(localSidereal), kEarthRadiusKm * s * sinPhi};
}

Matrix3 horizonMatrix(double localSidereal, double geodeticLatitude) {
    const double ct = std::cos(localSidereal);
    const double st = std::sin(localSidereal);
    const double cp = std::cos(geodeticLatitude);
    const double sp = std::sin(geodeticLatitude);
    return {{{-sp * ct, -sp * st, cp}, {-st, ct, 0}, {cp * ct, cp * st, sp}}};
}

AltAz altAzOf(const Vector3& trueOfDate, double localSidereal, double geodeticLatitude) {
    const Vector3 h = multiply(horizonMatrix(localSidereal, geodeticLatitude), trueOfDate);
    AltAz result;
    result.altitude = std::atan2(h[2], std::hypot(h[0], h[1]));
    double az = std::atan2(h[1], h[0]);
    if (az < 0) az += kTwoPi;
    result.azimuth = az;
    return result;
}

double refraction(double trueAltitude) {
    const double h = trueAltitude / kDegree;
    if (h < -1) return 0;
    const double arcminutes = 1.02 / std::tan((h + 10.3 / (h + 5.11)) * kDegree);
    // The formula dips a hundredth of an arcminute below zero near the zenith.
    return arcminutes > 0 ? arcminutes / 60 * kDegree : 0;
}

}  // namespace nv::precise
