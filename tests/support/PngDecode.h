// A PNG reader for the tests: checks the signature, every chunk's CRC and the
// image header, inflates the image data and undoes the row filters, so that
// pictures are compared by their pixels whatever way they were encoded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nv::test {

// The big-endian 32-bit number at byte `at` of s (PNG lengths, CRCs, sizes).
std::uint32_t be32(const std::string& s, std::size_t at);

struct DecodedPng {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0;                 // 2 RGB, 3 palette
    std::vector<std::uint32_t> rgb;     // width * height, 0xRRGGBB
    std::vector<std::uint32_t> palette; // the PLTE entries of a palette image
    std::string problem;                // set by decodePngFile when it fails
};

// Non-interlaced RGB at 8 bits and palette images at 1, 2, 4 or 8 bits. On
// failure returns false and says why in `problem`.
bool decodePng(const std::string& bytes, DecodedPng& out, std::string& problem);

// Reads and decodes a file; on failure rgb is empty and problem says why.
DecodedPng decodePngFile(const std::filesystem::path& path);

}  // namespace nv::test
