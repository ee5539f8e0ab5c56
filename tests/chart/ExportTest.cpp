// The exporter: its PNG against the replay's snapshot of the same chart, its
// CSV against the program's own object table, its SVG's objects, and the
// arguments it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>

#include "base/Numeric.h"
#include "chart/Export.h"
#include "screen/Display.h"
#include "screen/NightColours.h"
#include "startup/ChartCommand.h"
#include "support/ChartCommandRun.h"
#include "support/Harness.h"
#include "support/PngDecode.h"

namespace nv::test {
namespace {

const std::vector<std::string> kMadrid = {"--date", "1988-03-05", "--time", "21:30",
                                          "--lat",  "40:25",      "--lon",  "-3:41"};

std::vector<std::string> madridWith(std::initializer_list<std::string> more) {
    std::vector<std::string> args = kMadrid;
    args.insert(args.end(), more);
    return args;
}

// The typical run through the whole program: the chart as the replay snaps it.
class ExportAgainstTheProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        harness_ = new Harness(std::string(kPastFirstPage) +
                               observationKeys(5, 3, 1988, 21, 30, 40, 25, 3, 41) +
                               "SNAP chart \"M\" \"6\"");
        harness_->runWholeProgram();
    }
    static void TearDownTestSuite() {
        delete harness_;
        harness_ = nullptr;
    }
    static const Snapshot& chart() { return snap(*harness_, "chart"); }
    static Harness* harness_;
    TemporaryFolder folder_;
};

Harness* ExportAgainstTheProgram::harness_ = nullptr;

TEST_F(ExportAgainstTheProgram, PngIsTheSnapshotPixelForPixel) {
    const std::string file = (folder_.path() / "chart.png").string();
    const CommandRun run = chartCommand(madridWith({"--png", file}));
    ASSERT_EQ(run.status, 0) << run.err;
    const DecodedPng png = decodePngFile(file);
    ASSERT_TRUE(png.problem.empty()) << png.problem;
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 200);
    const auto& expected = chart().rgb;
    ASSERT_EQ(png.rgb.size(), expected.size());
    int differing = 0;
    int lit = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (png.rgb[i] != expected[i]) ++differing;
        if (expected[i] != 0) ++lit;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, 2000);  // the chart, its panel and the prompt are there to compare
}

