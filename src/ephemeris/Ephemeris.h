// The plain values of the classic ephemeris: the observation as typed, the
// time base, places on the sky and on the chart, the state the Sun leaves
// for the Moon and the planets, orbital elements. The routines are in
// TimeBase.h, Bodies.h, Projection.h and Horizontal.h.
#pragma once

#include <array>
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

// An object of a chart: its place in the chart's sky at the chart's instant
// and place, and where the projection puts it.
struct ChartObject {
    double rightAscension = 0;   // radians
    double declination = 0;      // radians
    int chartX = 0;              // 0..10000, kNotOnChart below the horizon
    int chartY = 0;
};

}  // namespace nv
