// Points, ellipses and arcs, turtle drawing, flood fill and screen blocks,
// checked pixel by pixel on small shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Numeric.h"
#include "screen/ScreenTestSupport.h"
#include "screen/VirtualScreen.h"

namespace nv {
namespace {

using test::litPixels;
using test::picture;
using test::Pixel;

// One full turn in radians. It spreads the curve samples evenly below, and lifts the negative half
// of atan2's range into 0 to 2 pi.
constexpr double kTurn = 6.283185307179586;

// Hands back a fresh screen by value, so no test case sees pixels, pen position or text left by
// another.
VirtualScreen screenInMode(int mode) {
    VirtualScreen s;
    s.setScreen(mode);
    return s;
}

// --- pset ----------------------------------------------------------------------

TEST(ScreenPoints, RoundToNearestWithHalvesToEvenAndDropPointsOffTheScreen) {
    VirtualScreen s = screenInMode(2);
    s.pset(10.5, 20.5);  // -> (10, 20)
    s.pset(11.5, 3.5);   // -> (12, 4)
    s.pset(-0.4, 7.49);  // -> (0, 7)
    s.pset(-0.6, 9);     // off the screen
    s.pset(639.6, 9);    // off the screen
    s.pset(5, 199.5);    // -> (5, 200): off the screen
    s.pset(30, 30, 2);   // colour 2 masks to 0 in mode 2
    s.pset(31, 30, 3);   // colour 3 masks to 1
    const std::set<Pixel> expected = {{10, 20}, {12, 4}, {0, 7}, {31, 30}};
    // The whole set is compared, so a point that should have been dropped, or one that wrapped to
    // another row, fails the test as surely as a missing one.
    EXPECT_EQ(litPixels(s), expected);

    // Without a colour, preset clears the pixel. The check of (10, 20) shows that the other points
    // stay.
    s.preset(12, 4);
    EXPECT_EQ(s.pixel(12, 4), 0);
    EXPECT_EQ(s.pixel(10, 20), 1);

    VirtualScreen m1 = screenInMode(1);
    m1.pset(3, 3);
    m1.pset(4, 3, 5);  // masks to 1
    m1.pset(5, 3, 2);
    // The strip covers x 2 to 6 of row 3: the default colour is 3 in mode 1, then 5 & 3 = 1, then
    // 2, with an untouched pixel at either end.
    EXPECT_EQ(picture(m1, 2, 3, 5, 1), std::vector<std::string>({".312."}));
    // Mode 1 is 320 pixels wide, so x 320 is the first column outside; reading there gives -1,
    // which no colour can be.
    EXPECT_EQ(m1.pixel(320, 3), -1);
}

// --- circle ----------------------------------------------------------------------

TEST(ScreenCircle, SmallRoundCircleIsExact) {
    VirtualScreen s = screenInMode(2);
    // The empty arguments leave colour and angles at their defaults. The aspect has to be given,
    // because the default of mode 2 is 5/12 and would flatten the circle.
    s.circle(100, 50, 2, {}, {}, {}, 1.0);
    EXPECT_EQ(picture(s, 97, 47, 7, 7), std::vector<std::string>({
                                            ".......",
                                            "..###..",
                                            ".#...#.",
                                            ".#...#.",
                                            ".#...#.",
                                            "..###..",
                                            ".......",
                                        }));
    EXPECT_EQ(litPixels(s).size(), 12u);  // nothing outside the picture
}

// One 8-connected piece; with `everyPixelOnTheLoop`, every pixel also touches
// at least two others (not true at the tips of ellipses thinner than a pixel).
void expectClosedOutline(const std::set<Pixel>& lit, const std::string& what,
                         bool everyPixelOnTheLoop = true) {
    // The search below starts from *lit.begin(), which must not be read from an empty set. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_FALSE(lit.empty()) << what;
    for (const Pixel& p : lit) {
        if (!everyPixelOnTheLoop) break;
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx != 0 || dy != 0) && lit.count({p.first + dx, p.second + dy}) != 0) {
                    ++neighbours;
                }
            }
        }
        // The loose end of a line has a single neighbour, so this catches a gap in the outline. It
        // would accept two separate loops, which is why the walk below is needed too.
        ASSERT_GE(neighbours, 2) << what << " at " << p.first << "," << p.second;
    }
    // Walks from one pixel to all it can reach through the eight directions. A pixel is queued
    // only when its insertion into seen succeeds, so the walk ends even on a loop.
    std::set<Pixel> seen{*lit.begin()};
    std::vector<Pixel> pending{*lit.begin()};
    while (!pending.empty()) {
        const Pixel p = pending.back();
        pending.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Pixel q{p.first + dx, p.second + dy};
                if (lit.count(q) != 0 && seen.insert(q).second) {
                    pending.push_back(q);
                }
            }
        }
    }
    // Only members of lit enter seen, so equal sizes mean equal sets.
    EXPECT_EQ(seen.size(), lit.size()) << what << ": outline in more than one piece";
}

