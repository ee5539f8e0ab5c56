// The built-in tables and the loaders of the data files.
#include "catalogue/Catalogue.h"

#include <cmath>

namespace nv {

namespace {

constexpr std::array<int, kGlyphCount> kKeyToGlyph = {1,  2,  3,  4,  5,  6,  8,  7,  9,  10, 11, 12,
                                                      13, 14, 24, 18, 21, 16, 19, 20, 17, 22, 23, 15};
constexpr std::array<int, kGlyphCount> kGreekOrderToGlyph = {1,  2,  3,  4,  5,  21, 8,  7,
                                                             9,  11, 12, 13, 14, 10, 24, 18,
                                                             16, 19, 20, 22, 6,  15, 17, 23};
constexpr std::array<const char*, kConstellationCount> kConstellations = {
    "AQR", "AQL", "ARA", "AND", "ARI", "AUR", "APS", "CET", "BOO", "PYX", "CAE", "PIC", "EQU",
    "COM", "CHA", "CMA", "CMI", "CNC", "CAP", "CAS", "CEP", "CEN", "CYG", "CIR", "CRT", "CRA",
    "CRB", "CRU", "CRV", "DEL", "DOR", "DRA", "ERI", "SCO", "NOR", "SCT", "SCL", "PHE", "SGE",
    "GEM", "GRU", "HER", "FOR", "HYA", "HYI", "IND", "CAM", "LAC", "CVN", "LEO", "LMI", "LIB",
    "LEP", "LYN", "LYR", "LUP", "ANT", "MEN", "MIC", "MUS", "OCT", "OPH", "ORI", "UMA", "UMI",
    "COL", "PAV", "PEG", "PER", "PSA", "VOL", "PSC", "PUP", "CAR", "HOR", "RET", "SGR", "SER",
    "SEX", "TAU", "TEL", "TRI", "TRA", "TUC", "MON", "VEL", "VIR", "VUL"};
// Levels 1..10 (level 0 adds nothing).
constexpr std::array<int, kZoomLevels> kZoomExtraObjects = {171, 231, 0, 0, 0, 0, 0, 0, 0, 0};
// Levels 0..10.
constexpr std::array<double, kZoomLevels + 1> kSymbolLimitLeft = {-25,  1.25, 2.55, 2.55,
                                                                  2.55, 2.55, 2.55, 2.55,
                                                                  2.55, 2.55, 2.55};
constexpr std::array<double, kZoomLevels + 1> kSymbolLimitRight = {1, 2.55, 3.5, 4, 4, 4,
                                                                   4, 4,    4,   4, 4};
constexpr std::array<double, 24> kMonthTable = {285, 316, 344, 10, 40, 71,  101, 132,
                                                163, 193, 224, 254, 31, 28, 31,  30,
                                                31,  30,  31,  31,  30, 31, 30,  31};
constexpr std::array<const char*, 7> kBodyNames = {"LUNA",  "SOL",     "MERCURIO", "VENUS",
                                                   "MARTE", "JUPITER", "SATURNO"};

}  // namespace

void loadBuiltInTables(Tables& tables) {
    for (int i = 1; i <= kGlyphCount; ++i) tables.keyToGlyph[i] = kKeyToGlyph[i - 1];
    for (int i = 1; i <= kGlyphCount; ++i) tables.greekOrderToGlyph[i] = kGreekOrderToGlyph[i - 1];
    for (int i = 1; i <= kConstellationCount; ++i) tables.constellations[i] = kConstellations[i - 1];
    for (int i = 1; i <= kZoomLevels; ++i) tables.zoomExtraObjects[i] = kZoomExtraObjects[i - 1];
    for (int i = 0; i <= kZoomLevels; ++i) tables.symbolLimitLeft[i] = kSymbolLimitLeft[i];
    for (int i = 0; i <= kZoomLevels; ++i) tables.symbolLimitRight[i] = kSymbolLimitRight[i];
    for (int i = 1; i <= 24; ++i) tables.monthTable[i] = kMonthTable[i - 1];
    for (int i = 1; i <= 7; ++i) tables.astro[i].objectName = kBodyNames[i - 1];
}

void loadScreenScale(Program& program) {
    Platform& io = program.io;
    io.openFile('I', 1, "ESCL");
    program.tables.scale.horizontalScale = io.inputNumber(1);
    program.tables.scale.circleAspect = io.inputNumber(1);
    io.closeAll();
}

void loadGlyphs(Program& program, const std::string& fileName, int glyphCount) {
    Platform& io = program.io;
    io.openFile('I', 3, fileName);
    for (int glyph = 1; glyph <= glyphCount; ++glyph) {
        for (int row = 1; row <= 8; ++row) {
            for (int column = 1; column <= 8; ++column) {
                // An integer cell receives the number rounded to the nearest.
                program.tables.glyphs[glyph][column][row] =
                    static_cast<int>(std::nearbyint(io.inputNumber(3)));
            }
        }
    }
}

void loadStarCatalogue(Program& program) {
    Platform& io = program.io;
    io.openFile('I', 1, "ASTBRIL");
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        AstroObject& star = program.tables.astro[i];
        star.objectName = io.inputString(1);
        star.rightAscension = io.inputNumber(1);
        star.declination = io.inputNumber(1);
        star.magnitudeHundredths = static_cast<int>(std::nearbyint(io.inputNumber(1)));
        star.aliasName = io.inputString(1);
    }
    io.closeAll();
}

}  // namespace nv
