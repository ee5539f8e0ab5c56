// Time base, Sun, Moon, planets and the chart projection: pure functions of
// plain values, no screen and no files.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/Numeric.h"

namespace nv {

// The chart x of an object below the horizon (chartY is left as it was).
inline constexpr int kNotOnChart = -5;

// The moment and place as typed: the date (day, month 1..12, year), local
// mean solar time in hours and minutes, the latitude in degrees and minutes
// (north positive, the minutes with the degrees' sign) and the longitude in
// degrees and minutes (west positive).
struct Observation {
    double day = 0, month = 0, year = 0;
    double hour = 0, minute = 0;
    double latitudeDegrees = 0, latitudeMinutes = 0;
    double longitude = 0, longitudeMinutes = 0;
};

// MonthTable, 1-based: 1..12 each month's offset in days from the March
// equinox, 13..24 each month's length in days.
using MonthTable = std::array<double, 25>;

// The official clock time in Spain.
struct OfficialTime {
    int officialHour = 0;    // 0..23
    int officialMinute = 0;  // 0..59
    std::string_view seasonWord = "INVIERNO";
};

struct TimeBase {
    double solarHours = 0;     // local mean solar time, h (0..24 as typed)
    double equinoxDays = 0;    // days since the March equinox, d (about 1..366)
    double centuries = 0;      // T, Julian centuries of 36525 d since 1900 January 0.5
    double siderealAngle = 0;  // local sidereal angle, rad, not reduced to one turn
    double latitudeRad = 0;    // rad, -1.57..1.57
    OfficialTime official;
};

struct Equatorial {
    double rightAscension = 0;  // radians, 0..2 PI
    double declination = 0;     // radians
};

// What the Sun's computation leaves for the Moon, the planets and a time-lapse.
struct SunState {
    double sunX = 0, sunY = 0;  // geocentric ecliptic rectangular, AU
    double cosEps = 1, sinEps = 0;  // of the obliquity of the ecliptic
    double meanAnomaly = 0;     // the Sun's M, radians
};

struct Orbit {
    double radius = 0;          // r, AU
    double trueLongitude = 0;   // l, radians
};

struct Ecliptic {
    double longitude = 0;  // lambda, radians, -PI/2..3 PI/2
    double latitude = 0;   // beta, radians, -PI/2..PI/2
};

// Elements of one orbit for a given moment: radians, except the semi-major
// axis in astronomical units.
struct OrbitalElements {
    double semiMajorAxis = 0;        // a
    double eccentricity = 0;         // e
    double inclination = 0;          // i
    double meanAnomaly = 0;          // M
    double perihelionLongitude = 0;  // varpi
    double nodeLongitude = 0;        // Omega
};

// --- time base ---------------------------------------------------------------
// Days since the March equinox, d, with the longitude's fraction of a day.
double computeEquinoxDays(const Observation& obs, const MonthTable& months);
// Local mean solar time, h.
double mergeSolarTime(const Observation& obs);
// From solar time (h), longitude (degrees, west positive) and month (1..12).
OfficialTime computeOfficialTime(double solarHours, double longitude, double month);
// The latitude, rad, held within -1.57..1.57.
double computeLatitudeRad(const Observation& obs);
// T, Julian centuries since 1900 January 0.5, from solar time in h.
double computeCenturies(const Observation& obs, double solarHours, const MonthTable& months);
// The local sidereal angle, rad (not reduced), from days (d) and hours (h).
double computeSiderealAngle(double equinoxDays, double solarHours);
// Moves the solar time (h) and the centuries by hours; equinoxDays stays.
void advanceHours(TimeBase& time, double hours);

// --- bodies ------------------------------------------------------------------
// a in AU, e, the angles in radians.
Orbit solveOrbit(double a, double e, double meanAnomaly, double perihelionLongitude);
// lambda and beta in radians.
Equatorial eclipticToEquatorial(double lambda, double beta, double cosEps, double sinEps);
// The inclination and the node's longitude in radians.
Ecliptic planetToEcliptic(const Orbit& orbit, double inclination, double nodeLongitude,
                          const SunState& sun);
// Orbital elements for T Julian centuries since 1900 January 0.5; A is the
// long-period argument of Jupiter and Saturn (longPeriodArgument).
OrbitalElements sunElements(double centuries);
double obliquity(double centuries);
double longPeriodArgument(double centuries);
OrbitalElements mercuryElements(double centuries);
OrbitalElements venusElements(double centuries);
OrbitalElements marsElements(double centuries);
OrbitalElements jupiterElements(double centuries, double longPeriodA);
OrbitalElements saturnElements(double centuries, double longPeriodA);
// The Sun for T centuries; fills the state kept for the Moon and planets.
Equatorial computeSun(double centuries, SunState& sun);
Equatorial computeMoon(double centuries, const SunState& sun);
// Mercury, Venus, Mars, Jupiter, Saturn in this order (objects 3..7).
std::array<Equatorial, 5> computePlanets(double centuries, const SunState& sun);
// 0 new, 1 first quarter, 2 full, -1 last quarter.
int computeMoonPhase(double moonRightAscension, double sunRightAscension);

// --- projection --------------------------------------------------------------
// The angles in radians. Sets chartX to kNotOnChart when the object is below
// the horizon (chartY untouched); otherwise sets chartX and chartY in 0..10000.
void projectObject(double rightAscension, double declination, double siderealAngle,
                   double latitudeRad, int& chartX, int& chartY);

// The observer's side of the projection, the same for every object of a
// pass: the sidereal angle (radians) and the sine and cosine of the latitude.
struct ProjectionSite {
    double siderealAngle = 0;
    double latitude = 0;
    double sinLatitude = 0;
    double cosLatitude = 1;
};
ProjectionSite projectionSite(double siderealAngle, double latitudeRad);

// A declination (radians) with its sine and cosine, worked out again only
// when the declination changes. The defaults are those of 0.
struct DeclinationTrig {
    double declination = 0;
    double sinDeclination = 0;
    double cosDeclination = 1;
};
inline const DeclinationTrig& refresh(DeclinationTrig& trig, double declination);

// The same projection from the parts above; gives exactly the result of the
// form with the declination and the latitude.
void projectObject(const ProjectionSite& site, double rightAscension, const DeclinationTrig& dec,
                   int& chartX, int& chartY);

// The horizontal coordinates behind projectObject's chart position, by the
// same steps: visible as projectObject decides it; the zenith distance z
// (radians, the chart distance from the centre is 10000 z / PI), the
// altitude PI / 2 - z, and the azimuth from north through east (0..2 PI).
struct HorizontalPlace {
    bool visible = false;
    double zenithDistance = 0;
    double altitude = 0;
    double azimuth = 0;
};
HorizontalPlace horizontalPlace(double rightAscension, double declination, double siderealAngle,
                                double latitudeRad);

// One object of a batch. In: the right ascension (radians), the declination
// with its sines, and chartY as it stands (kept when the object is below the
// horizon). Out: chartX, chartY as projectObject leaves them. No defaults, so
// that a pass's array of them costs nothing to set up.
struct ProjectionJob {
    double rightAscension;
    const DeclinationTrig* declination;
    int chartX;
    int chartY;
};
// Projects every job to exactly the result of projectObjectExactly, several
// at a time in vector registers with a polynomial cosine and arctangent; an
// object whose result those could change (near the horizon, the zenith, the
// meridian, the pole, or a coordinate near a half) takes the exact path.
// Returns how many did. The vectors hold four objects where the processor
// has AVX2 (quadBatchAvailable) and two otherwise, or two when asked; the
// results are the same.
enum class BatchWidth { widest, pairs };
bool quadBatchAvailable();
std::size_t projectObjects(const ProjectionSite& site, ProjectionJob* jobs, std::size_t count,
                           BatchWidth width = BatchWidth::widest);
// One object by the library's cos and atan, the reference of the batch.
void projectObjectExactly(const ProjectionSite& site, double rightAscension,
                          const DeclinationTrig& dec, int& chartX, int& chartY);

// An object of a chart: its place in the chart's sky at the chart's instant
// and place, and where the projection puts it.
struct ChartObject {
    double rightAscension = 0;   // radians
    double declination = 0;      // radians
    int chartX = 0;              // 0..10000, kNotOnChart below the horizon
    int chartY = 0;
};

struct ScreenPoint {
    double x = 0, y = 0;
};
// Pixel position of a chart position. In: chart units and the pixels per chart
// unit across. Out: x = horizontalScale x X, y = 190 - 0.019 x Y (floats).
// Inline: the chart pass calls it for every object it draws.
inline ScreenPoint toScreen(double chartX, double chartY, double horizontalScale) {
    return ScreenPoint{horizontalScale * chartX, 190 - verticalScale * chartY};
}

NV_ALWAYS_INLINE const DeclinationTrig& refresh(DeclinationTrig& trig, double declination) {
    // Compared bit for bit: one test, and -0 and 0 keep their own sines.
    std::uint64_t kept;
    std::uint64_t next;
    std::memcpy(&kept, &trig.declination, sizeof kept);
    std::memcpy(&next, &declination, sizeof next);
    if (kept != next) {
        trig.declination = declination;
        trig.sinDeclination = std::sin(declination);
        trig.cosDeclination = std::cos(declination);
    }
    return trig;
}

}  // namespace nv
