// Option 3 end to end on the chart of 5 March 1988 at Madrid: the first-use
// page, the rectangle and its keys, the enlarged charts of levels 1 and 2,
// the symbols of each level and the refusal past level 10.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Numeric.h"
#include "options/Options.h"
#include "options/Zoom.h"
#include "support/Harness.h"
#include "support/TestNames.h"

namespace nv::test {
namespace {

constexpr const char* kInstruction =
    "UNA VEZ ELEGIDA LA ZONA, PULSA LA TECLA  0  PARA OBTENER LA AMPLIACION";

std::string repeat(const char* token, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += std::string(token) + " ";
    return s;
}

// The outline of the rectangle centred at (zoneX, zoneY): 319 x 95 pixels.
bool onFrame(int x, int y, int zoneX, int zoneY) {
    const int left = zoneX - 159, right = zoneX + 159, top = zoneY - 47, bottom = zoneY + 47;
    const bool across = (y == top || y == bottom) && x >= left && x <= right;
    const bool down = (x == left || x == right) && y >= top && y <= bottom;
    return across || down;
}

// The chart area shows the saved chart with the rectangle put over it by
// exclusive-or, and nothing else.
void expectChartWithFrame(const Snapshot& s, const Program& p, int zoneX, int zoneY) {
    int wrong = 0;
    for (int y = 0; y <= 190; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool want = (savedPixel(p, x, y) == 1) != onFrame(x, y, zoneX, zoneY);
            if (lit(s, x, y) != want && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " should be " << want
                              << " for the rectangle at " << zoneX << "," << zoneY;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Where the pixel formula of the zoom takes a point: the zone's centre to
// (320, 95), distances doubled.
ScreenPoint zoomPixel(ScreenPoint before, double zoneX, double zoneY) {
    return {320 + 2 * (before.x - zoneX), 95 + 2 * (before.y - zoneY)};
}

// Checks an object's new place against the expected pixel: on the chart,
// within a pixel of it, and drawn; or off when the pixel is clearly outside.
// Points within a pixel of an edge are not judged.
void expectPlaced(Harness& h, int i, ScreenPoint want) {
    const ChartObject& o = h.program().chart.objects[static_cast<std::size_t>(i)];
    SCOPED_TRACE(testing::Message() << "object " << i << " "
                                    << h.program().tables.astro[static_cast<std::size_t>(i)].objectName
                                    << " expected at "
                                    << want.x << "," << want.y);
    const bool inside = want.x >= 1 && want.x <= 639 && want.y >= 1 && want.y <= 189;
    const bool outside = want.x < -1 || want.x > 641 || want.y < -1 || want.y > 191;
    if (inside) {
        ASSERT_NE(o.chartX, kNotOnChart);
        const ChartPixel at = chartPixel(h.program(), o.chartX, o.chartY);
        EXPECT_LE(std::abs(at.x - want.x), 1);
        EXPECT_LE(std::abs(at.y - want.y), 1);
        EXPECT_EQ(h.pixel(at.x, at.y), 1);
    } else if (outside) {
        EXPECT_EQ(o.chartX, kNotOnChart);
    }
}

struct Position {
    int chartX, chartY;
};

std::vector<Position> positions(const Program& p) {
    std::vector<Position> v(kObjectCount + 1);
    for (int i = 1; i <= kObjectCount; ++i) {
        const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
        v[static_cast<std::size_t>(i)] = {o.chartX, o.chartY};
    }
    return v;
}

// The whole-sky pixel of an object, projected afresh (nullopt below the horizon).
std::optional<ScreenPoint> wholeSkyPixel(const Program& p, int i) {
    const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
    int x = 0, y = 0;
    projectObject(o.rightAscension, o.declination, p.time.siderealAngle, p.time.latitudeRad, x, y);
    if (x == kNotOnChart) return std::nullopt;
    return toScreen(x, y, p.tables.scale.horizontalScale);
}

TEST(ZoomFlow, FirstUseShowsTheHelpThenTheRectangleAndZeroEnlargesAroundTheCentre) {
    auto h = chartAndMenu("SNAP help SPACE SNAP zone \"0\"");
    const std::vector<Position> before = positions(h->program());
    ASSERT_TRUE(h->run(zoomIntoZone));
    const Program& p = h->program();
    const double scale = p.tables.scale.horizontalScale;

    const std::vector<std::string> help = fileLines("TEXTO4");
    ASSERT_GE(help.size(), 23u);
    const Snapshot& page = snap(*h, "help");
    for (int r = 0; r < 23; ++r) EXPECT_EQ(page.rows[static_cast<std::size_t>(r)], help[r]);

    const Snapshot& zone = snap(*h, "zone");
    expectChartWithFrame(zone, p, 320, 95);
    EXPECT_EQ(zone.rows[24], kInstruction);

    EXPECT_EQ(p.shared.zoomLevel, 1);
    EXPECT_EQ(p.shared.chartObjectCount, 291);
    EXPECT_DOUBLE_EQ(p.zoom.zoneCentreX[1], 320 / (10000 * scale));
    EXPECT_DOUBLE_EQ(p.zoom.zoneCentreY[1], 0.5);

    // Every object of the whole-sky chart moves by the pixel formula.
    for (int i = 1; i <= 120; ++i) {
        const Position& b = before[static_cast<std::size_t>(i)];
        if (b.chartX == kNotOnChart) {
            EXPECT_EQ(p.chart.objects[static_cast<std::size_t>(i)].chartX, kNotOnChart) << i;
            continue;
        }
        expectPlaced(*h, i, zoomPixel(toScreen(b.chartX, b.chartY, scale), 320, 95));
    }
    // Betelgeuse (337.4, 122.8 on the whole sky) is on the enlarged chart.
    ASSERT_NE(p.chart.objects[17].chartX, kNotOnChart);

    // Only objects: no panel, no horizon circle, no compass, no text.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(h->row(r), "") << "row " << r;
    std::vector<bool> allowed(640 * 200, false);
    for (int i = 1; i <= p.shared.chartObjectCount; ++i) {
        const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
        if (o.chartX == kNotOnChart) continue;
        const ChartPixel at = chartPixel(p, o.chartX, o.chartY);
        const int reach = i <= 2 ? 7 : 1;
        for (int y = at.y - 3; y <= at.y + 3; ++y) {
            for (int x = at.x - reach; x <= at.x + reach; ++x) {
                if (x >= 0 && x < 640 && y >= 0 && y < 200) allowed[y * 640 + x] = true;
            }
        }
    }
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (h->pixel(x, y) == 1) {
                EXPECT_TRUE(allowed[y * 640 + x]) << x << "," << y;
            }
        }
    }
}

TEST(ZoomFlow, LevelOneAddsStars121To291AndLeavesTheRestAlone) {
    auto h = chartAndMenu("SPACE \"0\"");
    const std::vector<Position> before = positions(h->program());
    ASSERT_TRUE(h->run(zoomIntoZone));
    const Program& p = h->program();
    for (int i = 121; i <= 291; ++i) {
        const auto sky = wholeSkyPixel(p, i);
        if (!sky) {
            EXPECT_EQ(p.chart.objects[static_cast<std::size_t>(i)].chartX, kNotOnChart) << i;
            continue;
        }
        expectPlaced(*h, i, zoomPixel(*sky, 320, 95));
    }
    // I ORI (object 130, magnitude 2.75) was not on the whole-sky chart.
    ASSERT_EQ(p.tables.astro[130].objectName, "I ORI");
    EXPECT_EQ(before[130].chartX, 0);
    EXPECT_NE(p.chart.objects[130].chartX, kNotOnChart);
    for (int i = 292; i <= kObjectCount; ++i) {
        const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
        EXPECT_EQ(o.chartX, before[static_cast<std::size_t>(i)].chartX) << i;
        EXPECT_EQ(o.chartY, before[static_cast<std::size_t>(i)].chartY) << i;
    }
}

TEST(ZoomFlow, LevelTwoPassesNewStarsThroughBothZonesAndRingsThePlanets) {
    // Level 1 around the centre, then the rectangle to the top right corner
    // (480, 47) with step 12: 13 presses reach 476, the 14th stops at 480.
    auto h = chartAndMenu("SPACE \"0\" \"+\" " + repeat("RIGHT", 14) + repeat("UP", 5) +
                          "SNAP corner \"0\"");
    ASSERT_TRUE(h->run(zoomIntoZone));
    const std::vector<Position> level1 = positions(h->program());
    openMenu(*h);
    ASSERT_TRUE(h->run(zoomIntoZone));
    const Program& p = h->program();
    const double scale = p.tables.scale.horizontalScale;

    EXPECT_EQ(h->count("open I TEXTO4"), 1);  // the help only on the first use
    expectChartWithFrame(snap(*h, "corner"), p, 480, 47);
    EXPECT_EQ(p.shared.zoomLevel, 2);
    EXPECT_EQ(p.shared.chartObjectCount, 522);
    EXPECT_DOUBLE_EQ(p.zoom.zoneCentreX[2], 480 / (10000 * scale));
    EXPECT_DOUBLE_EQ(p.zoom.zoneCentreY[2], 143.0 / 190);

    for (int i = 1; i <= 291; ++i) {
        const Position& b = level1[static_cast<std::size_t>(i)];
        if (b.chartX == kNotOnChart) {
            EXPECT_EQ(p.chart.objects[static_cast<std::size_t>(i)].chartX, kNotOnChart) << i;
            continue;
        }
        expectPlaced(*h, i, zoomPixel(toScreen(b.chartX, b.chartY, scale), 480, 47));
    }
    for (int i = 292; i <= kObjectCount; ++i) {
        const auto sky = wholeSkyPixel(p, i);
        if (!sky) {
            EXPECT_EQ(p.chart.objects[static_cast<std::size_t>(i)].chartX, kNotOnChart) << i;
            continue;
        }
        const ScreenPoint once = zoomPixel(*sky, 320, 95);
        // Off the level-1 chart means off for good, even if level 2 would
        // bring the point back.
        if (once.x < -1 || once.x > 641 || once.y < -1 || once.y > 191) {
            EXPECT_EQ(p.chart.objects[static_cast<std::size_t>(i)].chartX, kNotOnChart) << i;
            continue;
        }
        expectPlaced(*h, i, zoomPixel(once, 480, 47));
    }

    // Venus and Jupiter, north-west, with their small circles from level 2 on;
    // at level 1 they had three pixels and no circle.
    for (int i : {4, 6}) {
        SCOPED_TRACE(p.tables.astro[static_cast<std::size_t>(i)].objectName);
        const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
        ASSERT_NE(o.chartX, kNotOnChart);
        const ChartPixel at = chartPixel(p, o.chartX, o.chartY);
        for (int dx = -3; dx <= 3; ++dx) {
            EXPECT_EQ(h->pixel(at.x + dx, at.y), std::abs(dx) <= 2 ? 1 : 0) << dx;
            EXPECT_EQ(h->pixel(at.x + dx, at.y - 1), std::abs(dx) <= 1 ? 1 : 0) << dx;
            EXPECT_EQ(h->pixel(at.x + dx, at.y + 1), std::abs(dx) <= 1 ? 1 : 0) << dx;
            EXPECT_EQ(h->pixel(at.x + dx, at.y - 2), 0) << dx;
            EXPECT_EQ(h->pixel(at.x + dx, at.y + 2), 0) << dx;
        }
        const Position& b = level1[static_cast<std::size_t>(i)];
        const ChartPixel was = chartPixel(p, b.chartX, b.chartY);
        for (int dx = -2; dx <= 2; ++dx) {
            EXPECT_EQ(savedPixel(p, was.x + dx, was.y), std::abs(dx) <= 1 ? 1 : 0) << dx;
            EXPECT_EQ(savedPixel(p, was.x + dx, was.y - 1), 0) << dx;
        }
    }
}

TEST(ZoomFlow, ArrowsMoveTheRectangleByTheirStepAndOtherKeysDoNothing) {
    // 320 -> 321 -> 322, step 12 -> 334, down 107, step 1 -> 333, up 106.
    auto h = chartAndMenu(
        "SPACE RIGHT RIGHT \"+\" RIGHT DOWN \"-\" LEFT UP \"x\" ENTER ESC "
        "SNAP moved \"0\"");
    ASSERT_TRUE(h->run(zoomIntoZone));
    const Program& p = h->program();
    expectChartWithFrame(snap(*h, "moved"), p, 333, 106);
    EXPECT_EQ(snap(*h, "moved").rows[24], kInstruction);
    EXPECT_DOUBLE_EQ(p.zoom.zoneCentreX[1], 333 / (10000 * p.tables.scale.horizontalScale));
    EXPECT_DOUBLE_EQ(p.zoom.zoneCentreY[1], 84.0 / 190);
}

TEST(ZoomFlow, StepTwelveStopsTheRectangleExactlyAtEachBound) {
    auto h = chartAndMenu("SPACE \"+\" " + repeat("RIGHT", 16) + "SNAP right " +
                          repeat("LEFT", 30) + "SNAP left " + repeat("DOWN", 6) + "SNAP bottom " +
                          repeat("UP", 10) + "SNAP top \"0\"");
    ASSERT_TRUE(h->run(zoomIntoZone));
    const Program& p = h->program();
    expectChartWithFrame(snap(*h, "right"), p, 480, 95);
    expectChartWithFrame(snap(*h, "left"), p, 159, 95);
    expectChartWithFrame(snap(*h, "top"), p, 159, 47);
    // At the bottom bound the lower edge is row 191, below the chart area.
    const Snapshot& bottom = snap(*h, "bottom");
    expectChartWithFrame(bottom, p, 159, 144);
    for (int x = 0; x <= 318; ++x) EXPECT_TRUE(lit(bottom, x, 191)) << x;
    EXPECT_FALSE(lit(bottom, 319, 191));
    EXPECT_DOUBLE_EQ(p.zoom.zoneCentreX[1], 159 / (10000 * p.tables.scale.horizontalScale));
    EXPECT_DOUBLE_EQ(p.zoom.zoneCentreY[1], 143.0 / 190);
}

TEST(ZoomFlow, StarThatNeverRisesHereIsOffAfterTheZoom) {
    auto h = chartAndMenu("SPACE \"0\" SPACE \"CANOPO\" ENTER WAIT 300 SNAP asked \"N\"");
    Program& p = h->program();
    // Canopus, declination -52.7 degrees, never rises at 40 25' N. Left with
    // a stale place at the zone's centre it would be drawn at (320, 95).
    ChartObject& canopus = p.chart.objects[9];
    ASSERT_EQ(p.tables.astro[9].aliasName, "CANOPO");
    ASSERT_LT(canopus.declination, p.time.latitudeRad - PI / 2);
    canopus.chartX = cint(320 / p.tables.scale.horizontalScale);
    canopus.chartY = 5000;
    ASSERT_TRUE(h->run(zoomIntoZone));
    EXPECT_EQ(canopus.chartX, kNotOnChart);
    // The same for a far southern star that joins the chart at level 1.
    for (int i = 121; i <= 291; ++i) {
        const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
        if (o.declination < p.time.latitudeRad - PI / 2) {
            EXPECT_EQ(o.chartX, kNotOnChart) << i;
        }
    }
    // A search by name on the enlarged chart says so.
    openMenu(*h);
    ASSERT_TRUE(h->run(findStarByName));
    EXPECT_EQ(snap(*h, "asked").rows[24],
              "CANOPO NO ES VISIBLE AHORA." + std::string(32, ' ') + "QUIERES OTRO? (S/N):");
}

TEST(ZoomFlow, NewDataEntryStartsAgainFromTheWholeSkyWithTheHelpPage) {
    auto h = chartAndMenu("SPACE \"0\" SPACE \"0\"");
    ASSERT_TRUE(h->run(zoomIntoZone));
    h->chart(test::madrid1988());
    Program& p = h->program();
    EXPECT_FALSE(p.zoom.frameCaptured);
    EXPECT_EQ(p.shared.chartObjectCount, 120);
    openMenu(*h);
    ASSERT_TRUE(h->run(zoomIntoZone));
    EXPECT_EQ(h->count("open I TEXTO4"), 2);
    EXPECT_EQ(p.shared.zoomLevel, 1);
    EXPECT_EQ(p.shared.chartObjectCount, 291);
}

TEST(ZoomFlow, TenthLevelIsTheLastAndAFurtherUseBeepsAndChangesNothing) {
    auto h = chartAndMenu("");
    Program& p = h->program();
    p.shared.zoomLevel = 10;
    p.zoom.frameCaptured = true;
    p.shared.chartObjectCount = 522;
    const std::vector<Position> before = positions(p);
    ASSERT_TRUE(h->run(zoomIntoZone));  // returns without waiting for a key
    EXPECT_EQ(h->count("beep"), 1);
    EXPECT_EQ(h->count("open I TEXTO4"), 0);
    EXPECT_EQ(p.shared.zoomLevel, 10);
    EXPECT_EQ(p.shared.chartObjectCount, 522);
    const std::vector<Position> after = positions(p);
    for (int i = 1; i <= kObjectCount; ++i) {
        EXPECT_EQ(after[static_cast<std::size_t>(i)].chartX,
                  before[static_cast<std::size_t>(i)].chartX);
    }
    // The chart is back as it was, with nothing on row 25.
    for (int y = 0; y <= 190; ++y) {
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(h->pixel(x, y), savedPixel(p, x, y)) << x << "," << y;
    }
    EXPECT_EQ(h->row(25), "");
}

TEST(ZoomFlow, NinthLevelStillEnlargesToTheTenth) {
    auto h = chartAndMenu("SPACE \"0\"");
    Program& p = h->program();
    p.shared.zoomLevel = 9;
    p.shared.chartObjectCount = 522;
    ASSERT_TRUE(h->run(zoomIntoZone));
    EXPECT_EQ(h->count("beep"), 0);
    EXPECT_EQ(p.shared.zoomLevel, 10);
    EXPECT_EQ(p.shared.chartObjectCount, 522);
}

// The symbols of one level, on a fixture where only the planted objects can
// rise: each is placed so that this level's enlargement puts it at a chosen
// pixel, and the pixels around it are checked.
struct SymbolCase {
    int object;
    int magnitudeHundredths;
    int leftmost, rightmost;  // lit offsets on the object's row, -1..1
    bool ring;                // the small circle of radius 2
};

struct LevelCase {
    int level;
    std::vector<SymbolCase> objects;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

// An enlarged chart at this level, every zone centred on the middle, with
// every object below the horizon: the objects a test then puts back on the
// chart are the only ones drawn.
void hideAllAtLevel(Program& p, int level, int objectCount) {
    const double scale = p.tables.scale.horizontalScale;
    for (int i = 1; i <= kObjectCount; ++i) {
        p.chart.objects[static_cast<std::size_t>(i)].declination = -1.5;
    }
    p.shared.zoomLevel = level;
    p.shared.chartObjectCount = objectCount;
    for (int k = 1; k <= level; ++k) {
        p.zoom.zoneCentreX[static_cast<std::size_t>(k)] = zoneCentreFractionX(320, scale);
        p.zoom.zoneCentreY[static_cast<std::size_t>(k)] = zoneCentreFractionY(95);
    }
}

class ZoomSymbols : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ZoomSymbols, FollowTheLevelsMagnitudeLimits) {
    const LevelCase& c = GetParam();
    auto h = chartAndMenu("");
    Program& p = h->program();
    const double scale = p.tables.scale.horizontalScale;
    hideAllAtLevel(p, c.level, c.level == 1 ? 291 : 522);
    for (std::size_t n = 0; n < c.objects.size(); ++n) {
        ChartObject& o = p.chart.objects[static_cast<std::size_t>(c.objects[n].object)];
        o.declination = 0;
        p.tables.astro[static_cast<std::size_t>(c.objects[n].object)].magnitudeHundredths =
            c.objects[n].magnitudeHundredths;
        // Half way to the centre of the pixel wanted: (60 + 100 n, 60 + 30 (n % 3)).
        const double px = 320 + (60 + 100.0 * static_cast<double>(n) - 320) / 2;
        const double py = 95 + (60 + 30.0 * static_cast<double>(n % 3) - 95) / 2;
        o.chartX = cint(px / scale);
        o.chartY = cint((190 - py) / verticalScale);
    }
    ASSERT_TRUE(h->run(enlargeChart));
    for (std::size_t n = 0; n < c.objects.size(); ++n) {
        const SymbolCase& s = c.objects[n];
        SCOPED_TRACE(testing::Message() << "level " << c.level << " object " << s.object
                                        << " magnitude " << s.magnitudeHundredths);
        const ChartObject& o = p.chart.objects[static_cast<std::size_t>(s.object)];
        ASSERT_NE(o.chartX, kNotOnChart);
        const ChartPixel at = chartPixel(p, o.chartX, o.chartY);
        EXPECT_LE(std::abs(at.x - (60 + 100 * static_cast<int>(n))), 1);
        for (int dx = -3; dx <= 3; ++dx) {
            const bool want = s.ring ? std::abs(dx) <= 2 : (dx >= s.leftmost && dx <= s.rightmost);
            EXPECT_EQ(h->pixel(at.x + dx, at.y), want ? 1 : 0) << "dx " << dx;
            const bool ringRow = s.ring && std::abs(dx) <= 1;
            EXPECT_EQ(h->pixel(at.x + dx, at.y - 1), ringRow ? 1 : 0) << "above, dx " << dx;
            EXPECT_EQ(h->pixel(at.x + dx, at.y + 1), ringRow ? 1 : 0) << "below, dx " << dx;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ZoomLevels, ZoomSymbols,
                         ::testing::Values(
                             // level 1: right pixel below 2.55, left pixel below 1.25
                             LevelCase{1,
                                       {{8, 124, -1, 1, false},
                                        {9, 125, 0, 1, false},
                                        {10, 254, 0, 1, false},
                                        {11, 255, 0, 0, false},
                                        {3, 0, -1, 1, false}}},
                             // level 2: right below 3.5, left below 2.55, planets ringed
                             LevelCase{2,
                                       {{8, 254, -1, 1, false},
                                        {9, 255, 0, 1, false},
                                        {10, 349, 0, 1, false},
                                        {11, 350, 0, 0, false},
                                        {5, 0, -1, 1, true}}},
                             // level 3 and deeper: right below 4, left below 2.55
                             LevelCase{3,
                                       {{8, 254, -1, 1, false},
                                        {9, 255, 0, 1, false},
                                        {10, 399, 0, 1, false},
                                        {11, 400, 0, 0, false},
                                        {7, 0, -1, 1, true}}}),
    [](const auto& testCase) { return numbered("level", testCase.param.level); });

TEST(ZoomFlow, SunAndMoonKeepTheirSymbolsAndGetNoRing) {
    auto h = chartAndMenu("");
    Program& p = h->program();
    const double scale = p.tables.scale.horizontalScale;
    hideAllAtLevel(p, 2, 522);
    p.shared.moonPhase = 2;
    // The Moon to about (100, 95), the Sun to about (400, 95).
    const int targets[] = {100, 400};
    for (int i : {1, 2}) {
        ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
        o.declination = 0;
        o.chartX = cint((320 + (targets[i - 1] - 320) / 2.0) / scale);
        o.chartY = 5000;
    }
    ASSERT_TRUE(h->run(enlargeChart));
    const ChartPixel moon = plottedPixel(p, 1);
    const ChartPixel sun = plottedPixel(p, 2);
    // The full Moon's disc: rows of 4, 8, 8, 4 pixels, nothing around it.
    for (int dy = -2; dy <= 3; ++dy) {
        for (int dx = -5; dx <= 6; ++dx) {
            const bool wide = (dy == 0 || dy == 1) && dx >= -3 && dx <= 4;
            const bool narrow = (dy == -1 || dy == 2) && dx >= -1 && dx <= 2;
            EXPECT_EQ(h->pixel(moon.x + dx, moon.y + dy), wide || narrow ? 1 : 0)
                << "moon " << dx << "," << dy;
        }
    }
    // The Sun's bar and upright; a ring would light (x +- 1, y -+ 1).
    for (int dx = -7; dx <= 7; ++dx) EXPECT_EQ(h->pixel(sun.x + dx, sun.y), 1) << dx;
    EXPECT_EQ(h->pixel(sun.x - 8, sun.y), 0);
    EXPECT_EQ(h->pixel(sun.x + 8, sun.y), 0);
    EXPECT_EQ(h->pixel(sun.x, sun.y - 3), 1);
    EXPECT_EQ(h->pixel(sun.x, sun.y + 3), 1);
    for (int d : {-1, 1}) {
        EXPECT_EQ(h->pixel(sun.x + d, sun.y - 1), 0);
        EXPECT_EQ(h->pixel(sun.x + d, sun.y + 1), 0);
    }
}

}  // namespace
}  // namespace nv::test
