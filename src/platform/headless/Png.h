// A small PNG encoder for screen snapshots: 8-bit RGB, no interlace, every
// row unfiltered, compressed with zlib.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nv {

// rgb holds width * height pixels, row by row, as 0xRRGGBB.
std::string encodePng(int width, int height, const std::vector<std::uint32_t>& rgb);

// Writes encodePng's bytes to path; false if the file cannot be written.
bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint32_t>& rgb);

}  // namespace nv
