#include "startup/Version.h"

#ifndef NV_VERSION
#error "the build defines NV_VERSION from the project's version"
#endif

namespace nv {

const char* programVersion() { return NV_VERSION; }

}  // namespace nv
