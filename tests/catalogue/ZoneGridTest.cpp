// The zone grid: every line of the file checked, the cell of a position, and
// the shipped grid against the zones of the gazetteer's own places.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <set>
#include <string>

#include "catalogue/Gazetteer.h"
#include "catalogue/ZoneGrid.h"
#include "platform/Errors.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

std::string errorOf(const std::string& text) {
    try {
        parseZoneGrid(text);
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.code, kErrorBadData);
        return e.message;
    }
    return "accepted";
}

// Four columns of 90 degrees, two rows of 90: the north-west quarter Madrid's,
// then one cell of the Canaries', the rest none known.
const std::string kHead = "ZONAS\t4\t2\t2\nEurope/Madrid\nAtlantic/Canary\n";
const std::string kSmall = kHead + "1*2 2 0\n0*4\n";

TEST(ZoneGridFile, BadLinesAreNamedWithTheirLine) {
    const std::string header =
        " is not ZONAS, the columns (1 to 36000), the rows (1 to 18000) and the zones (1 to "
        "9999) parted by tabs";
    const std::string notAZone =
        " is not a zone name of the tz database (a letter, then letters, digits, _ - + in parts "
        "parted by /, at most 64 characters)";
    struct Case {
        std::string text;
        std::string report;
    };
    const Case cases[] = {
        {"", " (line 1): the file ends before the header: it was cut short"},
        {"ZONAS\t4\t2\t2",
         " (line 1): the file ends inside the header, with no line end: it was cut short"},
        {"ZONA\t4\t2\t2\n", " (line 1): the header \"ZONA\\x094\\x092\\x092\"" + header},
        {"ZONAS\t4\t2\n", " (line 1): the header \"ZONAS\\x094\\x092\"" + header},
        {"ZONAS\t4\t2\t2\t2\n", " (line 1): the header \"ZONAS\\x094\\x092\\x092\\x092\"" + header},
        {"ZONAS\t0\t2\t2\n", " (line 1): the header \"ZONAS\\x090\\x092\\x092\"" + header},
        {"ZONAS\t36001\t2\t2\n", " (line 1): the header \"ZONAS\\x0936001\\x092\\x092\"" + header},
        {"ZONAS\t4\t-2\t2\n", " (line 1): the header \"ZONAS\\x094\\x09-2\\x092\"" + header},
        {"ZONAS\t4\t2\t0\n", " (line 1): the header \"ZONAS\\x094\\x092\\x090\"" + header},
        {"ZONAS\t4\t2\t+2\n", " (line 1): the header \"ZONAS\\x094\\x092\\x09+2\"" + header},
        {"ZONAS 4 2 2\n", " (line 1): the header \"ZONAS 4 2 2\"" + header},
        {"ZONAS\t4\t2\t2\nEurope/Madrid\n",
         " (line 3): the file ends before zone 2 of 2: it was cut short"},
        {"ZONAS\t4\t2\t2\nEurope/Madrid\nAtlantic Canary\n1*4\n0*4\n",
         " (line 3): zone 2, \"Atlantic Canary\"," + notAZone},
        {"ZONAS\t4\t2\t2\nEurope/Madrid\nEurope/Madrid\n1*4\n0*4\n",
         " (line 3): zone \"Europe/Madrid\" is named twice"},
        {kHead, " (line 4): the file ends before row 1 of 2: it was cut short"},
        {kHead + "1*2 2 0\n", " (line 5): the file ends before row 2 of 2: it was cut short"},
        {kHead + "1*2 2 0\n0*4",
         " (line 5): the file ends inside row 2 of 2, with no line end: it was cut short"},
        {kHead + "1*2 2\n0*4\n", " (line 4): row 1 of 2: the runs add up to 3 columns, not 4"},
        {kHead + "1*2 2 0 0\n0*4\n",
         " (line 4): row 1 of 2, run 4 \"0\": the runs add up to more than the 4 columns"},
        {kHead + "1*3 2*2\n0*4\n",
         " (line 4): row 1 of 2, run 2 \"2*2\": the runs add up to more than the 4 columns"},
        {kHead + "1*2 3 0\n0*4\n",
         " (line 4): row 1 of 2, run 2 \"3\": the zone is not a number from 0 to 2"},
        {kHead + "1*2 2 0\n-1*4\n",
         " (line 5): row 2 of 2, run 1 \"-1*4\": the zone is not a number from 0 to 2"},
        {kHead + "1*0 1*4\n0*4\n",
         " (line 4): row 1 of 2, run 1 \"1*0\": the count after * is not a number from 1 to 4"},
        {kHead + "1*5\n0*4\n",
         " (line 4): row 1 of 2, run 1 \"1*5\": the count after * is not a number from 1 to 4"},
        {kHead + "1*\n0*4\n",
         " (line 4): row 1 of 2, run 1 \"1*\": the count after * is not a number from 1 to 4"},
        {kHead + "*4\n0*4\n",
         " (line 4): row 1 of 2, run 1 \"*4\": the zone is not a number from 0 to 2"},
        {kHead + "1*2*2\n0*4\n",
         " (line 4): row 1 of 2, run 1 \"1*2*2\": the count after * is not a number from 1 to 4"},
        {kHead + "1*2  2*2\n0*4\n",
         " (line 4): row 1 of 2, run 2 \"\": the zone is not a number from 0 to 2"},
        {kHead + "1*4 \n0*4\n",
         " (line 4): row 1 of 2, run 2 \"\": the zone is not a number from 0 to 2"},
        {kHead + "\n0*4\n",
         " (line 4): row 1 of 2, run 1 \"\": the zone is not a number from 0 to 2"},
        {kHead + "1*2\t2*2\n0*4\n",
         " (line 4): row 1 of 2, run 1 \"1*2\\x092*2\": the count after * is not a number from 1 "
         "to 4"},
        {kSmall + "0*4\n", " (line 6): more lines follow the 2 rows the header gives"},
        {kSmall + "\n", " (line 6): more lines follow the 2 rows the header gives"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.text), "Error 13: bad data in \"ZONAS\"" + c.report) << c.report;
    }
    EXPECT_EQ(errorOf(kSmall), "accepted");
    // CR LF line ends read as LF.
    const ZoneGrid grid =
        parseZoneGrid("ZONAS\t4\t2\t2\r\nEurope/Madrid\r\nAtlantic/Canary\r\n1*2 2 0\r\n0*4\r\n");
    EXPECT_EQ(grid.columns, 4);
    EXPECT_EQ(grid.rows, 2);
    ASSERT_EQ(grid.zones.size(), 2u);
    EXPECT_EQ(grid.zones[1], "Atlantic/Canary");
    EXPECT_EQ(zoneOfCell(grid, 0, 2).value_or("none"), "Atlantic/Canary");
}

