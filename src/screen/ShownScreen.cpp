/*
 * Takes finished RGB values from the screen and applies the night conversion to them afterwards,
 * so the stored colour indices stay unchanged.
 */
#include "screen/ShownScreen.h"

#include "screen/NightColours.h"
#include "screen/VirtualScreen.h"

namespace nv {

void renderShown(const VirtualScreen& screen, bool night, std::vector<std::uint32_t>& rgb) {
    screen.render(rgb);
    if (night) toNightColours(rgb);
}

std::uint32_t shownBorder(const VirtualScreen& screen, bool night) {
    const std::uint32_t border = screen.borderRgb();
    return night ? nightRgb(border) : border;
}

}  // namespace nv
