// Option 3, zoom (being written).
#include "options/Options.h"

namespace nv {
void zoomIntoZone(Program&) {}
}  // namespace nv
