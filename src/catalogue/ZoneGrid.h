// The time zone of a position given without a place: the data file "ZONAS",
// a grid of cells over the globe each holding the zone of its centre (or none
// known: the open sea, Antarctica).
//
// The file, text with LF line ends:
//   line 1        ZONAS<TAB>COLUMNS<TAB>ROWS<TAB>ZONES
//   ZONES lines   the zones' names, numbered 1, 2, ... in this order
//   ROWS lines    one row of cells each, north to south; a row is its runs
//                 parted by single spaces, west to east from longitude -180,
//                 each run "ZONE" (one cell) or "ZONE*COUNT", ZONE a zone's
//                 number or 0 for none known; the counts add up to COLUMNS.
// Row r (from 0) spans latitudes 90 - r * 180 / ROWS down to
// 90 - (r + 1) * 180 / ROWS; column c longitudes -180 + c * 360 / COLUMNS
// eastward to -180 + (c + 1) * 360 / COLUMNS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace nv {

inline constexpr const char* kZoneGridFile = "ZONAS";

// A zone's name as the tz database writes it ("Europe/Madrid",
// "America/Argentina/Buenos_Aires", "Etc/GMT+3"): a letter, then letters,
// digits, '_', '-' and '+', in parts parted by single '/', at most
// kZoneNameMost characters in all.
inline constexpr std::size_t kZoneNameMost = 64;
inline constexpr const char* kZoneNameForm =
    "a zone name of the tz database (a letter, then letters, digits, _ - + in parts parted by "
    "/, at most 64 characters)";
bool isZoneName(std::string_view name);

// The largest grid the file may hold (0.01 degree).
inline constexpr int kZoneGridMostColumns = 36000;
inline constexpr int kZoneGridMostRows = 18000;
inline constexpr int kZoneGridMostZones = 9999;

struct ZoneGrid {
    int columns = 0;
    int rows = 0;
    std::vector<std::string> zones;  // zone number n is zones[n - 1]
    // Row r's runs are those from rowStart[r] to rowStart[r + 1]: each ends
    // before column runEnd[] and holds zone runZone[] (0: none known).
    std::vector<std::uint32_t> rowStart;
    std::vector<std::uint16_t> runEnd;
    std::vector<std::uint16_t> runZone;
};

// Every line checked; a bad one throws ProgramError naming the file, the line
// and what is wrong.
// where: the file as the reports name it (with its folder when read from one).
ZoneGrid parseZoneGrid(std::string_view text, const std::string& where = "\"ZONAS\"");
// "ZONAS" from the data folders, as the other data files are found; a copy in
// a data folder must be the file the build installed.
ZoneGrid loadZoneGrid(const FileService& files);

// The cell of a position: row and column from 0 (north-west first). A
// latitude outside -90..90 or a value that is not finite has none; any finite
// longitude is taken round the globe (190 is -170).
struct ZoneCell {
    int row = 0;
    int column = 0;
};
std::optional<ZoneCell> zoneCellAt(const ZoneGrid& grid, double latitudeDeg, double longitudeDeg);
// The zone of a cell (the column taken round the globe), or none known (a row
// outside the grid too).
std::optional<std::string> zoneOfCell(const ZoneGrid& grid, int row, int column);
// The zone of a position, or none known: at sea, in Antarctica, or where
// zoneCellAt gives no cell.
std::optional<std::string> zoneAt(const ZoneGrid& grid, double latitudeDeg, double longitudeDeg);

}  // namespace nv
