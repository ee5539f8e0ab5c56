// The typical run from the start to the chart of 5 March 1988 at Madrid,
// and the data entry's rejections.
#include <gtest/gtest.h>

#include <cmath>

#include "ephemeris/Ephemeris.h"
#include "ephemeris/Projection.h"
#include "options/Options.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

std::string at(int column, const std::string& text) { return std::string(column - 1, ' ') + text; }

class TypicalRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        harness_ = new Harness(std::string(kPastFirstPage) +
                               observationKeys(5, 3, 1988, 21, 30, 40, 25, 3, 41) +
                               "SNAP chart \"M\" WAIT 50 SNAP menu \"6\"");
        status_ = harness_->runWholeProgram();
    }
    static void TearDownTestSuite() {
        delete harness_;
        harness_ = nullptr;
    }
    static const Snapshot& snap(const char* name) {
        const Snapshot* s = harness_->backend().snapshot(name);
        EXPECT_NE(s, nullptr) << name;
        static const Snapshot empty;
        return s ? *s : empty;
    }
    static Harness* harness_;
    static int status_;
};

Harness* TypicalRun::harness_ = nullptr;
int TypicalRun::status_ = -1;

TEST_F(TypicalRun, EndsCleanlyThroughOptionSix) {
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(harness_->count("end"), 1);
}

TEST_F(TypicalRun, PanelShowsTheDataAndTheOfficialTime) {
    const auto& rows = snap("chart").rows;
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], at(66, " FECHA:"));
    EXPECT_EQ(rows[1], at(63, " 5 - 3 - 1988"));
    EXPECT_EQ(rows[3], at(64, " HORA SOLAR:"));
    EXPECT_EQ(rows[4], at(63, " 21 h. , 30 m."));
    EXPECT_EQ(rows[6], at(59, "HORA OFICIAL EN ESPAÑA"));
    EXPECT_EQ(rows[7], at(61, "HORARIO DE INVIERNO"));
    // 21.5 h + 1 h + 3.683 / 15 h = 22.746 h.
    EXPECT_EQ(rows[8], at(63, " 22 h. , 45 m."));
    EXPECT_EQ(rows[10], at(63, " LATITUD DEL LUGAR"));
    EXPECT_EQ(rows[11], at(63, " 40 Gr. , 25 Min."));
    EXPECT_EQ(rows[13], at(63, "LONGITUD DEL LUGAR"));
    EXPECT_EQ(rows[14], at(63, " 3 Gr. , 41 Min."));
    EXPECT_EQ(rows[16], at(69, "N"));
    EXPECT_EQ(rows[19], at(62, "E             O"));
    EXPECT_EQ(rows[22], at(69, "S"));
    EXPECT_EQ(rows[24], "      PULSA LA TECLA M PARA VER EL MENU DE OPCIONES");
}

TEST_F(TypicalRun, MenuListsEveryOptionWithItsWrappedLines) {
    const auto& rows = snap("menu").rows;
    EXPECT_EQ(rows[0], at(20, "PULSA LA OPCION ELEGIDA:"));
    EXPECT_EQ(rows[3].substr(0, 11), "     TIEMPO");
    EXPECT_EQ(rows[4], "       BOVEDA CELESTE");
    EXPECT_EQ(rows[9], "     MENTE EN LA PANTALLA");
    EXPECT_EQ(rows[18], at(2, "6  ABANDONAR EL PROGRAMA"));
}

TEST_F(TypicalRun, SkyIsWhereTheSkyHasIt) {
    const auto& astro = harness_->program().tables.astro;
    const auto& objects = harness_->program().chart.objects;
    auto find = [&](const char* name) -> const ChartObject& {
        for (int i = 1; i <= kObjectCount; ++i)
            if (astro[i].objectName == name) return objects[i];
        ADD_FAILURE() << name;
        return objects[0];
    };
    // Orion in the south-west (west is right, larger X; south is lower Y).
    for (const char* star : {"A ORI", "B ORI"}) {
        EXPECT_GT(find(star).chartX, 6500) << star;
        EXPECT_LT(find(star).chartY, 4000) << star;
    }
    // The Plough high in the north-east.
    for (const char* star : {"A UMA", "B UMA", "E UMA"}) {
        const ChartObject& s = find(star);
        EXPECT_LT(s.chartX, 5000) << star;
        EXPECT_GT(s.chartY, 5000) << star;
        EXPECT_LT(std::hypot(s.chartX - 5000, s.chartY - 5000), 3000) << star;  // above 36 degrees
    }
    // The Sun has set; Venus and Jupiter stand low in the west together.
    EXPECT_EQ(objects[2].chartX, kNotOnChart);
    EXPECT_GT(objects[4].chartX, 9000);
    EXPECT_GT(objects[6].chartX, 9000);
}

