// The screen's colours as a real display shows them: its pixels and its
// border colour, each turned into night colours when night vision is on. The
// window draws these, and saves them as its pictures; the exporter writes them.
#pragma once

#include <cstdint>
#include <vector>

namespace nv {

class VirtualScreen;

// The 640 x 200 pixels, row by row, 0xRRGGBB.
void renderShown(const VirtualScreen& screen, bool night, std::vector<std::uint32_t>& rgb);

std::uint32_t shownBorder(const VirtualScreen& screen, bool night);

}  // namespace nv
