// The places of a chart's objects: one function of the catalogue, the
// instant and place of the time base, and the sky chosen, into the chart's
// state. The catalogue is only read.
#pragma once

#include "state/Program.h"

namespace nv {

// The places of a whole chart: the Sun, the Moon and the planets at the
// time base's instant, the stars from the catalogue, and the sidereal angle
// (in the precise sky the local apparent sidereal time and every place
// apparent of date seen from the place, at the moment to the second the
// observation came with when it is the chart's, chart.exactMoment). Sets time.centuries and
// time.siderealAngle; returns the Moon's phase (computeMoonPhase). lapsing:
// a time-lapse is running, so the classic Moon is worked out again at the end.
// The precise sky only in the years it serves (precise::preciseSkyServes),
// the classic sky in any other: chart.drawnSky says which it was.
int placeChartObjects(const Tables& catalogue, const Observation& obs, TimeBase& time,
                      const SkyChoice& sky, bool lapsing, ChartState& chart);

// A time-lapse step after advanceHours, in the sky its chart was drawn in
// (chart.drawnSky): in the classic sky the Moon and the sidereal angle move
// and the rest stays as the chart left it; in the precise sky every place
// is worked out again for the new instant. Returns
// the Moon's phase.
int moveChartObjects(const Tables& catalogue, const Observation& obs, TimeBase& time,
                     const SkyChoice& sky, bool lapsing, ChartState& chart);

}  // namespace nv
