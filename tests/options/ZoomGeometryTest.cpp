// The zoom's arithmetic: the enlargement of one position by a zone, the
// outside test, the passage through several zones and the rectangle's bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Numeric.h"
#include "options/Zoom.h"

namespace nv {
namespace {

// The three screen scales the calibration can write.
constexpr double kScales[] = {0.047, 0.043, 0.0384};

// The rounded screen column of a chart x. At scale 0.047 chart 6809 is 320.02 and gives 320, so
// several neighbouring chart units share a pixel. Tests that need a finer check compare chart
// units instead.
int pixelX(int chartX, double scale) {
    return cint(scale * chartX);
}
// Chart y grows upward and pixel rows grow downward, hence the subtraction: 10000 gives row 0,
// 5000 gives 95 and 0 gives 190. The horizontal scale has no part in it.
int pixelY(int chartY) {
    return cint(190 - verticalScale * chartY);
}

// A position after enlargement, still in chart units. When the zone does not hold the position,
// chartX is kNotOnChart and chartY keeps the value it had before.
struct Enlarged {
    int chartX;
    int chartY;
};

// Takes the zone's centre in pixels and turns it into the chart fractions enlargePosition works
// with. The position is changed in place, so the by-value parameters serve as the working copy.
// The bool result is dropped here: a caller tells an outside position by comparing chartX with
// kNotOnChart.
Enlarged enlargeByZone(int chartX, int chartY, double zoneX, double zoneY, double scale) {
    enlargePosition(chartX, chartY, zoneCentreFractionX(zoneX, scale), zoneCentreFractionY(zoneY),
                    scale);
    return {chartX, chartY};
}

TEST(ZoomGeometry, ZoneCentreLandsOnTheMiddleOfTheChartArea) {
    for (double scale : kScales) {
        SCOPED_TRACE(scale);
        // The object nearest the zone's centre (320, 95) in whole chart units.
        const int centreX = cint(320 / scale);
        // Rounding to a whole chart unit misses the centre by at most half a unit, and doubling
        // makes that one unit, under 0.05 pixel. At 0.047 the unit is 6809, pixel 320.02, which
        // goes to 320.05 and still rounds to 320.
        const Enlarged e = enlargeByZone(centreX, 5000, 320, 95, scale);
        EXPECT_EQ(pixelX(e.chartX, scale), 320);
        EXPECT_EQ(pixelY(e.chartY), 95);
        EXPECT_EQ(e.chartY, 5000);
    }
}

TEST(ZoomGeometry, ZoneEdgesLandOnTheChartAreaEdges) {
    for (double scale : kScales) {
        SCOPED_TRACE(scale);
        // 160 pixels left of the centre (the first whole chart unit right of
        // the pixel column 160) lands on x = 0.
        const int left = static_cast<int>(std::ceil(160 / scale));
        // Rounding up matters: at 0.047, 160 / 0.047 is 3404.26, and 3405 lands just right of the
        // edge, while 3404 would land at chart x -0.51 and be marked off.
        const Enlarged e = enlargeByZone(left, 5000, 320, 95, scale);
        // The marker has to be ruled out first: -5 times any of these scales rounds to pixel 0, so
        // a position wrongly marked off would pass the next check.
        ASSERT_NE(e.chartX, kNotOnChart);
        EXPECT_EQ(pixelX(e.chartX, scale), 0);
    }
    // 47.5 pixels above the centre is chart row 7500: it lands on y = 0.
    const Enlarged top = enlargeByZone(6809, 7500, 320, 95, 0.047);
    // Both limits belong to the chart: 5000 + 2 * (7500 - 5000) is exactly 10000, and below, 5000
    // + 2 * (2500 - 5000) is exactly 0.
    EXPECT_EQ(top.chartY, 10000);
    EXPECT_EQ(pixelY(top.chartY), 0);
    const Enlarged bottom = enlargeByZone(6809, 2500, 320, 95, 0.047);
    EXPECT_EQ(bottom.chartY, 0);
    EXPECT_EQ(pixelY(bottom.chartY), 190);
}

TEST(ZoomGeometry, OffCentreZoneDoublesDistancesFromItsCentre) {
    // Zone centred on pixel (200, 60): pixel (px, py) goes to
    // (320 + 2 (px - 200), 95 + 2 (py - 60)).
    const double scale = 0.043;
    struct Case {
        int chartX, chartY;  // before
        int px, py;          // pixel after
    };
    // Chart (4651, 7368) is pixel (199.99, 50.0); (5000, 5000) is (215, 95).
    const Case cases[] = {{4651, 7368, 320, 75}, {5000, 5000, 350, 165}, {4000, 6000, 264, 127}};
    // The third case traced: chart (4000, 6000) is pixel (172, 76), 28 left of the zone's centre
    // and 16 below it. Doubled, that is 320 - 56 = 264 and 95 + 32 = 127.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chartX);
        const Enlarged e = enlargeByZone(c.chartX, c.chartY, 200, 60, scale);
        ASSERT_NE(e.chartX, kNotOnChart);
        const double beforeX = scale * c.chartX;
        const double beforeY = 190 - verticalScale * c.chartY;
        // The enlarged position is a whole number of chart units, so it can miss the exact pixel
        // by a fraction of a unit. The tolerance is one chart unit expressed in pixels, separately
        // for each axis.
        EXPECT_NEAR(scale * e.chartX, 320 + 2 * (beforeX - 200), scale);
        EXPECT_NEAR(190 - verticalScale * e.chartY, 95 + 2 * (beforeY - 60), verticalScale);
        EXPECT_EQ(pixelX(e.chartX, scale), c.px);
        EXPECT_EQ(pixelY(e.chartY), c.py);
    }
}

TEST(ZoomGeometry, PositionsJustOutsideTheZoneAreMarkedOff) {
    struct Case {
        double scale;
        int chartX, chartY;
        int expectedX;  // kNotOnChart when outside
        int expectedY;
    };
    // The limits apply to the rounded chart position. At 0.047, 10213 goes to 13617.49, which
    // would be pixel 640.02, but it is rounded to 13617 first and so is kept. At 0.0384, 12500
    // goes to pixel 640 exactly, which is 16666.67, rounds up to 16667 and falls outside.
    const Case cases[] = {
        // left edge: -0.51 rounds to -1 (outside), 1.49 to 1 (inside)
        {0.047, 3404, 5000, kNotOnChart, 5000},
        {0.047, 3405, 5000, 1, 5000},
        {0.043, 3720, 5000, kNotOnChart, 5000},
        {0.043, 3721, 5000, 0, 5000},
        // right edge: pixel 639.999 is kept, 640.093 is not
        {0.047, 10213, 5000, 13617, 5000},
        {0.047, 10214, 5000, kNotOnChart, 5000},
        {0.043, 11162, 5000, 14882, 5000},
        {0.043, 11163, 5000, kNotOnChart, 5000},
        {0.0384, 12499, 5000, 16665, 5000},
        {0.0384, 12500, 5000, kNotOnChart, 5000},
        // top and bottom: 10000 and 0 are kept, one step beyond is not
        {0.047, 6809, 7500, 6809, 10000},
        {0.047, 6809, 7501, kNotOnChart, 7501},
        {0.047, 6809, 2500, 6809, 0},
        {0.047, 6809, 2499, kNotOnChart, 2499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.chartX << " " << c.chartY);
        int x = c.chartX;
        int y = c.chartY;
        // The return value and the marker in x must tell the same story, and y must stay as it was
        // when the position is outside, which is why expectedY repeats chartY in those rows.
        const bool inside = enlargePosition(x, y, zoneCentreFractionX(320, c.scale),
                                            zoneCentreFractionY(95), c.scale);
        EXPECT_EQ(inside, c.expectedX != kNotOnChart);
        EXPECT_EQ(x, c.expectedX);
        EXPECT_EQ(y, c.expectedY);
    }
}

// The right limit is 640 pixels, so its chart value depends on the scale: 13617 at 0.047 but 16666
// at 0.0384. The vertical limits are 0 and 10000 chart units at either scale. The marker is
// negative and therefore counts as outside too.
TEST(ZoomGeometry, OutsideTestUsesTheScreenWidthAndTheChartHeight) {
    EXPECT_FALSE(isOutsideEnlargedChart(0, 0, 0.047));
    EXPECT_FALSE(isOutsideEnlargedChart(13617, 10000, 0.047));  // 639.999
    EXPECT_TRUE(isOutsideEnlargedChart(13618, 5000, 0.047));    // 640.046
    EXPECT_FALSE(isOutsideEnlargedChart(16666, 5000, 0.0384));  // 639.97
    EXPECT_TRUE(isOutsideEnlargedChart(16667, 5000, 0.0384));   // 640.01
    EXPECT_TRUE(isOutsideEnlargedChart(-1, 5000, 0.047));
    EXPECT_TRUE(isOutsideEnlargedChart(kNotOnChart, 5000, 0.047));
    EXPECT_TRUE(isOutsideEnlargedChart(100, -1, 0.047));
    EXPECT_TRUE(isOutsideEnlargedChart(100, 10001, 0.047));
}

TEST(ZoomGeometry, NewObjectsPassEveryZoneInTurn) {
    const double scale = 0.047;
    ZoomState zoom;
    // Zones are stored by level starting at 1, as fractions of the chart, so they are converted
    // from pixels before use.
    zoom.zoneCentreX[1] = zoneCentreFractionX(200, scale);
    zoom.zoneCentreY[1] = zoneCentreFractionY(60);
    zoom.zoneCentreX[2] = zoneCentreFractionX(400, scale);
    zoom.zoneCentreY[2] = zoneCentreFractionY(130);
    // Pixel (215, 70) -> (350, 115) by zone 1 -> (220, 65) by zone 2.
    const int startX = cint(215 / scale);
    const int startY = cint((190 - 70) / verticalScale);
    int x = startX;
    int y = startY;
    // The two numbers are the first and last level to apply, both included. Level 2 receives the
    // output of level 1, not the starting position.
    ASSERT_TRUE(enlargeThroughZones(zoom, scale, 1, 2, x, y));
    EXPECT_EQ(pixelX(x, scale), 220);
    EXPECT_EQ(pixelY(y), 65);

    // The same as the two single steps, and level 2 alone differs.
    int x1 = startX;
    int y1 = startY;
    enlargePosition(x1, y1, zoom.zoneCentreX[1], zoom.zoneCentreY[1], scale);
    enlargePosition(x1, y1, zoom.zoneCentreX[2], zoom.zoneCentreY[2], scale);
    // Compared in chart units rather than pixels, so the rounding after level 1 must also be the
    // same on both routes.
    EXPECT_EQ(x1, x);
    EXPECT_EQ(y1, y);
    int x2 = startX;
    int y2 = startY;
    EXPECT_FALSE(enlargeThroughZones(zoom, scale, 2, 2, x2, y2));  // pixel -50: outside

    // No zone at all (the whole-sky chart) leaves the position alone.
    int x0 = startX;
    int y0 = startY;
    // A last level below the first is an empty range: no zone is applied and the position counts
    // as inside.
    EXPECT_TRUE(enlargeThroughZones(zoom, scale, 1, 0, x0, y0));
    EXPECT_EQ(x0, startX);
    EXPECT_EQ(y0, startY);
}

TEST(ZoomGeometry, AnObjectOutsideAnEarlierZoneStaysOff) {
    const double scale = 0.047;
    ZoomState zoom;
    zoom.zoneCentreX[1] = zoneCentreFractionX(480, scale);  // far right
    zoom.zoneCentreY[1] = zoneCentreFractionY(95);
    zoom.zoneCentreX[2] = zoneCentreFractionX(159, scale);  // far left
    zoom.zoneCentreY[2] = zoneCentreFractionY(95);
    // Pixel 10 is outside zone 1. Enlarging the marker -5 by zone 2 would
    // put it back near the left edge, inside: the passage stops at level 1.
    int x = cint(10 / scale);
    int y = 5000;
    // Pixel 10 goes to 320 + 2 * (10 - 480) = -620 in zone 1. The marker is pixel -0.235, and zone
    // 2 would take it to 320 + 2 * (-0.235 - 159), about 1.5, a visible place for an object that
    // is off the chart.
    EXPECT_FALSE(enlargeThroughZones(zoom, scale, 1, 2, x, y));
    EXPECT_EQ(x, kNotOnChart);
}

TEST(ZoomGeometry, RectangleStopsExactlyAtItsBoundsWithStep12) {
    struct Case {
        ZoneMove move;
        double expectedX, expectedY;
        double lastBeforeBound;  // the coordinate one press before the bound
    };
    // Thirteen steps right from 320 reach 476, and the next would be 488, so it is cut to 480.
    // Left goes 164, then 152 cut to 159. Down goes 143, then 155 cut to 144. Up needs no cut,
    // since 59 - 12 is the bound 47 itself.
    const Case cases[] = {
        {ZoneMove::Right, 480, 95, 476},
        {ZoneMove::Left, 159, 95, 164},
        {ZoneMove::Down, 320, 144, 143},
        {ZoneMove::Up, 320, 47, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.move));
        ZoneCursor cursor;
        cursor.zoneStep = 12;
        const bool across = c.move == ZoneMove::Left || c.move == ZoneMove::Right;
        double previous = across ? cursor.zoneX : cursor.zoneY;
        double beforeBound = previous;
        // Forty presses go well past the fourteen that the longest way takes, so the later ones
        // also check that a rectangle at its bound stays there.
        for (int press = 0; press < 40; ++press) {
            moveZoneCentre(cursor, c.move);
            const double now = across ? cursor.zoneX : cursor.zoneY;
            // Only a press that moved the rectangle updates the value. Otherwise the presses at
            // the bound would overwrite it with the bound itself.
            if (now != previous) beforeBound = previous;
            previous = now;
        }
        EXPECT_EQ(cursor.zoneX, c.expectedX);
        EXPECT_EQ(cursor.zoneY, c.expectedY);
        EXPECT_EQ(beforeBound, c.lastBeforeBound);
    }
}

