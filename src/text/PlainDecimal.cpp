// The one parser of plain decimal numbers.
#include "text/PlainDecimal.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace nv {

std::optional<double> plainDecimal(std::string_view text, DecimalSign sign) {
    std::string_view digits = text;
    if (sign == DecimalSign::Minus && !digits.empty() && digits[0] == '-') digits.remove_prefix(1);
    int points = 0;
    bool any = false;
    for (char c : digits) {
        if (c == '.') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            any = true;
        } else {
            return std::nullopt;
        }
    }
    if (!any || points > 1) return std::nullopt;
    // strtod reads all of such a text, as the screen's reading of a typed
    // number does; the browser's C++ library has no floating-point from_chars.
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace nv
