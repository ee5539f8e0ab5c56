// The classic time base: days from the March equinox, the solar and
// official times, the latitude, the centuries since 1900 and the sidereal
// angle. Pure functions of plain values.
#pragma once

#include "ephemeris/Ephemeris.h"

namespace nv {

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

}  // namespace nv
