#include "startup/Version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef NV_VERSION
#error "the build defines NV_VERSION from the project's version"
#endif

namespace nv {

const char* programVersion() { return NV_VERSION; }

std::optional<int> answerCommonOption(std::string_view arg, const char* program,
                                      const char* usage) {
    if (arg != "-h" && arg != "--help" && arg != "--version") return std::nullopt;
    errno = 0;
    if (arg == "--version") {
        std::printf("%s %s\n", program, programVersion());
    } else {
        std::fputs(usage, stdout);
    }
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    const int error = errno;
    std::fprintf(stderr, "%s: cannot write standard output%s%s\n", program, error != 0 ? ": " : "",
                 error != 0 ? std::strerror(error) : "");
    return 1;
}

}  // namespace nv
