// The chart step: side panel, horizon circle, compass and the objects.
#pragma once

#include <string_view>

#include "state/Program.h"

namespace nv {

// Panel rows the time-lapse rewrites too: a time at row `row`, column 63
// ("21 h. , 30 m."), and the date at row 2; `tail` follows (the time-lapse
// adds blanks that cover a longer earlier text).
void printPanelTime(Platform& io, int row, double hours, double minutes, std::string_view tail);
void printPanelDate(Platform& io, const Observation& obs, std::string_view tail);

// The whole step from the observation: time base, the seven bodies, the
// panel, the circle, the compass and the pass over the objects.
void drawChart(Program& program);
// A time-lapse step after advanceHours: the Moon, its phase, the sidereal
// angle, then the pass.
void resumeChartForLapse(Program& program);
// The pass that completes a stopped time-lapse (from shared.firstObject).
void completeLapse(Program& program);

}  // namespace nv
