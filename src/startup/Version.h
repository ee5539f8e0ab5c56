// The project's version, as the build system knows it ("0.1").
#pragma once

namespace nv {

const char* programVersion();

}  // namespace nv
