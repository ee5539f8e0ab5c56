// Loading the tables: the built-in values and the data files.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/Tables.h"
#include "platform/Platform.h"

namespace nv {

// Fills the built-in tables: keyToGlyph, greekOrderToGlyph, the 88
// constellation abbreviations, the zoom tables, the month table and the names
// of objects 1..7.
void loadBuiltInTables(Tables& tables);

// The Spanish name of a constellation by its abbreviation as the catalogue
// writes it ("CMA": "Can Mayor", "CRU": "Cruz del Sur", "AQL": "Águila"),
// with its accents; nullptr for none of the 88.
const char* constellationName(std::string_view abbreviation);

// "ESCL" as file 1: horizontalScale, circleAspect; then closes all files.
void loadScreenScale(Platform& io, Tables& tables);

// glyphCount glyphs of 8 x 8 numbers as file 3, for each glyph, row, column.
// Leaves the file open; glyphs beyond glyphCount keep their cells.
void loadGlyphs(Platform& io, Tables& tables, const std::string& fileName, int glyphCount);

// "ASTBRIL" as file 1: entries 8..522, five fields each; then closes all files.
void loadStarCatalogue(Platform& io, Tables& tables);

}  // namespace nv
