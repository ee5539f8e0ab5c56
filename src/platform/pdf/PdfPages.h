// SVG pages drawn into one PDF by librsvg on a cairo PDF surface: each page
// the size its SVG gives, so the PDF is the same drawing as the SVG.
#pragma once

#include <string>
#include <vector>

namespace nv {

// The pages drawn as the bytes of one PDF; on a failure error says why.
bool svgPagesAsPdf(const std::vector<std::string>& svgPages, std::string& bytes,
                   std::string& error);

}  // namespace nv
