// The precise sky: time scales, the Earth's rotation and orientation, the
// Sun, the Moon and the planets from published series, apparent topocentric
// places and their altitude and azimuth. Pure functions of plain values in
// double precision; angles in radians unless a name says otherwise.
#pragma once

#include <array>
#include <cstddef>

namespace nv::precise {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;
inline constexpr double kDegree = kPi / 180;
inline constexpr double kArcsecond = kDegree / 3600;
inline constexpr double kJ2000 = 2451545.0;             // JD of 2000 January 1.5 TT
inline constexpr double kDaysPerCentury = 36525.0;
inline constexpr double kAuKm = 149597870.7;            // IAU 2012
inline constexpr double kLightAuPerDay = 173.1446326846693;
inline constexpr double kEarthRadiusKm = 6378.137;      // WGS84 equatorial radius
inline constexpr double kEarthFlattening = 1 / 298.257223563;

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;  // rows

Vector3 multiply(const Matrix3& m, const Vector3& v);
Matrix3 multiply(const Matrix3& a, const Matrix3& b);
Vector3 unitVector(double longitude, double latitude);  // spherical -> unit vector
double lengthOf(const Vector3& v);

// --- time ----------------------------------------------------------------------
// Julian day number of 0 h of a Gregorian calendar date (proleptic before 1582).
// In: year (astronomical, 0 = 1 BC), month 1..12, day 1..31.
// Result: JD, ends in .5. Reference: Meeus, Astronomical Algorithms, ch. 7
// (Example 7.a: 1957 October 4.81 = 2436116.31).
double julianDayOfDate(double year, double month, double day);

// Universal Time of a local mean solar time.
// In: the date's JD at 0 h, local mean solar time in hours, longitude in
// degrees WEST positive. Result: JD (UT1), solar time + longitude / 15 h later.
double universalFromSolar(double julianDay0h, double solarHours, double longitudeWestDegrees);

// The decimal year of a UT Julian day, for the polynomials of Delta T.
double decimalYear(double julianDayUt);

// Delta T = TT - UT1 in seconds. In: decimal year. Result: seconds (about
// 13.7 in 1800, -2.8 in 1900, 63.8 in 2000). Reference: Espenak & Meeus 2006,
// "Five Millennium Canon of Solar Eclipses", the polynomial expressions.
double deltaTSeconds(double year);

// Terrestrial Time of a UT1 Julian day: JD (TT).
double terrestrialFromUniversal(double julianDayUt);

// Earth rotation angle. In: JD (UT1). Result: radians, 0..2 pi.
// Reference: IERS Conventions 2010 eq. 5.15, ERFA eraEra00.
double earthRotationAngle(double julianDayUt);

// Greenwich mean sidereal time, IAU 2006. In: JD (UT1) and JD (TT).
// Result: radians, 0..2 pi. Reference: Capitaine et al. 2003/2005, ERFA eraGmst06.
double greenwichMeanSidereal(double julianDayUt, double julianDayTt);

// Mean obliquity of the ecliptic, IAU 2006. In: JD (TT). Result: radians
// (0.40909280 at J2000). Reference: Hilton et al. 2006, ERFA eraObl06.
double meanObliquity(double julianDayTt);

// Nutation in longitude and obliquity.
struct Nutation {
    double longitude = 0;  // delta psi, radians
    double obliquity = 0;  // delta epsilon, radians
};
// In: JD (TT). Result: radians, within +-0.0001. Reference: the IAU 1980
// series as given in Meeus ch. 22, table 22.A (Example 22.a: 1987 April 10
// 0h TD, delta psi = -3.788", delta epsilon = +9.443").
Nutation nutation(double julianDayTt);

// Equation of the equinoxes (apparent minus mean sidereal time). In: delta psi
// (radians), mean obliquity (radians), JD (TT). Result: radians, within
// +-0.00009. Reference: IERS Conventions 2003 eq. 5.33, ERFA eraEe06a, with
// the two largest complementary terms.
double equationOfEquinoxes(const Nutation& n, double meanObliquityRad, double julianDayTt);

// --- orientation ---------------------------------------------------------------------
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

// --- the Sun, the planets and the Moon -------------------------------------------
enum class VsopBody : std::size_t { Mercury, Venus, Earth, Mars, Jupiter, Saturn };

// Heliocentric ecliptic position of J2000. In: the body and JD (TT).
// Result: rectangular coordinates in AU. Reference: VSOP87B (Bretagnon &
// Francou 1988), truncated; Meeus ch. 32.
Vector3 heliocentricEcliptic(VsopBody body, double julianDayTt);

// Position and velocity together, by the series and their derivatives in
// one pass. In: the body and JD (TT). Result: AU and AU per day, the
// ecliptic and equinox of J2000 (rectangular).
struct EclipticState {
    Vector3 position{};
    Vector3 velocity{};
};
EclipticState heliocentricState(VsopBody body, double julianDayTt);

// The Earth's heliocentric velocity in the ICRS. In: JD (TT). Result: AU per
// day (about 0.0172 in length), from the derivative of the VSOP87 series.
Vector3 earthVelocity(double julianDayTt);

// Geocentric astrometric position of a planet in the ICRS with the light
// time: the planet where it was when the light left it. In: the planet (not
// the Earth), JD (TT). Result: AU. Reference: Meeus ch. 33 (light time by iteration).
Vector3 planetGeocentric(VsopBody planet, double julianDayTt);
// The same with the Earth's heliocentric ecliptic position at that instant
// given; the light time taken back along the planet's velocity (within 0.05"
// of the planet's place at the earlier instant).
Vector3 planetGeocentric(VsopBody planet, double julianDayTt, const Vector3& earthEcliptic);
// The Sun's geocentric astrometric position in the ICRS, AU.
Vector3 sunGeocentric(double julianDayTt);
Vector3 sunGeocentric(const Vector3& earthEcliptic);

// Geocentric place of the Moon on the mean ecliptic and equinox of date.
struct MoonEcliptic {
    double longitude = 0;   // lambda, radians, 0..2 pi
    double latitude = 0;    // beta, radians
    double distanceKm = 0;  // Delta, km (356 000..407 000)
};
// In: JD (TT). Reference: Meeus ch. 47 (ELP-2000/82 truncated), Example 47.a:
// 1992 April 12 0h TD: lambda = 133.162655, beta = -3.229126 deg, 368409.7 km.
MoonEcliptic moonEcliptic(double julianDayTt);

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

// --- the observer ----------------------------------------------------------------------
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
