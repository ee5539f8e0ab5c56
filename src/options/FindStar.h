// Option 1, find a star by name: the user types a name and the object blinks
// on the chart.
#pragma once

#include "options/FindStarSearch.h"
#include "state/Program.h"

namespace nv {

// The search limit of the chart on the screen.
inline int findSearchLimit(const SharedState& shared) {
    return findSearchLimit(shared.zoomLevel, shared.chartObjectCount);
}

// Makes object k blink on the chart (18 half-cycles with a short tone each)
// and leaves it as the chart shows it.
void blinkObject(Program& program, int k);

}  // namespace nv
