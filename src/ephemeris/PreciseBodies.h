// The precise sky's Sun, planets and Moon from published series: VSOP87B
// for the Earth and the planets, ELP-2000/82 as truncated by Meeus for the
// Moon. Pure functions of plain values in double precision.
#pragma once

#include <cstddef>

#include "ephemeris/PreciseFrames.h"

namespace nv::precise {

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

}  // namespace nv::precise
