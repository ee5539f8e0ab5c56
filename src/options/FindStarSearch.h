// Find a star by name: the search itself and the pieces other parts use,
// which can be tested on a table alone.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/Tables.h"

namespace nv {

// A typed key "a" to "x" stands for a Greek letter; gives its glyph number
// (1..24), or 0 for any other key.
int greekGlyphForKey(const Tables& tables, std::string_view key);

// How far the search by name looks: the whole-sky chart (zoom level 0)
// searches entries 1..293, an enlarged chart the objects it holds.
int findSearchLimit(int zoomLevel, int chartObjectCount);

// The first object 1..limit whose objectName or aliasName is exactly the
// name, or 0.
int findObjectByName(const Tables& tables, const std::string& name, int limit);

// The search of the option: the name as typed (first character already the
// code letter for a Greek key), then, for a Greek name of five characters,
// the same name with "1" after the letter. Gives the object or 0.
int searchTypedName(const Tables& tables, const std::string& typed, bool greek, int limit);

}  // namespace nv
