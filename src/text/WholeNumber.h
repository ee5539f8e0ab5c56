// Reading a whole number written plainly, as a command-line option or a data
// file writes one.
#pragma once

#include <string_view>

namespace nv {

// Whether the whole of text is a whole number that a long long holds: an
// optional leading minus and decimal digits, nothing else (no blanks, no
// plus, no point). value is set when it is, and left as it was when not.
bool wholeNumber(std::string_view text, long long& value);

}  // namespace nv