TEST_F(ExportAgainstTheProgram, ScaledPngIsTheScreenAt4By3WithARoundHorizon) {
    const std::string file = (folder_.path() / "chart2.png").string();
    const CommandRun run = chartCommand(madridWith({"--png", file, "--scale", "2"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const DecodedPng png = decodePngFile(file);
    ASSERT_TRUE(png.problem.empty()) << png.problem;
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 960);
    EXPECT_EQ(png.rgb, enlargeToFourByThree(chart().rgb, 2));
    // The horizon's extent across the centre row and down the centre column.
    const int cx = 2 * 235;
    const int cy = 960 * 95 / 200;
    auto at = [&](int x, int y) { return png.rgb[static_cast<std::size_t>(y) * 1280 + x]; };
    int left = 0;
    while (left < cx && at(left, cy) == 0) ++left;
    int right = 960;  // left of the panel's text
    while (right > cx && at(right, cy) == 0) --right;
    int top = 0;
    while (top < cy && at(cx, top) == 0) ++top;
    int bottom = 917;  // above the prompt row
    while (bottom > cy && at(cx, bottom) == 0) --bottom;
    const double across = right - left;
    const double down = bottom - top;
    EXPECT_NEAR(across / down, 1.0, 0.05) << across << " x " << down;
}

TEST_F(ExportAgainstTheProgram, NightPngIsTheSnapshotInRedsOfItsBrightness) {
    const std::string file = (folder_.path() / "night.png").string();
    const std::string big = (folder_.path() / "night3.png").string();
    ASSERT_EQ(chartCommand(madridWith({"--night", "--png", file})).status, 0);
    ASSERT_EQ(chartCommand(madridWith({"--png", big, "--scale", "3", "--night"})).status, 0);
    const DecodedPng png = decodePngFile(file);
    ASSERT_TRUE(png.problem.empty()) << png.problem;
    const auto& day = chart().rgb;
    ASSERT_EQ(png.rgb.size(), day.size());
    // Every pixel a red, the same red wherever the day colour is the same,
    // and distinct day colours distinct reds in their order of brightness.
    std::map<std::uint32_t, std::uint32_t> redOf;
    for (std::size_t i = 0; i < day.size(); ++i) {
        ASSERT_EQ(png.rgb[i] & 0x00FFFF, 0u) << "pixel " << i % 640 << "," << i / 640;
        ASSERT_EQ(png.rgb[i], nightRgb(day[i])) << "pixel " << i % 640 << "," << i / 640;
        redOf.emplace(day[i], png.rgb[i]);
    }
    EXPECT_EQ(redOf.size(), 2u);  // the chart is drawn in black and white
    std::set<std::uint32_t> reds;
    for (const auto& [colour, red] : redOf) reds.insert(red);
    EXPECT_EQ(reds.size(), redOf.size());
    EXPECT_EQ(redOf[0x000000], 0x000000u);
    EXPECT_EQ(redOf[0xFFFFFF], 0xFF0000u);
    const DecodedPng scaled = decodePngFile(big);
    ASSERT_TRUE(scaled.problem.empty()) << scaled.problem;
    EXPECT_EQ(scaled.width, 1920);
    EXPECT_EQ(scaled.rgb, enlargeToFourByThree(png.rgb, 3));
}

TEST_F(ExportAgainstTheProgram, NightSvgIsRedOnBlackAndTheCsvTheSame) {
    const std::string file = (folder_.path() / "night.svg").string();
    const CommandRun plain = chartCommand(madridWith({"--csv", "-", "--svg", file}));
    const std::string white = folder_.read("night.svg");
    const CommandRun night = chartCommand(madridWith({"--night", "--csv", "-", "--svg", file}));
    ASSERT_EQ(night.status, 0) << night.err;
    EXPECT_EQ(night.out, plain.out);
    const std::string svg = folder_.read("night.svg");
    std::map<std::string, int> colours;
    const std::regex colour("#[0-9a-fA-F]{6}");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), colour);
         it != std::sregex_iterator(); ++it) {
        ++colours[it->str()];
    }
    EXPECT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours["#000000"], 1);  // the page
    EXPECT_GT(colours["#ff0000"], 3);  // the horizon, the compass, the panel, the objects
    // The background fills the whole sheet, margins and all: A4 in
    // landscape, the 960 x 720 drawing as large as 10 mm margins allow.
    EXPECT_NE(svg.find("width=\"297.00mm\" height=\"210.00mm\" viewBox=\"-88.72 -42.13 1137.45 804.26\""),
              std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"-88.72\" y=\"-42.13\" width=\"1137.45\" height=\"804.26\" "
                       "fill=\"#000000\"/>"),
              std::string::npos);
    // The same drawing as by day, only in other colours.
    EXPECT_EQ(std::regex_replace(svg, colour, "C"), std::regex_replace(white, colour, "C"));
}

