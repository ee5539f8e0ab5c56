// What tonight brings: the night that begins at the local solar noon of the
// date entered, as a CSV list of the rising, transit and setting of the Sun,
// the Moon and the planets and the Sun's twilights, in the precise sky.
#pragma once

#include <string>

#include "ephemeris/Ephemeris.h"
#include "state/WallClock.h"

namespace nv {

// "object,event,utc,solar_time,altitude_degrees,azimuth_degrees,illuminated,
// clock_time,zone" then SOL, LUNA, MERCURIO, VENUS, MARTE, JUPITER, SATURNO,
// each object's events in time order: utc as 1988-03-05T18:21:07Z,
// solar_time as HH:MM of local mean solar time, the place at the event
// (topocentric, no refraction), the Moon's illuminated fraction, and with a
// zone its clocks' reading as 2027-01-03T18:12:04-03:00 and its name (the
// reading empty past the zone's tables). A body that neither rises nor sets
// has one row always_up or never_up with no time and place.
std::string tonightCsv(const Observation& obs, const WallClock& clock = {});

// A zone's reading as ISO 8601 with its offset: "2027-01-03T18:12:04-03:00"
// (years beyond 0..9999 with their sign, an offset's seconds when it has them).
std::string isoClock(const ZoneReading& reading);

// A UT Julian day as ISO 8601 to the second with Z (proleptic Gregorian;
// years beyond 0..9999 with their sign; empty past some 300 million years).
std::string isoUtc(double julianDayUt);

}  // namespace nv
