// The one parser of plain whole numbers.
#include "text/WholeNumber.h"

#include <charconv>

namespace nv {

bool wholeNumber(std::string_view text, long long& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    long long read = 0;
    const auto [p, ec] = std::from_chars(text.data(), end, read);
    if (ec != std::errc() || p != end) return false;
    value = read;
    return true;
}

}  // namespace nv