// One ellipse and the extent it must have. An empty aspect asks for the default of the mode:
// radius 12 gives a half height of 12 * 5/12 = 5 in mode 2 and 12 * 5/6 = 10 in mode 1.
struct AspectCase {
    int mode;
    double radius;
    std::optional<double> aspect;
    int halfWidth;
    int halfHeight;
};

TEST(ScreenCircle, AspectSetsTheRadiiAndTheOutlineIsClosedAndSymmetric) {
    const std::vector<AspectCase> cases = {
        {2, 12, std::nullopt, 12, 5},   // mode 2 default 5/12
        {1, 12, std::nullopt, 12, 10},  // mode 1 default 5/6
        {2, 10, 0.5, 10, 5},            // below 1: r across
        {2, 10, 2.0, 5, 10},            // above 1: r down
        {1, 9, 3.0, 3, 9},
        {2, 7, 1.0, 7, 7},
        {2, 40, 0.25, 40, 10},
    };
    // The centre must leave room for the largest radius, 40, on the 320 pixel width of mode 1 as
    // well: clipping at an edge would break the symmetry and extent checks.
    const int cx = 150;
    const int cy = 100;
    for (const AspectCase& c : cases) {
        VirtualScreen s = screenInMode(c.mode);
        s.circle(cx, cy, c.radius, {}, {}, {}, c.aspect);
        const std::string what = "mode " + std::to_string(c.mode) + " r " +
                                 std::to_string(c.radius) + " aspect " +
                                 std::to_string(c.aspect.value_or(-1));
        const std::set<Pixel> lit = litPixels(s);
        // The starting values lie beyond any screen coordinate, so the first lit pixel replaces
        // all four.
        int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
        for (const Pixel& p : lit) {
            minX = std::min(minX, p.first);
            maxX = std::max(maxX, p.first);
            minY = std::min(minY, p.second);
            maxY = std::max(maxY, p.second);
            // 2 * cx - x mirrors a column about the centre: with cx 150, x 138 maps to 162. The
            // next line does the same for rows.
            EXPECT_EQ(lit.count({2 * cx - p.first, p.second}), 1u) << what;
            EXPECT_EQ(lit.count({p.first, 2 * cy - p.second}), 1u) << what;
        }
        EXPECT_EQ(minX, cx - c.halfWidth) << what;
        EXPECT_EQ(maxX, cx + c.halfWidth) << what;
        EXPECT_EQ(minY, cy - c.halfHeight) << what;
        EXPECT_EQ(maxY, cy + c.halfHeight) << what;
        // The extremes alone could be reached away from the axes, so the four axis ends are asked
        // for by position.
        for (const Pixel& end : std::vector<Pixel>{{cx - c.halfWidth, cy},
                                                   {cx + c.halfWidth, cy},
                                                   {cx, cy - c.halfHeight},
                                                   {cx, cy + c.halfHeight}}) {
            EXPECT_EQ(lit.count(end), 1u) << what;
        }
        EXPECT_EQ(s.pixel(cx, cy), 0) << what;
        expectClosedOutline(lit, what);
    }
}

