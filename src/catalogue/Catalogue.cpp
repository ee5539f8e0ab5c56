// The built-in tables and the loaders of the data files.
#include "catalogue/Catalogue.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Numeric.h"
#include "catalogue/DataChecks.h"
#include "platform/Errors.h"
#include "text/Utf8.h"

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
// Their names in Spanish, in the same order.
constexpr std::array<const char*, kConstellationCount> kConstellationNames = {
    "Acuario", "Águila", "Altar", "Andrómeda", "Aries", "Cochero", "Ave del Paraíso", "Ballena",
    "Boyero", "Brújula", "Buril", "Pintor", "Caballito", "Cabellera de Berenice", "Camaleón",
    "Can Mayor", "Can Menor", "Cáncer", "Capricornio", "Casiopea", "Cefeo", "Centauro", "Cisne",
    "Compás", "Copa", "Corona Austral", "Corona Boreal", "Cruz del Sur", "Cuervo", "Delfín",
    "Dorado", "Dragón", "Erídano", "Escorpión", "Escuadra", "Escudo", "Escultor", "Fénix",
    "Flecha", "Géminis", "Grulla", "Hércules", "Horno", "Hidra", "Hidra Macho", "Indio", "Jirafa",
    "Lagarto", "Lebreles", "Leo", "Leo Menor", "Libra", "Liebre", "Lince", "Lira", "Lobo",
    "Máquina Neumática", "Mesa", "Microscopio", "Mosca", "Octante", "Ofiuco", "Orión",
    "Osa Mayor", "Osa Menor", "Paloma", "Pavo", "Pegaso", "Perseo", "Pez Austral", "Pez Volador",
    "Piscis", "Popa", "Quilla", "Reloj", "Retículo", "Sagitario", "Serpiente", "Sextante",
    "Tauro", "Telescopio", "Triángulo", "Triángulo Austral", "Tucán", "Unicornio", "Vela",
    "Virgo", "Zorra"};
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

namespace {

// Ranges of the values each file can hold.
constexpr double kMinHorizontalScale = 0.019;  // square pixels
constexpr double kMaxHorizontalScale = 0.064;  // the chart's 10000 units fill 640 pixels
constexpr double kMinCircleAspect = 0.2;
constexpr double kMaxCircleAspect = 1;
constexpr double kMaxRightAscension = 6.28319;  // 2 pi, radians
constexpr double kMaxDeclination = 1.5708;      // pi / 2, radians
constexpr double kMinMagnitudeHundredths = -200;
constexpr double kMaxMagnitudeHundredths = 1500;
// The result line of option 2 holds the designation, the second name and 58
// characters of numbers and words within the 79 columns of row 25.
constexpr std::size_t kMaxNameCharacters = 21;
// A glyph cell is set (1) or dark (0).
constexpr int kCellDark = 0;
constexpr int kCellSet = 1;

// What the calibration writes when it has no other folder than the one its
// ESCL was read from: one of its three pairs, in the short form.
const std::vector<std::string> kCalibrationLines = {".047,.403\r\n", ".043,.44\r\n",
                                                    ".0384,.495\r\n"};

bool inKnownConstellation(std::string_view name) {
    return std::any_of(kConstellations.begin(), kConstellations.end(),
                       [name](const char* a) { return belongsToConstellation(name, a); });
}

// A designation: a digit or a Greek-letter code "A".."X" first, one of the
// 88 abbreviations last.
const char* designationProblem(const std::string& name) {
    if (!inKnownConstellation(name)) {
        return "does not end with one of the 88 constellation abbreviations";
    }
    const char first = name[0];
    if (!((first >= '0' && first <= '9') || (first >= 'A' && first <= 'X'))) {
        return "does not start with a digit or a Greek-letter code A to X";
    }
    return nullptr;
}

}  // namespace

void loadScreenScale(Platform& io, Tables& tables) {
    io.files().acceptInDataFolders("ESCL", kCalibrationLines);
    io.openFile('I', 1, "ESCL");
    CheckedReader reader(io, 1);
    tables.scale.horizontalScale =
        reader.number("horizontal scale", kMinHorizontalScale, kMaxHorizontalScale);
    tables.scale.circleAspect =
        reader.number("circle aspect", kMinCircleAspect, kMaxCircleAspect);
    io.closeAll();
}

void loadGlyphs(Platform& io, Tables& tables, const std::string& fileName, int glyphCount) {
    io.openFile('I', 3, fileName);
    CheckedReader reader(io, 3);
    glyphCount = std::clamp(glyphCount, 0, kGlyphCount);
    for (int glyph = 1; glyph <= glyphCount; ++glyph) {
        for (int row = 1; row <= 8; ++row) {
            for (int column = 1; column <= 8; ++column) {
                reader.setRecord("glyph " + std::to_string(glyph) + ", row " + std::to_string(row) +
                                 ", column " + std::to_string(column));
                tables.glyphs[glyph][column][row] = reader.wholeNumber("cell", kCellDark, kCellSet);
            }
        }
    }
}

void loadStarCatalogue(Platform& io, Tables& tables) {
    io.openFile('I', 1, "ASTBRIL");
    CheckedReader reader(io, 1);
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        AstroObject& star = tables.astro[i];
        reader.setRecord("record " + std::to_string(i - kFirstStar + 1));
        star.objectName = reader.text("designation", CheckedReader::TextKind::Designation);
        if (const char* problem = designationProblem(star.objectName)) {
            reader.fail("the designation " + shownText(star.objectName) + " " + problem);
        }
        star.rightAscension = reader.number("right ascension", 0, kMaxRightAscension);
        star.declination = reader.number("declination", -kMaxDeclination, kMaxDeclination);
        star.magnitudeHundredths = cint(
            reader.number("magnitude x 100", kMinMagnitudeHundredths, kMaxMagnitudeHundredths));
        star.aliasName = reader.text("second name", CheckedReader::TextKind::Name);
        if (io.files().lastField(1).byComma) {
            reader.fail("the second name " + shownText(star.aliasName) +
                        " is followed by another field on its line: a record has five fields");
        }
        if (characterCount(star.objectName) + characterCount(star.aliasName) > kMaxNameCharacters) {
            reader.fail("the designation " + shownText(star.objectName) + " and the second name " +
                        shownText(star.aliasName) + " are longer than " +
                        std::to_string(kMaxNameCharacters) + " characters together");
        }
    }
    io.closeAll();
}

const char* constellationName(std::string_view abbreviation) {
    for (std::size_t i = 0; i < kConstellations.size(); ++i) {
        if (abbreviation == kConstellations[i]) return kConstellationNames[i];
    }
    return nullptr;
}

}  // namespace nv