TEST(ZoneGridLookup, TheCellOfAPosition) {
    const ZoneGrid grid = parseZoneGrid(kSmall);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double latitude, longitude;
        std::string zone;  // "none" when none is known
        int row, column;   // -1: no cell
    };
    const Case cases[] = {
        {45, -135, "Europe/Madrid", 0, 0},
        {90, -180, "Europe/Madrid", 0, 0},  // the pole and the date line: the first cell
        {0.0001, -90.0001, "Europe/Madrid", 0, 0},
        {45, -90, "Europe/Madrid", 0, 1},  // a cell's west edge is its own
        {45, 0, "Atlantic/Canary", 0, 2},
        {45, 89.9999, "Atlantic/Canary", 0, 2},
        {45, 90, "none", 0, 3},
        {0, -135, "none", 1, 0},           // the equator: the southern row's
        {-90, 179.9, "none", 1, 3},        // the south pole: the last row
        {45, 180, "Europe/Madrid", 0, 0},  // 180 is -180
        {45, 190, "Europe/Madrid", 0, 0},  // round the globe
        {45, -190, "none", 0, 3},
        {45, 720 + 10, "Atlantic/Canary", 0, 2},
        {45, -1e300, "none", -1, -1},  // finite, but no whole turns to count: see below
        {90.0001, 0, "none", -1, -1},
        {-90.0001, 0, "none", -1, -1},
        {nan, 0, "none", -1, -1},
        {0, nan, "none", -1, -1},
        {inf, 0, "none", -1, -1},
        {0, -inf, "none", -1, -1},
    };
    for (const Case& c : cases) {
        if (std::fabs(c.longitude) > 1e299) continue;  // taken on its own below
        const auto cell = zoneCellAt(grid, c.latitude, c.longitude);
        EXPECT_EQ(cell ? cell->row : -1, c.row) << c.latitude << ", " << c.longitude;
        EXPECT_EQ(cell ? cell->column : -1, c.column) << c.latitude << ", " << c.longitude;
        EXPECT_EQ(zoneAt(grid, c.latitude, c.longitude).value_or("none"), c.zone)
            << c.latitude << ", " << c.longitude;
    }
    // A huge longitude is still a longitude: some cell of the row, no fault.
    const auto far = zoneCellAt(grid, 45, -1e300);
    ASSERT_TRUE(far.has_value());
    EXPECT_EQ(far->row, 0);
    EXPECT_GE(far->column, 0);
    EXPECT_LT(far->column, 4);
    // Columns taken round the globe, rows not.
    EXPECT_EQ(zoneOfCell(grid, 0, -1).value_or("none"), "none");
    EXPECT_EQ(zoneOfCell(grid, 0, -2).value_or("none"), "Atlantic/Canary");
    EXPECT_EQ(zoneOfCell(grid, 0, 5).value_or("none"), "Europe/Madrid");
    EXPECT_EQ(zoneOfCell(grid, -1, 0).value_or("none"), "none");
    EXPECT_EQ(zoneOfCell(grid, 2, 0).value_or("none"), "none");
    // A grid never loaded knows no zone.
    EXPECT_FALSE(zoneAt(ZoneGrid{}, 40, -3).has_value());
    EXPECT_FALSE(zoneOfCell(ZoneGrid{}, 0, 0).has_value());
}