TEST(ScreenCircle, OutlineFollowsTheTrueEllipseForManySizes) {
    constexpr int kSamples = 4000;
    // The unit circle is sampled once and scaled by rx and ry for each of the 77 ellipses below.
    std::vector<double> cosines(kSamples);
    std::vector<double> sines(kSamples);
    for (int k = 0; k < kSamples; ++k) {
        cosines[static_cast<std::size_t>(k)] = std::cos(kTurn * k / kSamples);
        sines[static_cast<std::size_t>(k)] = std::sin(kTurn * k / kSamples);
    }
    for (double r : {0.5, 1.2, 2.7, 4.5, 6.4, 9.3, 13.5, 17.8, 25.0, 33.3, 59.6}) {
        for (double aspect : {0.1, 5.0 / 12.0, 0.8, 1.0, 1.3, 2.5, 7.0}) {
            VirtualScreen s = screenInMode(2);
            s.circle(320, 100, r, {}, {}, {}, aspect);
            // r is the longer radius whichever way the ellipse lies: r 25 with aspect 2.5 gives rx
            // 10 and ry 25, while aspect 0.8 gives rx 25 and ry 20.
            const double rx = aspect > 1 ? r / aspect : r;
            const double ry = aspect < 1 ? r * aspect : r;
            const std::string what = "r " + std::to_string(r) + " aspect " + std::to_string(aspect);
            const std::set<Pixel> lit = litPixels(s);
            // The list includes ellipses such as r 0.5 with aspect 0.1, whose ry is 0.05, so the
            // two-neighbour rule is switched off and only connectedness is checked.
            expectClosedOutline(lit, what, false);
            // In a thinner ellipse the outline can run through or next to the centre, leaving no
            // inside for a fill to start in.
            if (std::min(rx, ry) >= 1.5) {
                // Closed: a fill from the centre stays inside.
                VirtualScreen filled = s;
                // The fill is done on a copy, so the pixels it adds cannot reach the outline
                // measured below. Its colour equals the outline's, and any leak would spread to
                // the corner (0, 0).
                filled.paint(320, 100, 1);
                EXPECT_EQ(filled.pixel(0, 0), 0) << what;
                EXPECT_EQ(filled.pixel(320, 100), 1) << what;
            }
            // Every pixel lies within half a pixel (in x or in y) of the curve.
            for (const Pixel& p : lit) {
                const double dx = p.first - 320;
                const double dy = p.second - 100;
                double best = 1e9;
                for (std::size_t k = 0; k < cosines.size(); ++k) {
                    // The distance to a sample is the larger of the x and y differences. Screen y
                    // grows downwards while the sine grows upwards, so dy is compared with -ry *
                    // sine, hence the plus sign.
                    best = std::min(best, std::max(std::fabs(dx - rx * cosines[k]),
                                                   std::fabs(dy + ry * sines[k])));
                }
                // The 0.02 above half a pixel is slack for measuring against separate samples
                // instead of a continuous curve.
                ASSERT_LE(best, 0.52) << what << " at " << dx << "," << dy;
            }
        }
    }
}

// Gives the ellipse's own angle for a pixel, from 0 up to one turn, counter-clockwise from the
// right. Dividing by the radii first undoes the flattening: with rx 30 and ry 15, the pixel 15
// right and 13 up is at about 1.05, not at the 0.71 seen on the screen. Both radii must be
// nonzero.
double pixelAngle(const Pixel& p, int cx, int cy, double rx, double ry) {
    const double a = std::atan2(-(p.second - cy) / ry, (p.first - cx) / rx);
    return a < 0 ? a + kTurn : a;
}

// The angles are in radians, and a start above the end means an arc that passes through angle 0.
// Tables fill the fields by position and one test unpacks them with a structured binding, so their
// order matters.
struct ArcCase {
    double start;
    double end;
    double aspect;
};

TEST(ScreenCircle, ArcIsTheWholeEllipsesPixelsWithinTheAngles) {
    const std::vector<ArcCase> cases = {
        {0.5, 2.0, 0.5}, {6.07, 0.7, 1.0}, {4.1, 5.9, 0.3}, {1.2, 5.0, 2.0}, {5.3, 3.9, 0.6},
    };
    const int cx = 200;
    const int cy = 100;
    const double r = 30;
    for (const ArcCase& c : cases) {
        VirtualScreen whole = screenInMode(2);
        whole.circle(cx, cy, r, {}, {}, {}, c.aspect);
        VirtualScreen arc = screenInMode(2);
        arc.circle(cx, cy, r, {}, c.start, c.end, c.aspect);
        const double rx = c.aspect > 1 ? r / c.aspect : r;
        const double ry = c.aspect < 1 ? r * c.aspect : r;
        const std::set<Pixel> arcPixels = litPixels(arc);
        std::set<Pixel> expected;
        for (const Pixel& p : litPixels(whole)) {
            const double a = pixelAngle(p, cx, cy, rx, ry);
            // An arc that passes through 0 is two ranges joined. For 6.07 to 0.7, angle 6.2 passes
            // the first test and 0.2 the second, while 3 fails both.
            const bool inside =
                c.start <= c.end ? (a >= c.start && a <= c.end) : (a >= c.start || a <= c.end);
            if (inside) expected.insert(p);
        }
        EXPECT_EQ(arcPixels, expected) << c.start << " to " << c.end;
        // Without this, a circle call that drew nothing could agree with an empty expectation.
        EXPECT_FALSE(arcPixels.empty());
    }
}

