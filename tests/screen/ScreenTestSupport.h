// Small helpers for the screen tests: a picture of a screen region as text,
// the set of lit pixels, a block's colours.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen/VirtualScreen.h"

namespace nv::test {

using Pixel = std::pair<int, int>;  // (x, y)

// One string per row: '.' for colour 0, '#' for colour 1 in mode 2, the
// colour's digit in mode 1.
inline std::vector<std::string> picture(const VirtualScreen& s, int x0, int y0, int w, int h) {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x) {
            const int p = s.pixel(x, y);
            row += p == 0 ? '.' : (s.mode() == 2 && p == 1) ? '#' : static_cast<char>('0' + p);
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::set<Pixel> litPixels(const VirtualScreen& s) {
    std::set<Pixel> lit;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            if (s.pixel(x, y) != 0) {
                lit.insert({x, y});
            }
        }
    }
    return lit;
}

inline std::vector<int> allPixels(const VirtualScreen& s) {
    std::vector<int> all;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            all.push_back(s.pixel(x, y));
        }
    }
    return all;
}

// A block's colour indices, row by row.
inline std::vector<std::uint8_t> blockColours(const ScreenBlock& b) {
    std::vector<std::uint8_t> all;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            all.push_back(static_cast<std::uint8_t>(b.pixel(x, y)));
        }
    }
    return all;
}

}  // namespace nv::test