TEST_F(ExportAgainstTheProgram, CsvAgreesWithTheObjectTable) {
    const CommandRun run = chartCommand(madridWith({"--csv", "-"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "index,name,magnitude,ra_hours,dec_degrees,altitude_degrees,azimuth_degrees");
    const Program& p = harness_->program();
    // The program's own table after the chart, as objects.csv lists it.
    std::map<int, ObjectRow> table;
    int visible = 0;
    for (int i = 1; i <= p.shared.chartObjectCount; ++i) {
        const AstroObject& o = p.tables.astro[static_cast<std::size_t>(i)];
        const ChartObject& c = p.chart.objects[static_cast<std::size_t>(i)];
        table[i] = {i, o.objectName, c.rightAscension, c.declination, o.magnitudeHundredths,
                    c.chartX, c.chartY};
        if (c.chartX != kNotOnChart) ++visible;
    }
    const auto rows = csvRows(run.out);
    ASSERT_EQ(static_cast<int>(rows.size()), visible);
    int lastRank = -1;
    double lastMagnitude = -99;
    for (const auto& f : rows) {
        ASSERT_EQ(f.size(), 7u);
        const int index = std::stoi(f[0]);
        ASSERT_TRUE(table.count(index)) << index;
        const ObjectRow& o = table[index];
        EXPECT_NE(o.chartX, kNotOnChart) << o.name;
        EXPECT_EQ(f[1], o.name);
        const double toRadians = std::numbers::pi / 180;
        EXPECT_NEAR(std::stod(f[3]) * 15 * toRadians, o.rightAscension, 1e-4) << o.name;
        EXPECT_NEAR(std::stod(f[4]) * toRadians, o.declination, 1e-4) << o.name;
        // Altitude and azimuth put back on the chart plane (10000 z / PI from
        // its centre, in the program's PI) give its position.
        const double z = (90 - std::stod(f[5])) * toRadians;
        const double az = std::stod(f[6]) * toRadians;
        const double x = 5000 - std::sin(az) * z / PI * 10000;
        const double y = 5000 + std::cos(az) * z / PI * 10000;
        EXPECT_NEAR(x, o.chartX, 1.0) << o.name;
        EXPECT_NEAR(y, o.chartY, 1.0) << o.name;
        // Bodies first (Sun, Moon, planets), then stars brightest first.
        const int rank = index == 2 ? 0 : index == 1 ? 1 : index < kFirstStar ? 2 : 3;
        EXPECT_GE(rank, lastRank) << o.name;
        if (rank == 3) {
            const double magnitude = std::stod(f[2]);
            EXPECT_NEAR(magnitude, o.magnitudeHundredths / 100.0, 1e-9);
            EXPECT_GE(magnitude, lastMagnitude) << o.name;
            lastMagnitude = magnitude;
        } else {
            EXPECT_EQ(f[2], "") << o.name;
        }
        lastRank = rank;
    }
}

TEST_F(ExportAgainstTheProgram, SvgHoldsOneElementPerVisibleObject) {
    const std::string file = (folder_.path() / "chart.svg").string();
    const CommandRun csv = chartCommand(madridWith({"--csv", "-"}));
    const CommandRun run = chartCommand(madridWith({"--svg", file, "--background", "black"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = folder_.read("chart.svg");
    std::map<int, int> elements;
    for (std::size_t at = svg.find("data-object=\""); at != std::string::npos;
         at = svg.find("data-object=\"", at + 1)) {
        ++elements[std::stoi(svg.substr(at + 13))];
    }
    const auto rows = csvRows(csv.out);
    EXPECT_EQ(elements.size(), rows.size());
    for (const auto& f : rows) EXPECT_EQ(elements[std::stoi(f[0])], 1) << f[1];
    // The Moon (full on this night), the panel's text and the black page.
    EXPECT_NE(svg.find("<g data-object=\"1\" class=\"moon\"><title>LUNA</title>"),
              std::string::npos);
    EXPECT_NE(svg.find(">HORA OFICIAL EN ESPAÑA</text>"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#000000\"/>"), std::string::npos);
    EXPECT_EQ(svg.find("PULSA LA TECLA M"), std::string::npos);
}

TEST(ChartArguments, TypedValuesFollowTheDataEntry) {
    std::string error;
    struct Case {
        std::string lat, lon;
        double latDegrees, latMinutes, longitude, longitudeMinutes;
    };
    const Case cases[] = {
        {"40:25", "-3:41", 40, 25, 3 + 41 / 60.0, 41},       // west typed positive
        {"-33:52", "151:12", -33, -52, -(151 + 12 / 60.0), -12},
        {"-0:30", "0:30", 0, -30, -0.5, -30},                // the sign goes to the minutes
        {"90", "-180", 90, 0, 180, 0},
    };
    for (const Case& c : cases) {
        const auto r = parseChartArguments(
            {"--date", "2000-02-29", "--time", "23:59.5", "--lat", c.lat, "--lon", c.lon,
             "--csv", "-"},
            error);
        ASSERT_TRUE(r) << c.lat << " " << c.lon << ": " << error;
        EXPECT_EQ(r->observation.latitudeDegrees, c.latDegrees) << c.lat;
        EXPECT_EQ(r->observation.latitudeMinutes, c.latMinutes) << c.lat;
        EXPECT_NEAR(r->observation.longitude, c.longitude, 1e-5) << c.lon;
        EXPECT_EQ(r->observation.longitudeMinutes, c.longitudeMinutes) << c.lon;
        EXPECT_EQ(r->observation.minute, 59.5);
    }
}

TEST(ChartArguments, BadArgumentsExitTwoNamingTheArgument) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const Case cases[] = {
        {{"--date", "1988-02-30"}, "--date 1988-02-30"},
        {{"--date", "1987-02-29"}, "--date 1987-02-29"},
        {{"--date", "1900-02-29"}, "--date 1900-02-29"},
        {{"--date", "1988-13-01"}, "--date 1988-13-01"},
        {{"--date", "5/3/1988"}, "--date 5/3/1988"},
        {{"--time", "24:00"}, "--time 24:00"},
        {{"--time", "21:60"}, "--time 21:60"},
        {{"--time", "21"}, "--time 21"},
        {{"--lat", "90:01"}, "--lat 90:01"},
        {{"--lat", "-90:01"}, "--lat -90:01"},
        {{"--lat", "89:60"}, "--lat 89:60"},
        {{"--lat", "40:-25"}, "--lat 40:-25"},
        {{"--lat", "cuarenta"}, "--lat cuarenta"},
        {{"--lon", "180:01"}, "--lon 180:01"},
        {{"--lon", "-179:60"}, "--lon -179:60"},
        {{"--lon", "3,41"}, "--lon 3,41"},
        {{"--png", "x.png", "--scale", "0"}, "--scale 0"},
        {{"--png", "x.png", "--scale", "9"}, "--scale 9"},
        {{"--png", "x.png", "--scale", "2x"}, "--scale 2x"},
        {{"--scale", "2"}, "--scale"},
        {{"--svg", "x.svg", "--background", "grey"}, "--background grey"},
        {{"--colour", "red"}, "--colour"},
        {{"--svg", "x.svg", "--background", "white", "--night"}, "--background white"},
        {{"--night", "--svg", "x.svg", "--background", "white"}, "--background white"},
        {{"--night=on"}, "--night"},
        {{"--png"}, "--png"},
    };
    for (const Case& c : cases) {
        // The case's values in place of the typical ones.
        const std::vector<std::string> args = replacing(madridWith({"--csv", "-"}), c.args);
        const CommandRun run = chartCommand(args);
        EXPECT_EQ(run.status, 2) << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.named;
    }
    const CommandRun missing = chartCommand({"--date", "1988-03-05", "--time", "21:30", "--csv", "-"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("--lat is missing"), std::string::npos) << missing.err;
    const CommandRun nothing = chartCommand(kMadrid);
    EXPECT_EQ(nothing.status, 2);
    EXPECT_NE(nothing.err.find("--png, --svg, --csv or --pdf"), std::string::npos) << nothing.err;
}

TEST(ChartArguments, HelpAndVersion) {
    const CommandRun help = chartCommand({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: noctivisora-chart"), std::string::npos);
    const CommandRun version = chartCommand({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("noctivisora-chart ") + NV_TEST_VERSION + "\n");
}

TEST(ChartCommand, UnwritableOutputExitsOne) {
    const CommandRun run = chartCommand(madridWith({"--svg", "/nonexistent-folder/x.svg"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write /nonexistent-folder/x.svg"), std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace nv::test