TEST(ScreenCircle, ArcThroughAngleZeroOnASmallCircle) {
    VirtualScreen s = screenInMode(2);
    s.circle(100, 50, 2, {}, 6.07, 0.7, 1.0);
    // The pixel after these on the way up, (101, 48), is at angle 1.11, beyond the end at 0.7, so
    // it stays dark.
    EXPECT_EQ(picture(s, 97, 47, 7, 7), std::vector<std::string>({
                                            ".......",
                                            ".......",
                                            ".....#.",  // angle 0.46
                                            ".....#.",  // angle 0
                                            ".......",  // angle 5.82: outside
                                            ".......",
                                            ".......",
                                        }));
    EXPECT_EQ(litPixels(s).size(), 2u);
}

TEST(ScreenCircle, ComplementaryArcsMakeTheWholeEllipse) {
    // Every pair is drawn from a to b and then from b to a. One of the two passes through angle 0,
    // so together they go once round. Pixels at the joins may be drawn twice in the same colour,
    // which the sets do not show.
    for (const auto& [a, b, aspect] : std::vector<ArcCase>{{0.3, 2.9, 5.0 / 12.0},
                                                           {PI, 2 * PI, 0.25},
                                                           {PI / 2, 3 * PI / 2, 3.0},
                                                           {6.07, 0.7, 0.9},
                                                           {1.0, 1.5, 1.0}}) {
        VirtualScreen whole = screenInMode(2);
        whole.circle(300, 90, 25, 1, {}, {}, aspect);
        VirtualScreen halves = screenInMode(2);
        halves.circle(300, 90, 25, 1, a, b, aspect);
        halves.circle(300, 90, 25, 1, b, a, aspect);
        EXPECT_EQ(litPixels(halves), litPixels(whole)) << a << " / " << b;
    }
}

TEST(ScreenCircle, HalfFromPiToTwoPiReachesBothEndsOfTheAxis) {
    VirtualScreen s = screenInMode(2);
    // The vertical radius is 40 * 0.25 = 10, which puts the bottom at y 100 and the top at y 80.
    s.circle(300, 90, 40, 1, PI, 2 * PI, 0.25);  // the front half of a flat ellipse
    EXPECT_EQ(s.pixel(260, 90), 1);
    // This axis end sits at angle 0, which is also 2 * PI, so an arc that stops at 2 * PI has to
    // take it in.
    EXPECT_EQ(s.pixel(340, 90), 1);
    EXPECT_EQ(s.pixel(300, 100), 1);  // bottom
    EXPECT_EQ(s.pixel(300, 80), 0);   // top is not in this half
}

TEST(ScreenCircle, EqualNegativeAnglesDrawOnlyTheRadius) {
    VirtualScreen s = screenInMode(2);
    // A minus sign asks for a line from the centre to that end, and its size is the angle. With
    // both ends equal, the arc adds nothing beyond the end point, which is 8 * 0.707 = 5.66,
    // rounded to 6, away in x and y.
    s.circle(100, 100, 8, 1, -0.7854, -0.7854, 1.0);  // the point at 45 degrees is (106, 94)
    EXPECT_EQ(picture(s, 99, 93, 9, 9), std::vector<std::string>({
                                            ".........",
                                            ".......#.",
                                            "......#..",
                                            ".....#...",
                                            "....#....",
                                            "...#.....",
                                            "..#......",
                                            ".#.......",
                                            ".........",
                                        }));
    EXPECT_EQ(litPixels(s).size(), 7u);

    // At 0.7 the end point is (106, 95): exactly the line from the centre to it.
    VirtualScreen radius = screenInMode(2);
    radius.circle(100, 100, 8, 1, -0.7, -0.7, 1.0);
    VirtualScreen line = screenInMode(2);
    // The point becomes the pen position from which draw starts, so the line runs outwards from
    // the centre, as the radius does.
    line.pset(100, 100);
    line.draw("M106,95");
    EXPECT_EQ(litPixels(radius), litPixels(line));
}

