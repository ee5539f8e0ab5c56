// Reading a decimal number written plainly, as a data file or a command-line
// option writes one: digits with at most one point, nothing else.
#pragma once

#include <optional>
#include <string_view>

namespace nv {

enum class DecimalSign {
    None,   // the text is unsigned: a sign is not part of a plain decimal
    Minus,  // one leading minus may stand before the digits
};

// The value of text when the whole of it is a plain decimal: at least one
// digit, at most one point (".5" and "5." are decimals, a lone "." is not),
// and with DecimalSign::Minus an optional leading '-'. No blanks, no plus, no
// exponent, no "inf" or "nan"; nothing when it is not, or when its value is
// too large for a double (a few hundred digits).
std::optional<double> plainDecimal(std::string_view text, DecimalSign sign);

}  // namespace nv
