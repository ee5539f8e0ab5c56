// The chart options of the menu. Each returns to the menu's idle prompt.
#pragma once

#include "state/Program.h"

namespace nv {

void runTimeLapse(Program& program);         // 0
void findStarByName(Program& program);       // 1
void identifyObject(Program& program);       // 2
void zoomIntoZone(Program& program);         // 3
void locateConstellation(Program& program);  // 4

}  // namespace nv
