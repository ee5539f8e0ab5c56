// The 8 x 8 text font of the emulated display, of our own design. The glyphs
// are kept in readable form (8 rows of '#' and '.') in FontGlyphs.inc.
#pragma once

#include <array>
#include <cstdint>

namespace nv {

// Row r (0..7) of a glyph, bit 7 = leftmost pixel.
using FontGlyph = std::array<std::uint8_t, 8>;

// The glyphs of characters 0..127 as fontGlyph gives them, and the glyph of
// any character beyond.
extern const std::array<FontGlyph, 128> kAsciiGlyphs;
const FontGlyph& glyphBeyondAscii(char32_t ch);

// The glyph for a character: printable ASCII, the Spanish letters and signs
// (Ñ ñ á é í ó ú ü Á É Í Ó Ú Ü ¿ ¡ º ª). Unknown characters give a small box;
// the zero character and the blank give an empty cell. In line: every
// character printed asks for one.
inline const FontGlyph& fontGlyph(char32_t ch) {
    return ch < 128 ? kAsciiGlyphs[ch] : glyphBeyondAscii(ch);
}

// True when the font has a real glyph for the character.
bool fontHasGlyph(char32_t ch);

}  // namespace nv
