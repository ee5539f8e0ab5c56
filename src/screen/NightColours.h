// Night vision: every colour turned into a red of the same brightness
// (ITU-R BT.601 weights, rounded), on black. The palette's order of
// brightness is kept and its sixteen colours stay sixteen reds, so every
// text and symbol stays readable for dark-adapted eyes. The web page applies
// the same rule to its canvas.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace nv {

inline std::uint32_t nightRgb(std::uint32_t rgb) {
    const double brightness = 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) +
                              0.114 * (rgb & 0xFF);
    return static_cast<std::uint32_t>(std::lround(brightness)) << 16;
}

inline void toNightColours(std::vector<std::uint32_t>& rgb) {
    for (std::uint32_t& pixel : rgb) pixel = nightRgb(pixel);
}

}  // namespace nv
