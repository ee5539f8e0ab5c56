// The chart step: side panel, horizon circle, compass and the objects.
#pragma once

#include "startup/Program.h"

namespace nv {

// The whole step from the observation: time base, the seven bodies, the
// panel, the circle, the compass and the pass over the objects.
void drawChart(Program& program);
// A time-lapse step after advanceHours: the Moon, its phase, the sidereal
// angle, then the pass.
void resumeChartForLapse(Program& program);
// The pass that completes a stopped time-lapse (from shared.firstObject).
void completeLapse(Program& program);

}  // namespace nv
