// The objects' symbols on the chart: a star's pixels by zoom level, the
// Sun's and the Moon's symbols, and the 8 x 8 glyphs.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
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
// The magnitudes, in hundredths, below a limit: m / 100.0 < limit exactly
// when m < hundredthsBelow(limit), for every int m (the division is
// monotonic). A NaN limit has none below it.
inline std::int64_t hundredthsBelow(double limit) {
    constexpr double kFar = 1e12;  // far beyond the hundredths of any int
    if (!(limit > -kFar)) return std::numeric_limits<std::int64_t>::min();
    if (limit > kFar) return std::numeric_limits<std::int64_t>::max();
    auto bound = static_cast<std::int64_t>(std::ceil(limit * 100));
    while (static_cast<double>(bound - 1) / 100.0 >= limit) --bound;
    while (static_cast<double>(bound) / 100.0 < limit) ++bound;
    return bound;
}

// The rule at one zoom level, its two limits turned into whole hundredths
// once, so that each object costs two integer comparisons (the chart and the
// zoom ask it for hundreds of objects).
class SymbolLimits {
public:
    SymbolLimits(const Tables& tables, int level)
        : tables_(tables),
          level_(level),
          rightBelow_(hundredthsBelow(tables.symbolLimitRight[static_cast<std::size_t>(level)])),
          leftBelow_(hundredthsBelow(tables.symbolLimitLeft[static_cast<std::size_t>(level)])) {}

    StarSymbol of(int object) const {
        const int m = tables_.astro[static_cast<std::size_t>(object)].magnitudeHundredths;
        StarSymbol symbol;
        symbol.right = m < rightBelow_;
        symbol.left = symbol.right && m < leftBelow_;
        symbol.ring = symbol.left && object <= 7 && level_ >= 2;
        return symbol;
    }

private:
    const Tables& tables_;
    int level_;
    std::int64_t rightBelow_;
    std::int64_t leftBelow_;
};

inline StarSymbol starSymbol(const Tables& tables, int level, int object) {
    return SymbolLimits(tables, level).of(object);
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
