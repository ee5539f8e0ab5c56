// A small PNG encoder for screen snapshots: a picture of at most 256 colours
// (every screen of the program has at most 16) is written as a palette image
// of 1, 2, 4 or 8 bits a pixel, any other as 8-bit RGB; no interlace, every
// row unfiltered, compressed with zlib at its default level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nv {

// rgb holds width * height pixels, row by row, as 0xRRGGBB.
std::string encodePng(int width, int height, const std::vector<std::uint32_t>& rgb);

}  // namespace nv
