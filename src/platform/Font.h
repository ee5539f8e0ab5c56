// The 8 x 8 text font of the emulated display, of our own design. The glyphs
// are kept in readable form (8 rows of '#' and '.') in FontGlyphs.inc.
#pragma once

#include <array>
#include <cstdint>

namespace nv {

// Row r (0..7) of a glyph, bit 7 = leftmost pixel.
using FontGlyph = std::array<std::uint8_t, 8>;

// The glyph for a character: printable ASCII, the Spanish letters and signs
// (Ñ ñ á é í ó ú ü Á É Í Ó Ú Ü ¿ ¡ º ª). Unknown characters give a small box;
// the zero character and the blank give an empty cell.
const FontGlyph& fontGlyph(char32_t ch);

// True when the font has a real glyph for the character.
bool fontHasGlyph(char32_t ch);

}  // namespace nv
