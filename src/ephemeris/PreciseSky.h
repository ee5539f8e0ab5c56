// The precise sky of one instant and place: everything a chart needs folded
// into one site (the Earth's orientation, the observer, the aberration), the
// apparent topocentric places of the seven bodies and the stars' places.
#pragma once

#include "ephemeris/Ephemeris.h"
#include "ephemeris/PreciseFrames.h"

namespace nv::precise {

// The years the precise sky is held to: within them every body and star
// stays within 0.05 degrees of Astronomy Engine 2.1.19 (measured, the Moon
// the first to leave it: 0.048 deg in 1100, 0.045 in 3000, 0.052 in 3025;
// bench/peer/range.js). Outside, its series' secular terms part from the
// sky by more each century, and charts are drawn in the classic sky.
inline constexpr double kPreciseFirstYear = 1100;
inline constexpr double kPreciseLastYear = 3000;
// Whether the precise sky serves a date of this year (of the Gregorian
// calendar, as the data entry takes it).
inline bool preciseSkyServes(double year) {
    return year >= kPreciseFirstYear && year <= kPreciseLastYear;
}

// atan2(y, x): -pi..pi, within 4e-15 of the library's, 0 for (0, 0). The
// batch's polynomial of the angle of a unit vector in the first quadrant
// (FastTrig.h), then the quadrant: two or three times quicker than the
// library's, and a star's place takes two. Reference: Cody and Waite's
// reduction as in FastTrig.h.
double angleOf(double y, double x);

// One chart's instant and place.
struct Site {
    double julianDayUt = 0;      // UT1
    double julianDayTt = 0;      // TT
    double geodeticLatitude = 0; // radians
    double localSidereal = 0;    // local apparent sidereal time, radians 0..2 pi
    Nutation nutation;
    double meanObliquity = 0;
    Matrix3 precessionNutation{};  // ICRS -> true equator and equinox of date
    Matrix3 icrsToHorizon{};       // ICRS -> (north, east, up)
    Vector3 velocityOverC{};       // the Earth's velocity / c, ICRS
    Vector3 aberrationHorizon{};   // the same in the horizon frame
    Vector3 aberrationOfDate{};    // the same on the true equator of date
    Vector3 earthEcliptic{};       // the Earth from the Sun, VSOP87 frame, AU
    Vector3 observerAu{};          // the observer from the Earth's centre, true of date
};

// Everything of the instant and place that every object shares.
// In: JD (UT1), geodetic latitude (radians), longitude in degrees WEST positive.
// Result: the site; localSidereal 0..2 pi. Reference: ERFA eraPnm06a,
// eraGst06a-like (GMST + equation of the equinoxes), eraAb's first order.
Site makeSite(double julianDayUt, double geodeticLatitude, double longitudeWestDegrees);

// The bodies as the program numbers them: 1 the Moon, 2 the Sun, 3..7
// Mercury, Venus, Mars, Jupiter, Saturn.
inline constexpr int kFirstBody = 1;
inline constexpr int kLastBody = 7;

struct Place {
    Vector3 trueOfDate{};       // topocentric, true equator of date, AU
    double rightAscension = 0;  // topocentric apparent, radians 0..2 pi
    double declination = 0;     // radians
    double distanceAu = 0;      // from the observer
    AltAz horizontal;           // no refraction
};

// The apparent topocentric place of a body. In: the site, the body 1..7.
// Result: the place on the true equator of date from the observer (AU,
// radians) and its altitude and azimuth. Reference: Meeus ch. 33 (planets,
// light time and aberration), 40 (topocentric places), 47 (the Moon).
Place bodyPlace(const Site& site, int body);

// The Moon's illuminated fraction, 0..1, from the geocentric directions of
// the Moon and the Sun and their distances. Reference: Meeus ch. 48 (48.1-48.3).
double moonIlluminatedFraction(const Site& site);

// A star of the catalogue seen from the site: one matrix and one vector for
// the chart. In: ICRS/J2000 right ascension and declination (radians).
// Result: altitude -pi/2..pi/2, azimuth 0..2 pi from north through east (no
// refraction). Reference: ERFA eraAtci13 + eraAtioq without refraction.
AltAz starAltAz(const Site& site, double rightAscension, double declination);
// The same from the star's unit vector (unitVector of its catalogue place).
AltAz starAltAz(const Site& site, const Vector3& catalogueDirection);
// The same star's apparent place on the true equator and equinox of date.
// Result: right ascension 0..2 pi, declination -pi/2..pi/2 (radians).
void starApparent(const Site& site, double rightAscension, double declination,
                  double& apparentRightAscension, double& apparentDeclination);

// The same from the star's unit vector (unitVector of its catalogue place,
// worked out once): nine multiply-adds and two arctangents.
void starApparent(const Site& site, const Vector3& catalogueDirection,
                  double& apparentRightAscension, double& apparentDeclination);

// The right ascension and declination on the true equator of date of a
// horizontal direction (the inverse of altAzOf for the site). In: altitude
// and azimuth (radians). Result: 0..2 pi and -pi/2..pi/2.
void equatorialOfAltAz(const Site& site, const AltAz& place, double& rightAscension,
                       double& declination);

}  // namespace nv::precise
