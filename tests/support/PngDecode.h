// Reads back a PNG file the program wrote, whatever colour type it chose
// (grey, RGB or palette at 1 to 8 bits), into 0xRRGGBB pixels, so tests can
// compare pictures rather than encodings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nv::test {

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // empty when the file could not be read
    std::string problem;
};

DecodedPng decodePngFile(const std::filesystem::path& path);

}  // namespace nv::test
