// The screen-aspect calibration offered on the first use of the program.
#pragma once

#include "state/Program.h"

namespace nv {

// Shows "T9" and three test ellipses, asks for the roundest, sets the screen
// scale from the answer and rewrites "ESCL".
void calibrateScreen(Program& program);

}  // namespace nv
