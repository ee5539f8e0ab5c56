// The chart's objects in the precise sky: the apparent topocentric places of
// the seven bodies and the stars for the chart's instant and place, written
// into the chart's state where the projection and every option find them.
#pragma once

#include <cstddef>

#include "ephemeris/PreciseStars.h"
#include "state/Program.h"

namespace nv {

// The site of the observation at the time base's solar time: UT from the
// local mean solar time and longitude, the geodetic latitude as entered.
precise::Site preciseSiteOf(const Observation& obs, double solarHours);

// Every object's apparent place of date seen from the place (refracted when
// asked) into the chart's state, from the catalogue's places of the stars;
// the local apparent sidereal time into time.siderealAngle. Unrefracted, the
// stars are left to the chart pass, which places them from the site
// (StarPlaces::fromSite). Returns the Moon's phase of those places.
int placePreciseObjects(const Tables& catalogue, const Observation& obs, TimeBase& time,
                        bool refraction, ChartState& chart);

// The stars' apparent places of date of the last precise chart written into
// the chart's state, where the chart placed the stars without them (nothing
// to do otherwise). Whatever reads the stars' right ascensions and
// declinations after a chart (the options, the exports) settles them first.
void settleStarPlaces(ChartState& chart);
void settlePreciseStars(Program& program);

// The chart positions of the stars firstStar.. of the last precise chart, in
// order into the jobs' chartX and chartY (while the stars are placed from the site).
void projectPreciseStars(const ChartState& chart, int firstStar, ProjectionJob* jobs,
                         std::size_t count);

// The mark of the precise sky on the panel's free row.
void printPreciseMark(Platform& io);

}  // namespace nv
