// The precise sky's frames: vectors and rotation matrices, bias, precession
// and nutation, the VSOP87 ecliptic to the ICRS, the ecliptic of date to the
// true equator, the aberration, the observer on the ellipsoid, the horizon
// and the refraction. Pure functions of plain values in double precision.
#pragma once

#include <array>

#include "ephemeris/PreciseConstants.h"
#include "ephemeris/PreciseTime.h"

namespace nv::precise {

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;  // rows

Vector3 multiply(const Matrix3& m, const Vector3& v);
Matrix3 multiply(const Matrix3& a, const Matrix3& b);
Vector3 unitVector(double longitude, double latitude);  // spherical -> unit vector
double lengthOf(const Vector3& v);

// Bias and precession, IAU 2006: the matrix from the ICRS (J2000 mean
// equator) to the mean equator and equinox of date. In: JD (TT). Result: a
// rotation matrix. Reference: Fukushima-Williams angles of Hilton et al. 2006,
// ERFA eraPfw06 + eraFw2m (= eraPmat06); Meeus Example 21.b for a check.
Matrix3 precessionMatrix(double julianDayTt);

// Bias, precession and nutation: the ICRS to the true equator and equinox of
// date. In: JD (TT) and the nutation. Reference: ERFA eraPnm06a's method with
// the nutation above.
Matrix3 precessionNutationMatrix(double julianDayTt, const Nutation& n);

// The rotation from the VSOP87 ecliptic and equinox of J2000 to the ICRS
// (Bretagnon & Francou 1988, the FK5 rotation of the VSOP87 files).
Vector3 eclipticJ2000ToEquatorial(const Vector3& ecliptic);

// Ecliptic of date to the true equator of date: lambda + delta psi rotated by
// the true obliquity. In: the place (radians), the nutation, the mean
// obliquity. Result: unit vector of the true equator and equinox of date.
Vector3 trueEquatorialFromEcliptic(double longitude, double latitude, const Nutation& n,
                                   double meanObliquityRad);

// Annual aberration, first order: the direction moved toward the observer's
// velocity. In: a direction (any length), the velocity as a fraction of the
// speed of light. Result: unit vector. Reference: ERFA eraAb without the
// relativistic terms; Meeus ch. 23.
Vector3 aberrated(const Vector3& direction, const Vector3& velocityOverC);

// Geocentric position of a place at sea level on the WGS84 ellipsoid, in the
// frame of the Earth's true equator, turned by the local sidereal angle.
// In: geodetic latitude (radians), local apparent sidereal time (radians).
// Result: km. Reference: ERFA eraGd2gc; Meeus ch. 11.
Vector3 observerPosition(double geodeticLatitude, double localSidereal);

// Altitude and azimuth of a direction given in the true equator of date.
struct AltAz {
    double altitude = 0;  // radians, -pi/2..pi/2
    double azimuth = 0;   // radians from north through east, 0..2 pi
};
// In: the direction, local apparent sidereal time, geodetic latitude (radians).
// Reference: Meeus ch. 13 (in rectangular form).
AltAz altAzOf(const Vector3& trueOfDate, double localSidereal, double geodeticLatitude);
// The rows (north, east, up) of the turn from the true equator of date to the horizon.
Matrix3 horizonMatrix(double localSidereal, double geodeticLatitude);

// Atmospheric refraction for 10 C and 1010 hPa. In: true (airless)
// altitude in radians. Result: radians to add (0.0084 at the horizon, 0 below
// -1 degree). Reference: Saemundsson 1986, Sky & Telescope 72, 70; Meeus eq. 16.4.
double refraction(double trueAltitude);

}  // namespace nv::precise