const ZoneGrid& shippedGrid() {
    static const ZoneGrid grid = loadZoneGrid(FileService({NV_TEST_DATA_DIR}));
    return grid;
}

const std::vector<Place>& shippedPlaces() {
    static const std::vector<Place> places = loadGazetteer(FileService({NV_TEST_DATA_DIR}));
    return places;
}

TEST(ZoneGridShipped, PlacesOfATable) {
    const ZoneGrid& grid = shippedGrid();
    EXPECT_EQ(grid.columns, 3600);
    EXPECT_EQ(grid.rows, 1800);
    EXPECT_EQ(grid.zones.size(), 399u);
    struct Case {
        const char* query;  // a place of the gazetteer, or nullptr
        double latitude, longitude;
        const char* zone;  // nullptr: none known
    };
    const Case cases[] = {
        {"Madrid, ES", 40.4165, -3.7026, "Europe/Madrid"},
        {"Las Palmas de Gran Canaria", 28.0997, -15.4134, "Atlantic/Canary"},
        {"Buenos Aires", -34.6131, -58.3772, "America/Argentina/Buenos_Aires"},
        {"Santiago, CL", -33.4569, -70.6483, "America/Santiago"},
        {"Adelaide", -34.9287, 138.5986, "Australia/Adelaide"},
        {"Kathmandu", 27.7017, 85.3206, "Asia/Kathmandu"},
        {"Ciudad de México", 19.4285, -99.1277, "America/Mexico_City"},
        {nullptr, 30, -40, nullptr},         // the middle of the Atlantic
        {nullptr, 0, -160, nullptr},         // the Pacific
        {nullptr, -80, 0, nullptr},          // Antarctica
        {nullptr, -77.85, 166.67, nullptr},  // McMurdo: a station's time is its own choice
        {nullptr, 90, 0, nullptr},           // the north pole
    };
    for (const Case& c : cases) {
        const std::optional<std::string> zone = zoneAt(grid, c.latitude, c.longitude);
        EXPECT_EQ(zone.value_or("none"), c.zone ? c.zone : "none")
            << c.latitude << ", " << c.longitude;
        if (c.query == nullptr) continue;
        const PlaceSearch found = searchPlaces(shippedPlaces(), c.query);
        ASSERT_NE(found.best, nullptr) << c.query;
        EXPECT_NEAR(found.best->latitude, c.latitude, 1e-9) << c.query;
        EXPECT_NEAR(found.best->longitude, c.longitude, 1e-9) << c.query;
        EXPECT_EQ(found.best->zone, c.zone) << c.query;
        EXPECT_EQ(zoneAt(grid, found.best->latitude, found.best->longitude).value_or("none"),
                  found.best->zone)
            << c.query;
    }
}