TEST(ScreenCircle, NegativeAnglesAddRadiiToTheirEnds) {
    // Start -6.07: the arc from 6.07 up to the top, plus a radius to (108, 102).
    VirtualScreen s = screenInMode(2);
    s.circle(100, 100, 8, 1, -6.07, PI / 2, 1.0);
    VirtualScreen expected = screenInMode(2);
    expected.circle(100, 100, 8, 1, 6.07, PI / 2, 1.0);
    const std::set<Pixel> arcOnly = litPixels(expected);
    expected.pset(100, 100);
    expected.draw("M108,102");
    EXPECT_EQ(litPixels(s), litPixels(expected));
    // (104, 101) is halfway along the radius and not on the arc, so the next line can only pass if
    // the radius was drawn.
    EXPECT_EQ(arcOnly.count({104, 101}), 0u);
    EXPECT_EQ(s.pixel(104, 101), 1);

    // Both negative, flat ellipse: a sector with both radii.
    VirtualScreen sector = screenInMode(2);
    sector.circle(120, 58, 20, 1, -4.05, -5.9, 0.3);
    VirtualScreen parts = screenInMode(2);
    parts.circle(120, 58, 20, 1, 4.05, 5.9, 0.3);
    // The ends are worked out as offsets from the centre with radii 20 and 20 * 0.3 = 6, and y is
    // turned over for the screen. Angle 4.05 gives (-12, 5) and 5.9 gives (19, 2), so the radii
    // end at (108, 63) and (139, 60).
    const int sx = static_cast<int>(std::nearbyint(20 * std::cos(4.05)));
    const int sy = -static_cast<int>(std::nearbyint(6 * std::sin(4.05)));
    const int ex = static_cast<int>(std::nearbyint(20 * std::cos(5.9)));
    const int ey = -static_cast<int>(std::nearbyint(6 * std::sin(5.9)));
    parts.pset(120, 58);
    // N brings the pen back to the centre after the first radius, so the second one starts there
    // as well.
    parts.draw("NM" + std::to_string(120 + sx) + "," + std::to_string(58 + sy) + "M" +
               std::to_string(120 + ex) + "," + std::to_string(58 + ey));
    EXPECT_EQ(litPixels(sector), litPixels(parts));
}

TEST(ScreenCircle, BothEndsOnOnePixelGiveThatPointUnlessTheArcIsLong) {
    // With radius 1 the outline is just four pixels, at angles 0, PI / 2, PI and 3 * PI / 2.
    // Angles 0.1 to 0.3 hold none of them, so choosing pixels by angle alone would draw nothing
    // for that arc.
    const auto lit = [](double start, double end) {
        VirtualScreen s = screenInMode(2);
        s.circle(50, 50, 1, 1, start, end, 1.0);
        return litPixels(s);
    };
    // 0.1 and 0.3 both round to (51, 50) and the arc is short: just that point.
    EXPECT_EQ(lit(0.1, 0.3), (std::set<Pixel>{{51, 50}}));
    // Going the long way round from 0.3 to 0.1: every pixel.
    EXPECT_EQ(lit(0.3, 0.1), (std::set<Pixel>{{51, 50}, {50, 49}, {49, 50}, {50, 51}}));
    // 0.1 to 6.2 is longer than PI: the pixels whose angle lies between.
    EXPECT_EQ(lit(0.1, 6.2), (std::set<Pixel>{{50, 49}, {49, 50}, {50, 51}}));
}

TEST(ScreenCircle, RadiusZeroDrawsTheCentreAndTheCentreBecomesTheLastPoint) {
    VirtualScreen s = screenInMode(2);
    s.circle(40, 40, 0);
    EXPECT_EQ(litPixels(s), (std::set<Pixel>{{40, 40}}));

    VirtualScreen t = screenInMode(2);
    t.pset(5, 5);
    t.circle(60.4, 30.6, 3, 0);  // drawn in colour 0: nothing visible
    // The centre was rounded to (60, 31), and the line starts on it. It is visible because draw
    // uses the foreground colour, whatever colour the circle had.
    t.draw("R2");
    EXPECT_EQ(litPixels(t), (std::set<Pixel>{{5, 5}, {60, 31}, {61, 31}, {62, 31}}));
}

TEST(ScreenCircle, ColourIsMaskedToTheMode) {
    VirtualScreen s = screenInMode(1);
    s.circle(100, 100, 3, 6, {}, {}, 1.0);  // 6 & 3 = 2
    const std::set<Pixel> lit = litPixels(s);
    ASSERT_FALSE(lit.empty());
    for (const Pixel& p : lit) {
        EXPECT_EQ(s.pixel(p.first, p.second), 2);
    }
}

