// The Sun's and the Moon's pixel symbols, and the 8 x 8 glyphs.
#include "chart/Symbols.h"

#include <array>
#include <initializer_list>

namespace nv {

namespace {

struct SymbolRow {
    int dy;
    std::initializer_list<int> dx;
};

// The Sun: a 15-pixel bar, a 7-pixel upright and four short slanting rays.
const std::array<SymbolRow, 7> kSunRows = {{
    {-3, {0}},
    {-2, {-5, -4, 0, 4, 5}},
    {-1, {-3, -2, 0, 2, 3}},
    {0, {-7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7}},
    {1, {-3, -2, 0, 2, 3}},
    {2, {-5, -4, 0, 4, 5}},
    {3, {0}},
}};

// The Moon's whole disc, 8 pixels across and 4 high.
const std::array<SymbolRow, 4> kMoonRows = {{
    {-1, {-1, 0, 1, 2}},
    {0, {-3, -2, -1, 0, 1, 2, 3, 4}},
    {1, {-3, -2, -1, 0, 1, 2, 3, 4}},
    {2, {-1, 0, 1, 2}},
}};

template <std::size_t N>
void plotRows(Platform& io, const std::array<SymbolRow, N>& rows, double x, double y, int colour) {
    for (const SymbolRow& row : rows) {
        for (int dx : row.dx) io.pset(x + dx, y + row.dy, colour);
    }
}

void plotGlyph(Program& program, int glyph, double left, double top, std::optional<int> colour) {
    // A glyph number comes from data (a name's code letter): one outside the
    // table draws nothing.
    if (glyph < 1 || glyph > kGlyphCount) return;
    const auto& cells = program.tables.glyphs[static_cast<std::size_t>(glyph)];
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            if (cells[column][row] == 1) program.io.pset(left + column - 1, top + row, colour);
        }
    }
}

}  // namespace

void drawStarSymbol(Platform& io, const StarSymbol& symbol, double x, double y,
                    std::optional<int> colour) {
    if (symbol.right) io.pset(x + 1, y, colour);
    if (symbol.left) io.pset(x - 1, y, colour);
    if (symbol.ring) io.circle(x, y, 2, colour);
}

void drawSunMoonSymbol(Program& program, int object, double x, double y, bool erase) {
    Platform& io = program.io;
    const int colour = erase ? 0 : 1;
    if (object != 1) {
        plotRows(io, kSunRows, x, y, colour);
        return;
    }
    plotRows(io, kMoonRows, x, y, colour);
    const int phase = program.shared.moonPhase;
    if (erase || phase == 2) return;
    // The dark part: four points on the two middle rows, placed by the phase.
    for (int dy = 0; dy <= 1; ++dy) {
        for (int dx = -2 * phase - 1; dx <= -2 * phase + 2; ++dx) io.preset(x + dx, y + dy);
    }
}

void drawGlyph(Program& program, int glyph, double left, double top) {
    plotGlyph(program, glyph, left, top, std::nullopt);
}

void drawGlyphInColour1(Program& program, int glyph, double left, double top) {
    plotGlyph(program, glyph, left, top, 1);
}

}  // namespace nv