// The grid holds the zone of each cell's centre, so a place may differ from
// its cell only where a border crosses the cell or its neighbours: then one of
// the eight cells around holds the place's own zone.
TEST(ZoneGridShipped, EveryPlaceHasItsOwnZoneAwayFromABorder) {
    const ZoneGrid& grid = shippedGrid();
    // The zones no cell's centre falls in, smaller than a cell: Monaco's
    // 2 square kilometres (its cell gives Europe/Paris, the same clock).
    const std::set<std::string> smallerThanACell = {"Europe/Monaco"};
    std::set<std::string> held(grid.zones.begin(), grid.zones.end());
    for (const std::string& zone : smallerThanACell) EXPECT_EQ(held.count(zone), 0u) << zone;
    int differing = 0;
    int unheld = 0;
    for (const Place& place : shippedPlaces()) {
        const auto cell = zoneCellAt(grid, place.latitude, place.longitude);
        ASSERT_TRUE(cell.has_value()) << place.name;
        if (zoneOfCell(grid, cell->row, cell->column) == place.zone) continue;
        ++differing;
        if (held.count(place.zone) == 0) {
            EXPECT_EQ(smallerThanACell.count(place.zone), 1u)
                << place.name << ": its zone " << place.zone << " is in no cell";
            ++unheld;
            continue;
        }
        bool nearby = false;
        for (int dr = -1; dr <= 1 && !nearby; ++dr) {
            for (int dc = -1; dc <= 1 && !nearby; ++dc) {
                nearby = zoneOfCell(grid, cell->row + dr, cell->column + dc) == place.zone;
            }
        }
        EXPECT_TRUE(nearby) << place.name << ", " << place.country << " (" << place.zone
                            << "): the grid gives "
                            << zoneOfCell(grid, cell->row, cell->column).value_or("none")
                            << " and no cell around holds its zone";
    }
    // Measured on the shipped files: of the 6389 places these differ, all
    // within a cell of a border (or of the sea, for a town on the coast) but
    // Monaco.
    EXPECT_EQ(differing, 36);
    EXPECT_EQ(unheld, 1);
    std::cout << differing << " of " << shippedPlaces().size()
              << " places differ from their cell: " << differing - unheld
              << " within a cell of a border, " << unheld << " in a zone smaller than a cell\n";
}

TEST(ZoneGridFile, AChangedCopyInADataFolderIsDamaged) {
    std::string text = fileBytes(std::string(NV_TEST_DATA_DIR) + "/ZONAS");
    ASSERT_NO_THROW(parseZoneGrid(text));
    // The last row, Antarctica's, written as two runs: the same grid in other
    // bytes.
    const std::string last = "\n0*3600\n";
    ASSERT_EQ(text.substr(text.size() - last.size()), last);
    text.replace(text.size() - last.size() + 1, last.size() - 1, "0*1800 0*1800\n");
    ZoneGrid own;
    expectChangedCopyOnlyTakenAsOwn("ZONAS", text,
                                    [&](const FileService& files) { own = loadZoneGrid(files); });
    EXPECT_EQ(zoneAt(own, 40.4165, -3.7026).value_or("none"), "Europe/Madrid");
    EXPECT_EQ(zoneAt(own, -89.95, 0).value_or("none"), "none");
    TemporaryFolder none;
    try {
        loadZoneGrid(FileService({none.path()}));
        ADD_FAILURE() << "no file, yet loaded";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.code, kErrorFileNotFound);
        EXPECT_NE(e.message.find("file not found \"ZONAS\""), std::string::npos) << e.message;
    }
}

}  // namespace
}  // namespace nv::test
