// The SHA-256 digests of the data files the build installs, recorded by the
// build from the files it copies, so a damaged copy in a data folder is told
// from the file that shipped.
#pragma once

#include <string_view>

namespace nv {

// The digest (64 lower-case hexadecimal digits) of the shipped file of this
// name; empty when no file of that name ships.
std::string_view installedDigest(std::string_view name);

}  // namespace nv
