/*
 * Gives the screen's picture and its border colour as RGB, both put through the night recolouring
 * when night is set, so they match.
 */
#include "platform/ShownScreen.h"

#include "platform/NightColours.h"
#include "platform/VirtualScreen.h"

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
