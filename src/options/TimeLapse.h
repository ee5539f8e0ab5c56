// Option 0, the time-lapse: the pieces that can be used and tested alone.
#pragma once

#include "state/Program.h"

namespace nv {

// Moves the date of the observation across midnight after a step of
// `interval` hours that ended at `timeOfDay` (0 <= timeOfDay < 24). A step
// forwards that ends exactly at 0 h has passed midnight; one backwards that
// ends there has not. Month lengths come from entries 13..24 of the table.
void rollDate(Observation& observation, double interval, double timeOfDay,
              const MonthTable& months);

// One step of the lapse: the hours, the time base, the panel lines for the
// official time, the solar time and the date, then the chart pass.
void lapseStep(Program& program);

}  // namespace nv
