// The zone grid's loader and its lookup.
#include "catalogue/ZoneGrid.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "catalogue/DataChecks.h"
#include "platform/Errors.h"
#include "text/WholeNumber.h"

namespace nv {

namespace {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isNameCharacter(char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+';
}

std::string shown(std::string_view text) {
    return shownText(std::string(text));
}

// A whole number of the file: digits only, within 0..most.
bool countWithin(std::string_view text, long long most, long long& value) {
    long long read = 0;
    if (text.empty() || text.front() == '-' || !wholeNumber(text, read) || read > most)
        return false;
    value = read;
    return true;
}

}  // namespace

bool isZoneName(std::string_view name) {
    if (name.empty() || name.size() > kZoneNameMost || !isLetter(name.front())) return false;
    char before = '/';
    for (const char c : name) {
        if (c == '/') {
            if (before == '/') return false;
        } else if (!isNameCharacter(c)) {
            return false;
        }
        before = c;
    }
    return before != '/';
}

ZoneGrid parseZoneGrid(std::string_view text, const std::string& where) {
    ZoneGrid grid;
    int line = 0;
    auto fail = [&](const std::string& what) {
        throw ProgramError{kErrorBadData, "Error " + std::to_string(kErrorBadData) +
                                              ": bad data in " + where + " (line " +
                                              std::to_string(line) + "): " + what};
    };
    // The next line, without its line end; the file must have one after it.
    auto nextLine = [&](const std::string& expected) {
        ++line;
        if (text.empty()) fail("the file ends before " + expected + ": it was cut short");
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            fail("the file ends inside " + expected + ", with no line end: it was cut short");
        }
        std::string_view got = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!got.empty() && got.back() == '\r') got.remove_suffix(1);
        return got;
    };

    const std::string_view header = nextLine("the header");
    const std::size_t tab1 = header.find('\t');
    const std::size_t tab2 = header.find('\t', tab1 == std::string_view::npos ? tab1 : tab1 + 1);
    const std::size_t tab3 = header.find('\t', tab2 == std::string_view::npos ? tab2 : tab2 + 1);
    long long columns = 0, rows = 0, zones = 0;
    if (tab3 == std::string_view::npos || header.substr(0, tab1) != "ZONAS" ||
        !countWithin(header.substr(tab1 + 1, tab2 - tab1 - 1), kZoneGridMostColumns, columns) ||
        !countWithin(header.substr(tab2 + 1, tab3 - tab2 - 1), kZoneGridMostRows, rows) ||
        !countWithin(header.substr(tab3 + 1), kZoneGridMostZones, zones) || columns < 1 ||
        rows < 1 || zones < 1) {
        fail("the header " + shown(header) + " is not ZONAS, the columns (1 to " +
             std::to_string(kZoneGridMostColumns) + "), the rows (1 to " +
             std::to_string(kZoneGridMostRows) + ") and the zones (1 to " +
             std::to_string(kZoneGridMostZones) + ") parted by tabs");
    }
    grid.columns = static_cast<int>(columns);
    grid.rows = static_cast<int>(rows);

    std::unordered_set<std::string_view> seen;
    for (long long z = 1; z <= zones; ++z) {
        const std::string_view name =
            nextLine("zone " + std::to_string(z) + " of " + std::to_string(zones));
        if (!isZoneName(name))
            fail("zone " + std::to_string(z) + ", " + shown(name) + ", is not " + kZoneNameForm);
        if (!seen.insert(name).second) fail("zone " + shown(name) + " is named twice");
        grid.zones.emplace_back(name);
    }

    grid.rowStart.reserve(static_cast<std::size_t>(rows) + 1);
    for (long long r = 1; r <= rows; ++r) {
        const std::string row = "row " + std::to_string(r) + " of " + std::to_string(rows);
        std::string_view runs = nextLine(row);
        grid.rowStart.push_back(static_cast<std::uint32_t>(grid.runEnd.size()));
        long long filled = 0;
        for (int run = 1;; ++run) {
            const std::size_t space = runs.find(' ');
            const std::string_view token = runs.substr(0, space);
            const std::string at = row + ", run " + std::to_string(run) + " " + shown(token);
            const std::size_t star = token.find('*');
            long long zone = 0, count = 1;
            if (!countWithin(token.substr(0, star), zones, zone)) {
                fail(at + ": the zone is not a number from 0 to " + std::to_string(zones));
            }
            if (star != std::string_view::npos &&
                (!countWithin(token.substr(star + 1), columns, count) || count < 1)) {
                fail(at + ": the count after * is not a number from 1 to " +
                     std::to_string(columns));
            }
            if (filled + count > columns) {
                fail(at + ": the runs add up to more than the " + std::to_string(columns) +
                     " columns");
            }
            filled += count;
            grid.runEnd.push_back(static_cast<std::uint16_t>(filled));
            grid.runZone.push_back(static_cast<std::uint16_t>(zone));
            if (space == std::string_view::npos) break;
            runs.remove_prefix(space + 1);
        }
        if (filled != columns) {
            fail(row + ": the runs add up to " + std::to_string(filled) + " columns, not " +
                 std::to_string(columns));
        }
    }
    grid.rowStart.push_back(static_cast<std::uint32_t>(grid.runEnd.size()));
    if (!text.empty()) {
        ++line;
        fail("more lines follow the " + std::to_string(rows) + " rows the header gives");
    }
    return grid;
}

ZoneGrid loadZoneGrid(const FileService& files) {
    const WholeDataFile file = readWholeDataFile(files, kZoneGridFile);
    return parseZoneGrid(file.text, file.where);
}

std::optional<ZoneCell> zoneCellAt(const ZoneGrid& grid, double latitudeDeg, double longitudeDeg) {
    if (grid.rows < 1 || grid.columns < 1 || !std::isfinite(latitudeDeg) ||
        !std::isfinite(longitudeDeg) || std::fabs(latitudeDeg) > 90) {
        return std::nullopt;
    }
    const double down = (90 - latitudeDeg) / 180 * grid.rows;
    const int row = std::clamp(static_cast<int>(std::floor(down)), 0, grid.rows - 1);
    double east = std::fmod(longitudeDeg + 180, 360);
    if (east < 0) east += 360;
    const int column =
        std::clamp(static_cast<int>(std::floor(east / 360 * grid.columns)), 0, grid.columns - 1);
    return ZoneCell{row, column};
}

std::optional<std::string> zoneOfCell(const ZoneGrid& grid, int row, int column) {
    if (row < 0 || row >= grid.rows || grid.columns < 1) return std::nullopt;
    column %= grid.columns;
    if (column < 0) column += grid.columns;
    const auto first = grid.runEnd.begin() + grid.rowStart[static_cast<std::size_t>(row)];
    const auto last = grid.runEnd.begin() + grid.rowStart[static_cast<std::size_t>(row) + 1];
    const auto run = std::upper_bound(first, last, static_cast<std::uint16_t>(column));
    if (run == last) return std::nullopt;
    const std::uint16_t zone = grid.runZone[static_cast<std::size_t>(run - grid.runEnd.begin())];
    if (zone == 0 || zone > grid.zones.size()) return std::nullopt;
    return grid.zones[zone - 1u];
}

std::optional<std::string> zoneAt(const ZoneGrid& grid, double latitudeDeg, double longitudeDeg) {
    const std::optional<ZoneCell> cell = zoneCellAt(grid, latitudeDeg, longitudeDeg);
    if (!cell) return std::nullopt;
    return zoneOfCell(grid, cell->row, cell->column);
}

}  // namespace nv