TEST_F(TypicalRun, MoonCarriesItsFullDisc) {
    Program& p = harness_->program();
    EXPECT_EQ(p.shared.moonPhase, 2);  // two days after the full Moon of 3 March 1988
    const ChartObject& moon = p.chart.objects[1];
    ASSERT_NE(moon.chartX, kNotOnChart);
    const ScreenPoint m = toScreen(moon.chartX, moon.chartY, p.tables.scale.horizontalScale);
    const int x = static_cast<int>(std::nearbyint(m.x));
    const int y = static_cast<int>(std::nearbyint(m.y));
    const Snapshot& s = snap("chart");
    const std::uint32_t white = s.pixel(x, y);
    EXPECT_NE(white, 0u);
    for (int dx = -3; dx <= 4; ++dx) {
        EXPECT_EQ(s.pixel(x + dx, y), white) << dx;
        EXPECT_EQ(s.pixel(x + dx, y + 1), white) << dx;
    }
    EXPECT_EQ(s.pixel(x - 4, y), 0u);
    EXPECT_EQ(s.pixel(x + 5, y), 0u);
}

struct Rejection {
    const char* name;
    std::string badGroup;  // the keys of the rejected group
    int row;               // the input row that is erased and asked again
    const char* prompt;    // what the row shows once asked again
};

class DataEntryRejection : public ::testing::TestWithParam<Rejection> {};

