// The pure pieces of option 2: the circle's bounds, the search under the
// circle and the text of the result line.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "base/Numeric.h"
#include "options/Identify.h"
#include "support/TestNames.h"

namespace nv {
namespace {

// --- moving the circle --------------------------------------------------------

struct MoveCase {
    double step;
    double x, y;
    int scanCode;
    double wantX, wantY;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << "step " << c.step << " at (" << c.x << ", " << c.y << "), code " << c.scanCode;
}

class IdentifyMoveCircle : public ::testing::TestWithParam<MoveCase> {};

TEST_P(IdentifyMoveCircle, StepsAndStopsAtTheBounds) {
    const MoveCase& c = GetParam();
    CircleCursor cursor;
    cursor.moveStep = c.step;
    cursor.circleX = c.x;
    cursor.circleY = c.y;
    moveCircleBy(cursor, c.scanCode);
    EXPECT_EQ(cursor.circleX, c.wantX);
    EXPECT_EQ(cursor.circleY, c.wantY);
    EXPECT_EQ(cursor.moveStep, c.step);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdentifyMoveCircle,
    ::testing::Values(
        // Step 12 at x 15: left gives the bound 5, not 3.
        MoveCase{12, 15, 95, 75, 5, 95}, MoveCase{12, 17, 95, 75, 5, 95},
        MoveCase{12, 20, 95, 75, 8, 95}, MoveCase{1, 6, 95, 75, 5, 95},
        MoveCase{1, 5, 95, 75, 5, 95},
        // Step 12 at y 180: down gives the bound 189.
        MoveCase{12, 319, 180, 80, 319, 189}, MoveCase{12, 319, 177, 80, 319, 189},
        MoveCase{12, 319, 100, 80, 319, 112}, MoveCase{1, 319, 188, 80, 319, 189},
        MoveCase{1, 319, 189, 80, 319, 189}, MoveCase{12, 622, 95, 77, 634, 95},
        MoveCase{12, 621, 95, 77, 633, 95}, MoveCase{1, 633, 95, 77, 634, 95},
        MoveCase{1, 634, 95, 77, 634, 95}, MoveCase{12, 319, 13, 72, 319, 2},
        MoveCase{12, 319, 14, 72, 319, 2}, MoveCase{12, 319, 15, 72, 319, 3},
        MoveCase{1, 319, 3, 72, 319, 2}, MoveCase{1, 319, 2, 72, 319, 2},
        // Other codes (65 is what every ordinary key gives) do nothing.
        MoveCase{12, 319, 95, 65, 319, 95}, MoveCase{12, 319, 95, 71, 319, 95}),
    [](const auto& testCase) {
        const MoveCase& c = testCase.param;
        return test::numbered("step", static_cast<long long>(c.step)) +
               test::numbered("x", static_cast<long long>(c.x)) +
               test::numbered("y", static_cast<long long>(c.y)) + test::numbered("code", c.scanCode);
    });

// --- the object under the circle ----------------------------------------------

class IdentifyFindUnderCircle : public ::testing::Test {
protected:
    void place(int i, int x, int y) {
        objects[static_cast<std::size_t>(i)].chartX = x;
        objects[static_cast<std::size_t>(i)].chartY = y;
    }
    void SetUp() override {
        for (auto& object : objects) object.chartX = kNotOnChart;
    }
    ChartObjects objects{};
};

TEST_F(IdentifyFindUnderCircle, TakesTheFirstInTableOrderNotTheNearest) {
    place(5, 5060, 4960);  // Mars, 0.0072 away
    place(9, 5000, 5000);  // a star right under the centre
    EXPECT_EQ(findObjectUnderCircle(objects, 120, 0.5, 0.5), 5);
    place(5, kNotOnChart, 5000);
    EXPECT_EQ(findObjectUnderCircle(objects, 120, 0.5, 0.5), 9);
}

TEST_F(IdentifyFindUnderCircle, SkipsObjectsOffTheChartWhateverTheirY) {
    objects[3].chartX = kNotOnChart;
    objects[3].chartY = 5000;
    EXPECT_EQ(findObjectUnderCircle(objects, 120, kNotOnChart / 10000.0, 0.5), 0);
    EXPECT_EQ(findObjectUnderCircle(objects, 120, 0.5, 0.5), 0);
}

TEST_F(IdentifyFindUnderCircle, ToleranceIsStrictlyBelowNineHundredThousandths) {
    place(12, 5094, 5000);  // 0.0094^2 = 8.836e-05
    EXPECT_EQ(findObjectUnderCircle(objects, 120, 0.5, 0.5), 12);
    place(12, 5095, 5000);  // 0.0095^2 = 9.025e-05
    EXPECT_EQ(findObjectUnderCircle(objects, 120, 0.5, 0.5), 0);
    place(12, 5067, 4933);  // 2 x 0.0067^2 = 8.978e-05, both axes count
    EXPECT_EQ(findObjectUnderCircle(objects, 120, 0.5, 0.5), 12);
    place(12, 5068, 4932);  // 9.248e-05
    EXPECT_EQ(findObjectUnderCircle(objects, 120, 0.5, 0.5), 0);
}

TEST_F(IdentifyFindUnderCircle, LooksOnlyAtTheObjectsOfTheChart) {
    place(121, 2500, 7500);
    EXPECT_EQ(findObjectUnderCircle(objects, 120, 0.25, 0.75), 0);
    EXPECT_EQ(findObjectUnderCircle(objects, 121, 0.25, 0.75), 121);
    place(1, 0, 0);  // the Moon in the chart's corner
    EXPECT_EQ(findObjectUnderCircle(objects, 120, 0.0, 0.0), 1);
}

// --- the result line ----------------------------------------------------------

AstroObject object(const char* name, const char* alias, double hours, double degrees,
                   int magnitudeHundredths) {
    AstroObject o;
    o.objectName = name;
    o.aliasName = alias;
    o.rightAscension = hours * PI / 12;
    o.declination = degrees * PI / 180;
    o.magnitudeHundredths = magnitudeHundredths;
    return o;
}

struct LineCase {
    const char* what;
    AstroObject object;
    int index;
    int wantGlyph;
    const char* wantText;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.what;
}

class IdentifyResultLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(IdentifyResultLine, PrintsNameAliasMagnitudeAndCoordinates) {
    const LineCase& c = GetParam();
    const ChartObject place{c.object.rightAscension, c.object.declination, 0, 0};
    const ResultLine line = formatResultLine(c.object, place, c.index);
    EXPECT_EQ(line.glyph, c.wantGlyph) << c.what;
    EXPECT_EQ(line.text, c.wantText) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdentifyResultLine,
    ::testing::Values(
        LineCase{"Greek star", object("A CMA", "SIRIO", 5.92, -23.25, -146), 8, 1,
                 " CMA SIRIO, Magn.:-1.46,Asc. Rec.: 5 h. 55.2 m.,Dec:-23 gr. 15 m."},
        LineCase{"omicron, glyph 24", object("X CET", "", 2.25, 7.4, 50), 40, 24,
                 " CET , Magn.: 0.50,Asc. Rec.: 2 h. 15 m.,Dec: 7 gr. 24 m."},
        LineCase{"Flamsteed name", object("61 CYG", "", 21.1, 38.75, 521), 300, 0,
                 "61 CYG , Magn.: 5.21,Asc. Rec.: 21 h. 6 m.,Dec: 38 gr. 45 m."},
        LineCase{"the Moon", object("LUNA", "", 0, 0, 0), 1, 0,
                 "LUNA ,Asc. Rec.: 0 h. 0 m.,Dec: 0 gr. 0 m."},
        LineCase{"a planet's name is never a glyph", object("MARTE", "", 13.5, -10.5, 0), 5, 0,
                 "MARTE ,Asc. Rec.: 13 h. 30 m.,Dec:-10 gr. 30 m."},
        // Minutes of right ascension keep their hundredths.
        LineCase{"hundredths of a minute", object("B ORI", "RIGEL", 5.2425, -8.2, 13), 9, 2,
                 " ORI RIGEL, Magn.: 0.13,Asc. Rec.: 5 h. 14.55 m.,Dec:-8 gr. 12 m."},
        // Declination minutes round to the nearest, an exact half to even.
        LineCase{"half a minute down to even", object("C ORI", "", 1, 10.4083333, 164), 10, 3,
                 " ORI , Magn.: 1.64,Asc. Rec.: 1 h. 0 m.,Dec: 10 gr. 24 m."},
        LineCase{"half a minute up to even", object("D ORI", "", 1, 10.425, 164), 11, 4,
                 " ORI , Magn.: 1.64,Asc. Rec.: 1 h. 0 m.,Dec: 10 gr. 26 m."},
        // Southern, less than a degree: the degrees show as -0.
        LineCase{"just south of the equator", object("E ORI", "", 6, -0.5, 240), 12, 5,
                 " ORI , Magn.: 2.40,Asc. Rec.: 6 h. 0 m.,Dec:-0 gr. 30 m."},
        LineCase{"just north of the equator", object("F ORI", "", 6, 0.5, 240), 13, 6,
                 " ORI , Magn.: 2.40,Asc. Rec.: 6 h. 0 m.,Dec: 0 gr. 30 m."},
        LineCase{"bright negative magnitude", object("A CAR", "CANOPO", 6.4, -52.7, -72), 9, 1,
                 " CAR CANOPO, Magn.:-0.72,Asc. Rec.: 6 h. 24 m.,Dec:-52 gr. 42 m."},
        // Minutes that round to 60 are carried into the degrees or hours.
        LineCase{"a whole southern degree", object("G ORI", "", 3, -23, 300), 14, 7,
                 " ORI , Magn.: 3.00,Asc. Rec.: 3 h. 0 m.,Dec:-23 gr. 0 m."},
        LineCase{"just short of a southern degree", object("G ORI", "", 3, -22.9999, 300), 14, 7,
                 " ORI , Magn.: 3.00,Asc. Rec.: 3 h. 0 m.,Dec:-23 gr. 0 m."},
        LineCase{"just short of a northern degree", object("G ORI", "", 3, 7.9999, 300), 14, 7,
                 " ORI , Magn.: 3.00,Asc. Rec.: 3 h. 0 m.,Dec: 8 gr. 0 m."},
        LineCase{"just south of minus one degree", object("G ORI", "", 3, -1, 300), 14, 7,
                 " ORI , Magn.: 3.00,Asc. Rec.: 3 h. 0 m.,Dec:-1 gr. 0 m."},
        LineCase{"minutes of right ascension up to the hour", object("G ORI", "", 23.99999, 10, 300),
                 14, 7, " ORI , Magn.: 3.00,Asc. Rec.: 0 h. 0 m.,Dec: 10 gr. 0 m."},
        // Only "A".."X" pick a glyph; any other first byte is shown as it stands.
        LineCase{"a capital past the code letters", object("ZCMA", "", 6, 0, 100), 20, 0,
                 "ZCMA , Magn.: 1.00,Asc. Rec.: 6 h. 0 m.,Dec: 0 gr. 0 m."},
        LineCase{"a lower-case first letter", object("zCMA", "", 6, 0, 100), 20, 0,
                 "zCMA , Magn.: 1.00,Asc. Rec.: 6 h. 0 m.,Dec: 0 gr. 0 m."},
        LineCase{"a letter of two bytes", object("\u00D1CMA", "", 6, 0, 100), 20, 0,
                 "\u00D1CMA , Magn.: 1.00,Asc. Rec.: 6 h. 0 m.,Dec: 0 gr. 0 m."},
        LineCase{"the last code letter", object("X2CMA", "", 6, 0, 100), 20, 24,
                 "2CMA , Magn.: 1.00,Asc. Rec.: 6 h. 0 m.,Dec: 0 gr. 0 m."}),
    [](const auto& testCase) { return test::caseName(testCase.param.what); });

}  // namespace
}  // namespace nv
