// The chart step: side panel, horizon circle, compass and the objects.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "state/Program.h"

namespace nv {

// Panel rows the time-lapse rewrites too: a time at row `row`, column 63
// ("21 h. , 30 m."), and the date at row 2; `tail` follows (the time-lapse
// adds blanks that cover a longer earlier text).
void printPanelTime(Platform& io, int row, double hours, double minutes, std::string_view tail);
void printPanelDate(Platform& io, const Observation& obs, std::string_view tail);

// The panel's official time in the observation's own zone, on rows 8 and 9:
// the offset from UTC ("UTC-3", "UTC+5:45", with " VERANO" in summer time)
// and the zone's time of day to the nearest minute, at a solar time reached
// from the chart's (a time-lapse's steps). A tail (blanks) covers a longer
// text of the step before; the label is then padded to kZoneLabelWidth.
inline constexpr std::size_t kZoneLabelWidth = 18;
void printZoneTimeRows(Platform& io, const WallClock& clock, double solarHours,
                       std::string_view tail);


// The whole step from the observation: time base, the seven bodies, the
// panel, the circle, the compass and the pass over the objects.
void drawChart(Program& program);
// A time-lapse step after advanceHours: the Moon, its phase, the sidereal
// angle, then the pass.
void resumeChartForLapse(Program& program);
// The pass that completes a stopped time-lapse (from shared.firstObject).
void completeLapse(Program& program);

}  // namespace nv
