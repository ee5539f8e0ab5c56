// The chart's objects in the precise sky: the apparent topocentric places of
// the seven bodies and the stars for the chart's instant and place, written
// into the object table where the projection and every option find them.
#pragma once

#include <cstddef>

#include "ephemeris/PreciseStars.h"
#include "state/Program.h"

namespace nv {

// The site of the observation at the time base's solar time: UT from the
// local mean solar time and longitude, the geodetic latitude as entered.
precise::Site preciseSiteOf(const Observation& obs, double solarHours);

// Replaces the right ascensions and declinations of every object with their
// apparent places of date seen from the place (refracted when asked), the
// sidereal angle with the local apparent sidereal time and the Moon's phase
// with the one of those places.
void applyPreciseSky(Program& program);

// The stars' apparent places of date of the last precise chart written into
// the table, where the chart placed the stars without them (nothing to do
// otherwise). Whatever reads the stars' right ascensions and declinations
// after a chart (the options, the exports) settles them first.
void settlePreciseStars(Program& program);

// The chart positions of the stars firstStar.. of the last precise chart, in
// order into the jobs' chartX and chartY (while starsPending).
void projectPreciseStars(const Program& program, int firstStar, ProjectionJob* jobs,
                         std::size_t count);

// After precise charts, a classic one: the stars' catalogue places back in
// the table (nothing to do when no precise chart was drawn).
void restoreCatalogue(Program& program);

// The mark of the precise sky on the panel's free row.
void printPreciseMark(Platform& io);

}  // namespace nv
