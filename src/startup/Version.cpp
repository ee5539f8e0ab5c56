#include "startup/Version.h"

#include <cstdio>

#ifndef NV_VERSION
#error "the build defines NV_VERSION from the project's version"
#endif

namespace nv {

const char* programVersion() { return NV_VERSION; }

std::optional<int> answerCommonOption(std::string_view arg, const char* program,
                                      const char* usage) {
    if (arg == "-h" || arg == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (arg == "--version") {
        std::printf("%s %s\n", program, programVersion());
        return 0;
    }
    return std::nullopt;
}

}  // namespace nv
