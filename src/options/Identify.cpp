// Option 2, identify the object under the circle (being written).
#include "options/Options.h"

namespace nv {
void identifyObject(Program&) {}
}  // namespace nv
