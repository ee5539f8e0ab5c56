// The project's version, as the build system knows it ("0.1").
#pragma once

#include <optional>
#include <string_view>

namespace nv {

const char* programVersion();

// The options every program takes: -h or --help prints usage, --version
// prints "<program> <version>", both on standard output, and the exit status
// is 0; any other argument gives nothing and is the caller's.
std::optional<int> answerCommonOption(std::string_view arg, const char* program,
                                      const char* usage);

}  // namespace nv
