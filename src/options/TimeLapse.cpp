// Option 0, the time-lapse (being written).
#include "options/Options.h"

namespace nv {
void runTimeLapse(Program&) {}
}  // namespace nv
