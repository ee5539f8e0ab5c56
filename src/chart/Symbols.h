// The objects' symbols on the chart: a star's pixels by zoom level, the
// Sun's and the Moon's symbols, and the 8 x 8 glyphs.
#pragma once

#include <cstddef>
#include <optional>

#include "state/Program.h"

namespace nv {

// What an object's symbol adds to its own pixel at a zoom level: the pixel on
// the right when its magnitude is below symbolLimitRight[level], also the one
// on the left when below symbolLimitLeft[level], and for a body (objects
// 1..7) with both, a ring of radius 2 from level 2 on.
struct StarSymbol {
    bool right = false;
    bool left = false;
    bool ring = false;
};
// In the header, so that the chart pass has the three answers in registers.
inline StarSymbol starSymbol(const Tables& tables, int level, int object) {
    const auto L = static_cast<std::size_t>(level);
    const double magnitude =
        tables.astro[static_cast<std::size_t>(object)].magnitudeHundredths / 100.0;
    StarSymbol symbol;
    symbol.right = magnitude < tables.symbolLimitRight[L];
    symbol.left = symbol.right && magnitude < tables.symbolLimitLeft[L];
    symbol.ring = symbol.left && object <= 7 && level >= 2;
    return symbol;
}

// Draws the symbol's added pixels around (x, y), in the foreground colour
// when no colour is given.
void drawStarSymbol(Platform& io, const StarSymbol& symbol, double x, double y,
                    std::optional<int> colour = {});

// object 1 draws the Moon (with shared.moonPhase), any other the Sun; erase
// draws the same shape in colour 0.
void drawSunMoonSymbol(Program& program, int object, double x, double y, bool erase);
// Glyph 1..24 covering x = left..left+7, y = top+1..top+8, in the foreground colour.
void drawGlyph(Program& program, int glyph, double left, double top);
// The same in colour 1.
void drawGlyphInColour1(Program& program, int glyph, double left, double top);

}  // namespace nv