TEST(ZoomGeometry, RectangleMovesByItsStepInsideTheBounds) {
    struct Case {
        double x, y, step;
        ZoneMove move;
        double expectedX, expectedY;
    };
    // Each direction is tried one step short of its bound and, for most, already on it. With step
    // 12, 469 would reach 481, 170 would reach 158 and 58 would reach 46: each is set to the bound
    // rather than refused.
    const Case cases[] = {
        {320, 95, 1, ZoneMove::Right, 321, 95},   {320, 95, 1, ZoneMove::Left, 319, 95},
        {320, 95, 1, ZoneMove::Down, 320, 96},    {320, 95, 1, ZoneMove::Up, 320, 94},
        {479, 95, 1, ZoneMove::Right, 480, 95},   {480, 95, 1, ZoneMove::Right, 480, 95},
        {160, 95, 1, ZoneMove::Left, 159, 95},    {159, 95, 1, ZoneMove::Left, 159, 95},
        {320, 143, 1, ZoneMove::Down, 320, 144},  {320, 144, 1, ZoneMove::Down, 320, 144},
        {320, 48, 1, ZoneMove::Up, 320, 47},      {320, 47, 1, ZoneMove::Up, 320, 47},
        {468, 95, 12, ZoneMove::Right, 480, 95},  {469, 95, 12, ZoneMove::Right, 480, 95},
        {171, 95, 12, ZoneMove::Left, 159, 95},   {170, 95, 12, ZoneMove::Left, 159, 95},
        {320, 132, 12, ZoneMove::Down, 320, 144}, {320, 59, 12, ZoneMove::Up, 320, 47},
        {320, 58, 12, ZoneMove::Up, 320, 47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " step " << c.step << " move "
                                        << static_cast<int>(c.move));
        ZoneCursor cursor{c.x, c.y, c.step};
        moveZoneCentre(cursor, c.move);
        EXPECT_EQ(cursor.zoneX, c.expectedX);
        EXPECT_EQ(cursor.zoneY, c.expectedY);
    }
}

TEST(ZoomGeometry, ZoneCentreFractions) {
    // The vertical fraction is measured from the bottom of the chart: row 47 lies 143 of the 190
    // rows above it.
    EXPECT_DOUBLE_EQ(zoneCentreFractionY(95), 0.5);
    EXPECT_DOUBLE_EQ(zoneCentreFractionY(47), 143.0 / 190);
    EXPECT_DOUBLE_EQ(zoneCentreFractionY(144), 46.0 / 190);
    // The horizontal fraction is of 10000 chart units, not of the screen width: 235 / 0.047 is
    // chart x 5000, one half. At 0.0384 those units span only 384 pixels, so the screen's middle
    // is already at 0.83.
    EXPECT_DOUBLE_EQ(zoneCentreFractionX(235, 0.047), 0.5);
    EXPECT_DOUBLE_EQ(zoneCentreFractionX(320, 0.0384), 320 / 384.0);
}

}  // namespace
}  // namespace nv
