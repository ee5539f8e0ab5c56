// SVG pages drawn into one PDF by librsvg on a cairo PDF surface: each page
// the size its SVG gives, so the PDF is the same drawing as the SVG.
#pragma once

#include <string>
#include <vector>

namespace nv {

// Writes the pages to file through a temporary file renamed over it; on a
// failure leaves any old file as it was and says why in error.
bool writeSvgPagesAsPdf(const std::vector<std::string>& svgPages, const std::string& file,
                        std::string& error);

}  // namespace nv