// --- draw ----------------------------------------------------------------------

TEST(ScreenDraw, MovesLinesReturnsAndBlankMoves) {
    VirtualScreen s = screenInMode(2);
    s.pset(10, 10);
    // From (10, 10) the pen goes to (13, 10), draws up to (13, 8) and returns, drops unseen to
    // (13, 12), then draws to (11, 12), on to (14, 13) and finally to (20, 7). Lower case works as
    // upper case does.
    s.draw("R3 NU2 BD2;L2 M+3,1 m20,7");
    s.draw("D2");  // continues from where the pen stopped
    EXPECT_EQ(picture(s, 9, 6, 13, 9), std::vector<std::string>({
                                           ".............",
                                           "...........#.",
                                           "....#.....##.",
                                           "....#....#.#.",
                                           ".####...#....",
                                           ".......#.....",  // B moved through (13, 11)
                                           "..###.#......",
                                           "....##.......",
                                           ".............",
                                       }));
    EXPECT_EQ(litPixels(s).size(), 19u);
}

TEST(ScreenDraw, EightDirectionsWithReturningPen) {
    VirtualScreen s = screenInMode(2);
    s.pset(50, 50);
    s.draw("NU3ND3NR3NL3NE2NF2NG2NH2");
    // A pen that had not come back after any of the eight strokes would put this mark somewhere
    // else. R0 has no length but still lights the pixel it stands on.
    s.draw("BR5 R0");  // the pen is back at the centre: this marks (55, 50)
    EXPECT_EQ(picture(s, 46, 46, 10, 9), std::vector<std::string>({
                                             "..........",
                                             "....#.....",
                                             "..#.#.#...",
                                             "...###....",
                                             ".#######.#",
                                             "...###....",
                                             "..#.#.#...",
                                             "....#.....",
                                             "..........",
                                         }));
}

TEST(ScreenDraw, LinesAreAlwaysInTheForegroundColour) {
    VirtualScreen s = screenInMode(1);
    s.pset(20, 20, 2);
    // The line covers its starting pixel too, so the colour 2 set there becomes 3.
    s.draw("R2");
    EXPECT_EQ(picture(s, 19, 20, 5, 1), std::vector<std::string>({".333."}));
    s.draw("M-2,+2");  // relative, both parts
    EXPECT_EQ(picture(s, 19, 19, 5, 5),
              std::vector<std::string>({".....", ".333.", "..3..", ".3...", "....."}));
}

TEST(ScreenDraw, RowsKeepTheirNeighboursInEveryByteAndClipAtTheEdges) {
    // A row drawn across a patterned band, against the same row set pixel by
    // pixel: spans inside one byte, across bytes, off either edge.
    struct Span {
        // Both ends belong to the span, and from may be the larger one, for a line drawn
        // leftwards.
        int from, to;
    };
    for (const int mode : {1, 2}) {
        const int width = mode == 1 ? 320 : 640;
        // A byte holds four pixels in mode 1 and eight in mode 2. Pixels 5 and 6 share a byte in
        // both modes, and 7 and 8 lie on either side of a byte boundary in both.
        for (const Span span : {Span{5, 6}, Span{7, 8}, Span{3, 21}, Span{12, 12}, Span{-5, 3},
                                Span{width - 9, width + 40}, Span{30, 17}, Span{40, 13},
                                Span{45, 9}}) {
            VirtualScreen s = screenInMode(mode);
            for (int y = 9; y <= 11; ++y) {
                // Every colour of the mode around each pixel of the row.
                for (int x = 0; x < width; ++x) {
                    // The x / 4 and x / 8 terms shift the pattern from one byte to the next, so
                    // damage to a neighbouring pixel is not hidden by a repeating byte. In mode 2
                    // the comparison itself gives the colour, 0 or 1.
                    const int colour = mode == 1 ? (x + x / 4 + y) % 4 : (x + x / 8 + y) % 3 == 0;
                    s.pset(x, y, colour);
                }
            }
            VirtualScreen want = s;
            for (int x = std::min(span.from, span.to); x <= std::max(span.from, span.to); ++x) {
                // Points off the screen are dropped, so the loop may run past either edge and
                // still describe the clipped row.
                want.pset(x, 10, mode == 1 ? 3 : 1);
            }
            // This must move the pen even when it lights nothing: for the span from -5 to 3, the
            // line has to start at -5 for pixels 0 to 3 to be lit.
            s.pset(span.from, 10, mode == 1 ? 3 : 1);
            s.draw(std::string("M").append(std::to_string(span.to)).append(",10"));
            for (int y = 8; y <= 12; ++y) {
                for (int x = 0; x < width; ++x) {
                    ASSERT_EQ(s.pixel(x, y), want.pixel(x, y))
                        << "mode " << mode << " span " << span.from << ".." << span.to << " at "
                        << x << "," << y;
                }
            }
        }
    }
}

