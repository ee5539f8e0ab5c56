// The Sun's and the Moon's symbols and the 8 x 8 glyphs.
#pragma once

#include "state/Program.h"

namespace nv {

// object 1 draws the Moon (with shared.moonPhase), any other the Sun; erase
// draws the same shape in colour 0.
void drawSunMoonSymbol(Program& program, int object, double x, double y, bool erase);
// Glyph 1..24 covering x = left..left+7, y = top+1..top+8, in the foreground colour.
void drawGlyph(Program& program, int glyph, double left, double top);
// The same in colour 1.
void drawGlyphInColour1(Program& program, int glyph, double left, double top);

}  // namespace nv
