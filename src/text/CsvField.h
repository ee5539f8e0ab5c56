// Fields of the CSV files the program writes (the replay's object lists, the
// exporter's tables).
#pragma once

#include <string>
#include <string_view>

namespace nv {

// A text field: as it is, or in double quotes with inner quotes doubled when
// it holds a comma, a quote or a line end.
std::string csvField(std::string_view text);

}  // namespace nv