// --- paint ---------------------------------------------------------------------

TEST(ScreenPaint, FillsUpToTheBorderAndNoFurther) {
    VirtualScreen s = screenInMode(1);
    s.pset(10, 10);
    s.draw("R6D4L6U4");  // a box from (10, 10) to (16, 14) in colour 3
    s.pset(13, 12, 1);   // another colour inside is painted over
    s.pset(20, 12, 1);   // outside, must stay
    // The fill stops only at colour 3, so the pixel of colour 1 inside does not hold it up.
    s.paint(12, 11, 2, 3);
    EXPECT_EQ(picture(s, 9, 9, 12, 7), std::vector<std::string>({
                                           "............",
                                           ".3333333....",
                                           ".3222223....",
                                           ".3222223...1",
                                           ".3222223....",
                                           ".3333333....",
                                           "............",
                                       }));
}

TEST(ScreenPaint, DoesNotLeakThroughADiagonalOutline) {
    VirtualScreen s = screenInMode(1);
    s.pset(50, 50);
    s.draw("E5F5G5H5");  // diamond, corners (50,50) (55,45) (60,50) (55,55)
    s.paint(55, 50, 1);  // border defaults to the foreground colour 3
    for (int y = 40; y <= 60; ++y) {
        for (int x = 44; x <= 66; ++x) {
            // The diamond is the set of points whose x and y distances from (55, 50) add up to 5;
            // smaller sums are inside. Its pixels touch only at corners, so a fill that also
            // stepped diagonally would slip between them.
            const int d = std::abs(x - 55) + std::abs(y - 50);
            const int expected = d < 5 ? 1 : d == 5 ? 3 : 0;
            ASSERT_EQ(s.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(ScreenPaint, RepaintingInTheSameColourEndsAndStartingOnTheBorderDoesNothing) {
    VirtualScreen s = screenInMode(2);
    s.pset(100, 100);
    s.draw("R10D10L10U10");
    // The painted pixels look the same as before, so a fill that knew its finished pixels only by
    // a change of colour would never stop.
    s.paint(105, 105, 0);  // interior already colour 0: must terminate
    EXPECT_EQ(s.pixel(105, 105), 0);
    EXPECT_EQ(s.pixel(100, 100), 1);

    VirtualScreen m1 = screenInMode(1);
    m1.pset(10, 10);
    m1.draw("R4D4L4U4");
    const auto before = test::allPixels(m1);
    // The counter is compared as well as the pixels, so a paint that rewrites the same colours and
    // reports a change is caught too.
    const auto changes = m1.changeCount();
    m1.paint(10, 12, 2);  // on the border
    EXPECT_EQ(test::allPixels(m1), before);
    EXPECT_EQ(m1.changeCount(), changes);
    // Only colour 2 stops this fill, so it runs straight across the box drawn in colour 3 and
    // reaches the far corners.
    m1.paint(12, 12, 3, 2);  // border colour 2 absent: the whole screen becomes 3
    EXPECT_EQ(m1.pixel(0, 0), 3);
    EXPECT_EQ(m1.pixel(319, 199), 3);
}

// --- blocks --------------------------------------------------------------------

TEST(ScreenBlocks, GetBlockReadsTheRectangleRowByRowClippedToTheScreen) {
    VirtualScreen s = screenInMode(1);
    s.pset(1, 0, 1);
    s.pset(2, 0, 2);
    s.pset(0, 1, 3);
    s.pset(2, 1, 1);
    ScreenBlock b;
    // Clipping leaves x 0 to 2 and y 0 to 1, so the block is 3 by 2 and starts at the screen's
    // corner, not at the corner asked for.
    s.getBlock(-4, -3, 2, 1, b);
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(b.height, 2);
    EXPECT_EQ(test::blockColours(b), (std::vector<std::uint8_t>{0, 1, 2, 3, 0, 1}));

    // The same block is passed again, so its earlier contents must be replaced, not added to.
    s.getBlock(2, 1, 0, 0, b);  // corners in either order
    EXPECT_EQ(test::blockColours(b), (std::vector<std::uint8_t>{0, 1, 2, 3, 0, 1}));
    s.getBlock(318, 198, 330, 210, b);
    EXPECT_EQ(b.width, 2);
    EXPECT_EQ(b.height, 2);
}

TEST(ScreenBlocks, PutBlockCombinesByExclusiveOrAndASecondPutRestores) {
    VirtualScreen s = screenInMode(2);
    s.circle(30, 30, 12);
    s.pset(0, 0);
    s.draw("R20F10");
    ScreenBlock mark;
    s.getBlock(18, 24, 42, 36, mark);  // part of the circle
    VirtualScreen start = screenInMode(2);
    start.circle(320, 100, 50, 1, {}, {}, 0.9);
    start.paint(320, 100, 1);
    start.pset(600, 190);
    start.draw("U30L40");

    // The first place lies inside the filled ellipse, where lit pixels of the block turn dark. The
    // other two hang over the top left and bottom right corners, where the block must be clipped.
    for (const auto& [x, y] : std::vector<Pixel>{{300, 80}, {-10, -5}, {630, 195}}) {
        VirtualScreen t = start;
        const auto before = test::allPixels(t);
        t.putBlock(x, y, mark);
        // The loops reach one pixel beyond the block on all sides, so writing past its edges is
        // noticed.
        for (int yy = y - 1; yy <= y + mark.height; ++yy) {
            for (int xx = x - 1; xx <= x + mark.width; ++xx) {
                if (xx < 0 || yy < 0 || xx >= 640 || yy >= 200) continue;
                const bool inside =
                    xx >= x && xx < x + mark.width && yy >= y && yy < y + mark.height;
                const int old = start.pixel(xx, yy);
                // The block is read in its own coordinates, so a part cut off at the left or top
                // must not shift the rest: at x -10, screen column 0 takes block column 10.
                const int expected = inside ? old ^ mark.pixel(xx - x, yy - y) : old;
                ASSERT_EQ(t.pixel(xx, yy), expected) << xx << "," << yy;
            }
        }
        // Exclusive or with the same block twice cancels out, so the screen must match its first
        // state in full.
        t.putBlock(x, y, mark);
        EXPECT_EQ(test::allPixels(t), before) << "put at " << x << "," << y;
    }
}

TEST(ScreenBlocks, TextComesBackWithThePictureOfItsCells) {
    VirtualScreen s = screenInMode(2);
    s.locate(1, 3);
    s.printText("DIA: 1_");
    s.locate(3, 1);
    s.printText("HOLA");
    ScreenBlock saved;
    // The whole screen is saved, so the block lines up with the text grid when it is put back at
    // (0, 0).
    s.getBlock(0, 0, 639, 199, saved);
    s.cls();
    s.printText("AYUDA");
    s.cls();
    s.locate(3, 1);
    s.printText("ADIOS");  // drawn where "HOLA" was
    // Row 1 is blank by now, so its saved picture appears unchanged. In row 3 the saved letters
    // are combined with those of "ADIOS", and the result is no longer the picture of either word.
    s.putBlock(0, 0, saved);
    EXPECT_EQ(s.textRow(1), "  DIA: 1_" + std::string(71, ' '));
    EXPECT_EQ(s.textRow(3), "ADIOS" + std::string(75, ' '));  // a mixed picture keeps its text
    s.putBlock(0, 0, saved);  // takes the picture away again: cells left empty are blank
    EXPECT_EQ(s.textRow(1), std::string(80, ' '));
    EXPECT_EQ(s.textRow(3), "ADIOS" + std::string(75, ' '));

    // A block off the text grid leaves the text alone.
    VirtualScreen t = screenInMode(2);
    t.printText("AB");
    ScreenBlock two;
    // Two letter cells, 16 pixels wide and 8 high.
    t.getBlock(0, 0, 15, 7, two);
    t.cls();
    // x 3 is not a multiple of the cell width of 8, so the letters fall across cell borders and no
    // cell holds a whole one.
    t.putBlock(3, 0, two);
    EXPECT_EQ(t.textRow(1), std::string(80, ' '));
    // Putting the block a second time removes it, so the put at (8, 8) lands on an empty screen
    // and its letters reach columns 2 and 3 of row 2.
    t.putBlock(3, 0, two);
    t.putBlock(8, 8, two);
    EXPECT_EQ(t.textRow(2), " AB" + std::string(77, ' '));  // on the grid, one cell across
}

}  // namespace
}  // namespace nv
