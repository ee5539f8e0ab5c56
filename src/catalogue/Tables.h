// The tables every part of the program reads: the objects of the sky, the
// constellations, the Greek glyphs, the zoom and month tables and the screen
// scale. Filled once at start-up and never changed after: what a chart
// computes from them lives in the chart's state (state/Program.h).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "ephemeris/Ephemeris.h"

namespace nv {

struct SkyAids;  // catalogue/SkyAids.h

inline constexpr int kObjectCount = 522;   // 1..7 bodies, 8..522 stars
inline constexpr int kFirstStar = 8;
inline constexpr int kConstellationCount = 88;
inline constexpr int kGlyphCount = 24;
inline constexpr int kZoomLevels = 10;

// An object of the catalogue: the bodies 1..7 by name only, the stars with
// their catalogue places (J2000) and magnitudes.
struct AstroObject {
    std::string objectName;
    double rightAscension = 0;   // radians, the catalogue place (0 for the bodies)
    double declination = 0;      // radians
    int magnitudeHundredths = 0;
    std::string aliasName;
};

// The objects of a chart, numbered as the catalogue (1-based).
using ChartObjects = std::array<ChartObject, kObjectCount + 1>;

// cell [glyph 1..24][column 1..8][row 1..8]; 1 = pixel set
using GlyphTable = std::array<std::array<std::array<int, 9>, 9>, kGlyphCount + 1>;

struct ScreenScale {
    double horizontalScale = 0.047;
    double circleAspect = 0.403;
};

// A star belongs to the constellation whose abbreviation ends its name: the
// name's last three characters are the abbreviation.
inline bool belongsToConstellation(std::string_view objectName, std::string_view abbreviation) {
    return objectName.size() >= 3 && objectName.substr(objectName.size() - 3) == abbreviation;
}

struct Tables {
    std::array<AstroObject, kObjectCount + 1> astro{};            // 1-based
    std::array<std::string, kConstellationCount + 1> constellations{};
    GlyphTable glyphs{};
    std::array<int, kGlyphCount + 1> keyToGlyph{};
    std::array<int, kGlyphCount + 1> greekOrderToGlyph{};
    std::array<int, kZoomLevels + 1> zoomExtraObjects{};
    std::array<double, kZoomLevels + 1> symbolLimitRight{};
    std::array<double, kZoomLevels + 1> symbolLimitLeft{};
    MonthTable monthTable{};
    ScreenScale scale{};
    // What the printed planisphere draws besides the stars ("GUIAS"), when
    // the data folders hold it: the screen's program has no use for it.
    std::shared_ptr<const SkyAids> skyAids;
};

}  // namespace nv
