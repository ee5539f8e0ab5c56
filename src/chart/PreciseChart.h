// The chart's objects in the precise sky: the apparent topocentric places of
// the seven bodies and the stars for the chart's instant and place, written
// into the chart's state where the projection and every option find them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "ephemeris/PreciseStars.h"
#include "ephemeris/SolarTime.h"
#include "state/Program.h"

namespace nv {

// The site of the observation at the time base's solar time: UT from the
// local mean solar time and longitude, the geodetic latitude as entered.
precise::Site preciseSiteOf(const Observation& obs, double solarHours);

// The moment an observation came with, to the second, for its precise
// charts: a moment of Universal Time (proleptic Gregorian), or none.
ExactMoment exactMomentOf(const Observation& obs, const std::optional<CivilMoment>& universal);

// The instant of a whole chart (JD UT1): the moment the observation came
// with when the chart is that observation's, else its date and solar time
// (to the minute) at its longitude.
double preciseChartUniversal(const Observation& obs, double solarHours, const ExactMoment& given);

// A whole precise chart begins: its instant and solar time, from which its
// time-lapse steps count (a step that crosses midnight has moved the date
// and the solar time both; the hours since the chart move neither twice).
void startPreciseChart(const Observation& obs, double solarHours, ChartState& chart);

// Every object's apparent place of date seen from the place (refracted when
// asked) at the chart's instant (startPreciseChart) moved by the solar hours
// since, into the chart's state, from the catalogue's places of the stars;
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

// Under a chart drawn in the classic sky because the precise one does not
// serve its year: the panel without the precise sky's mark, and on the
// message row, in the idle prompt's place, why and the key of the menu.
void printClassicForTheYear(Platform& io);
// "CIELO PRECISO SOLO DE 1100 A 3000: ESTA CARTA ES LA CLASICA. PULSA M: MENU"
std::string classicForTheYearNote();

}  // namespace nv