TEST_P(DataEntryRejection, BeepsErasesTheRowAndAsksAgain) {
    const Rejection& c = GetParam();
    const std::string date = typed("5") + typed("3") + typed("1988");
    const std::string time = typed("21") + typed("30");
    const std::string latitude = typed("40") + typed("25");
    const std::string longitude = typed("3") + typed("41");
    std::string keys = kPastFirstPage;
    if (c.row == 5) keys += c.badGroup + "SNAP again " + date + time + latitude + longitude;
    if (c.row == 8) keys += date + c.badGroup + "SNAP again " + time + latitude + longitude;
    if (c.row == 11) keys += date + time + c.badGroup + "SNAP again " + latitude + longitude;
    if (c.row == 14) keys += date + time + latitude + c.badGroup + "SNAP again " + longitude;
    keys += "SNAP chart";
    Harness h(keys);
    EXPECT_EQ(h.runWholeProgram(), 0);
    EXPECT_EQ(h.count("beep"), 1);
    const Snapshot* again = h.backend().snapshot("again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->rows[static_cast<std::size_t>(c.row - 1)], at(10, c.prompt));
    const Snapshot* chart = h.backend().snapshot("chart");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->rows[1], at(63, " 5 - 3 - 1988"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataEntryRejection,
    ::testing::Values(
        Rejection{"February29of1900", typed("29") + typed("2") + typed("1900"), 5, "DIA: _"},
        Rejection{"April31", typed("31") + typed("4") + typed("1988"), 5, "DIA: _"},
        Rejection{"Hour24", typed("24") + typed("0"), 8, "HORA: _"},
        Rejection{"Latitude90and1", typed("90") + typed("1"), 11, "GRADOS: _"},
        Rejection{"Longitude180and1", typed("180") + typed("1"), 14, "GRADOS: _"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace nv::test

namespace nv::test {
namespace {

TEST(DaytimeChart, SunCarriesItsRayedSymbol) {
    Harness h("");
    h.loadTables();
    Observation noon = madrid1988();
    noon.hour = 12;
    noon.minute = 0;
    h.chart(noon);
    const Program& p = h.program();
    const ChartObject& sun = p.chart.objects[2];
    ASSERT_NE(sun.chartX, kNotOnChart);
    EXPECT_LT(sun.chartY, 5000);  // due south-ish at noon
    const ScreenPoint s = toScreen(sun.chartX, sun.chartY, p.tables.scale.horizontalScale);
    const int x = static_cast<int>(std::nearbyint(s.x));
    const int y = static_cast<int>(std::nearbyint(s.y));
    for (int dx = -7; dx <= 7; ++dx) EXPECT_EQ(h.pixel(x + dx, y), 1) << dx;  // the bar
    for (int dy = -3; dy <= 3; ++dy) EXPECT_EQ(h.pixel(x, y + dy), 1) << dy;  // the upright
    EXPECT_EQ(h.pixel(x + 5, y - 2), 1);                                      // a ray
    EXPECT_EQ(h.pixel(x + 1, y - 1), 0);                                      // between rays
    EXPECT_EQ(h.pixel(x - 8, y), 0);
    EXPECT_EQ(h.pixel(x, y - 4), 0);
}

TEST(RestartAfterZoom, OptionFiveStartsAFreshEntryWithTheTablesKept) {
    Harness h(std::string(kPastFirstPage) + observationKeys(5, 3, 1988, 21, 30, 40, 25, 3, 41) +
              "\"M\" \"3\" SPACE \"0\" \"M\" \"3\" \"0\" WAIT 50 SNAP zoomed \"M\" \"5\" WAIT 50 SNAP entry " +
              observationKeys(1, 10, 2026, 22, 0, -33, 27, 70, 40) + "SNAP chart \"M\" WAIT 50 SNAP menu");
    EXPECT_EQ(h.runWholeProgram(), 0);
    EXPECT_EQ(h.count("open I ASTBRIL"), 1);  // loaded once
    const Snapshot& entry = snap(h, "entry");
    EXPECT_EQ(entry.rows[0], std::string(11, ' ') + "DATOS INICIALES DEL MOMENTO Y LUGAR DE OBSERVACION");
    EXPECT_EQ(entry.rows[4], std::string(9, ' ') + "DIA: _");
    EXPECT_EQ(entry.rows[7], "");  // nothing of the last entry is left
    const Snapshot& chart = snap(h, "chart");
    EXPECT_EQ(chart.rows[1], std::string(62, ' ') + " 1 - 10 - 2026");
    EXPECT_EQ(chart.rows[11], std::string(62, ' ') + "-33 Gr. , 27 Min.");
    // The whole sky again: the menu offers the time-lapse once more.
    EXPECT_EQ(snap(h, "menu").rows[2].substr(0, 12), "  0  OBTENER");
    EXPECT_EQ(h.program().shared.zoomLevel, 0);
    EXPECT_EQ(h.program().shared.chartObjectCount, 120);
}

}  // namespace
}  // namespace nv::test



namespace nv::test {
namespace {

TEST(EnlargedChart, IdentifyFindsVenusAtItsEnlargedPlace) {
    // Venus stands at (459.5, 69.5) on the whole-sky chart; a zone centred on
    // (320, 95) puts it near (320 + 2 * 139.5, 95 - 2 * 25.5) = (599, 44).
    std::string moves = "\"+\"";
    for (int i = 0; i < 23; ++i) moves += " RIGHT";
    for (int i = 0; i < 4; ++i) moves += " UP";
    moves += " \"-\"";
    for (int i = 0; i < 4; ++i) moves += " RIGHT";
    for (int i = 0; i < 3; ++i) moves += " UP";
    auto h = chartAndMenu("SPACE \"0\" SPACE " + moves + " \"0\" WAIT 500 SNAP result \"N\"");
    ASSERT_TRUE(h->run(zoomIntoZone));
    EXPECT_EQ(h->program().shared.zoomLevel, 1);
    EXPECT_EQ(h->pixel(599, 44), 1);
    openMenu(*h);
    ASSERT_TRUE(h->run(identifyObject));
    EXPECT_EQ(snap(*h, "result").rows[24].substr(0, 49),
              "VENUS ,Asc. Rec.: 1 h. 47.74 m.,Dec: 12 gr. 21 m.");
}

}  // namespace
}  // namespace nv::test
