// Option 4, locate a constellation (being written).
#include "options/Options.h"

namespace nv {
void locateConstellation(Program&) {}
}  // namespace nv
