// The screen-aspect calibration (being written).
#include "help/Calibration.h"

namespace nv {
void calibrateScreen(Program&) {}
}  // namespace nv
