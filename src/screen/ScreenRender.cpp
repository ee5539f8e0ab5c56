// Rendering the emulated display: colour indices to RGB through the CGA
// colours and the mode 1 palettes, text mode drawn with the font.
#include <array>
#include <cstdint>
#include <vector>

#include "screen/Font.h"
#include "screen/VirtualScreen.h"

namespace nv {

namespace {

constexpr std::array<std::uint32_t, 16> kCgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// Colours 1..3 of mode 1: even palette green, red, brown; odd cyan, magenta, white.
constexpr std::array<std::array<std::uint32_t, 3>, 2> kMode1Palettes = {{
    {0x00AA00, 0xAA0000, 0xAA5500},
    {0x00AAAA, 0xAA00AA, 0xAAAAAA},
}};

}  // namespace

// Text mode is drawn from the cells and their glyphs alone; the graphics modes read pixel indices
// through at(). Assigning the full size first lets the caller's vector arrive with any size or
// content.
void VirtualScreen::render(std::vector<std::uint32_t>& rgb) const {
    rgb.assign(static_cast<std::size_t>(kDisplayWidth * kDisplayHeight), 0);
    if (mode_ == 0) {
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kMaxColumns; ++column) {
                const TextCell& c = cell(row, column);
                const FontGlyph& glyph = fontGlyph(c.ch);
                // A foreground can use all sixteen colours, a background only the first eight.
                const std::uint32_t fg = kCgaColours[c.foreground & 15u];
                const std::uint32_t bg = kCgaColours[c.background & 7u];
                for (int gy = 0; gy < 8; ++gy) {
                    // Index of the cell's leftmost pixel in this glyph row: row 2, column 3, gy 1
                    // gives (8 + 1) * 640 + 16 = 5776.
                    const auto base = static_cast<std::size_t>(
                        ((row - 1) * 8 + gy) * kDisplayWidth + (column - 1) * 8);
                    for (int gx = 0; gx < 8; ++gx) {
                        // Bit 7 is the leftmost pixel, so the mask moves right as gx grows.
                        const bool set = (glyph[static_cast<std::size_t>(gy)] & (0x80u >> gx)) != 0;
                        rgb[base + static_cast<std::size_t>(gx)] = set ? fg : bg;
                    }
                }
            }
        }
        return;
    }
    std::array<std::uint32_t, 4> colours{};
    if (mode_ == 1) {
        colours[0] = kCgaColours[static_cast<std::size_t>(background1_)];
        const auto& palette = kMode1Palettes[static_cast<std::size_t>(palette1_ & 1)];
        std::copy(palette.begin(), palette.end(), colours.begin() + 1);
    } else {
        // One bit a pixel reaches only entries 0 and 1, black and white.
        colours = {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF};
    }
    const int repeat = kDisplayWidth / width_;
    for (int y = 0; y < kDisplayHeight; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t colour =
                colours[static_cast<std::size_t>(at(x, y))];
            for (int k = 0; k < repeat; ++k) {
                rgb[static_cast<std::size_t>(y * kDisplayWidth + x * repeat + k)] = colour;
            }
        }
    }
}

std::uint32_t VirtualScreen::borderRgb() const {
    switch (mode_) {
        case 0:
            return kCgaColours[static_cast<std::size_t>(border_)];
        case 1:
            // Mode 1 has no separate border colour, so a new background recolours the border too.
            return kCgaColours[static_cast<std::size_t>(background1_)];
        default:
            return 0x000000;
    }
}

}  // namespace nv
