// Text and numbers as they go into the SVG drawings.
#pragma once

#include <string>

#include "text/PrintfNumbers.h"

namespace nv {

// The characters XML gives a meaning, as entities.
inline std::string svgEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A coordinate with two decimals, or three.
inline std::string svgNumber(double v, int decimals = 2) {
    return fixedDecimals(v, decimals == 3 ? 3 : 2);
}

}  // namespace nv
