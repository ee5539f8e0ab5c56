// A star's symbol by zoom level, from the built-in limits, and its pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "catalogue/Catalogue.h"
#include "chart/Symbols.h"
#include "support/Harness.h"
#include "support/TestNames.h"

namespace nv {
namespace {

// Checks the star symbol in three stages: which parts starSymbol chooses for a level, object and
// magnitude, whether hundredthsBelow gives an integer limit that decides like the floating-point
// comparison, and which pixels drawStarSymbol sets or clears. The choice is tested by changing one
// magnitude in freshly loaded built-in tables. The drawing is tested apart from it, with hand-made
// StarSymbol values on a harness screen, so a failure points to either the rule or the drawing.
struct SymbolCase {
    int level;
    int object;
    // In hundredths, so 254 is magnitude 2.54 and -2501 is -25.01.
    int magnitudeHundredths;
    // The expected parts. A limit itself is outside: at level 0, 99 has the right pixel and 100
    // has not. In these cases the ring appears from level 2 along with the left pixel, for objects
    // 3, 5 and 7 but not for 8.
    bool right, left, ring;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SymbolCase; otherwise a failure shows the raw bytes.
void PrintTo(const SymbolCase& c, std::ostream* os) {
    *os << "level " << c.level << ", object " << c.object << ", magnitude x 100 "
        << c.magnitudeHundredths;
}

class StarSymbolRule : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(StarSymbolRule, PixelsFollowTheLimitsOfTheLevel) {
    const SymbolCase& c = GetParam();
    Tables tables;
    loadBuiltInTables(tables);
    // The tables are local to the test, so this change cannot reach the next case.
    tables.astro[static_cast<std::size_t>(c.object)].magnitudeHundredths = c.magnitudeHundredths;
    const StarSymbol s = starSymbol(tables, c.level, c.object);
    EXPECT_EQ(s.right, c.right);
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(s.ring, c.ring);
}

// Limits on the right 1, 2.55, 3.5, then 4; on the left -25, 1.25, then 2.55.
INSTANTIATE_TEST_SUITE_P(Levels, StarSymbolRule,
                         ::testing::Values(SymbolCase{0, 8, 99, true, false, false},
                                           SymbolCase{0, 8, 100, false, false, false},
                                           SymbolCase{0, 8, -2500, true, false, false},
                                           SymbolCase{0, 8, -2501, true, true, false},
                                           SymbolCase{1, 8, 254, true, false, false},
                                           SymbolCase{1, 8, 255, false, false, false},
                                           SymbolCase{1, 8, 124, true, true, false},
                                           SymbolCase{1, 8, 125, true, false, false},
                                           SymbolCase{1, 3, 0, true, true, false},
                                           SymbolCase{2, 3, 254, true, true, true},
                                           SymbolCase{2, 7, 0, true, true, true},
                                           SymbolCase{2, 8, 0, true, true, false},
                                           SymbolCase{2, 3, 255, true, false, false},
                                           SymbolCase{2, 8, 349, true, false, false},
                                           SymbolCase{2, 8, 350, false, false, false},
                                           SymbolCase{10, 5, 399, true, false, false},
                                           SymbolCase{10, 5, 254, true, true, true},
                                           SymbolCase{10, 8, 400, false, false, false}),
    [](const auto& testCase) {
                             const SymbolCase& c = testCase.param;
                             // Test names must be unique and hold only letters, digits and
                             // underscores. Level and object alone would repeat, and the minus of
                             // -2500 cannot appear as it is.
                             return test::numbered("level", c.level) +
                                    test::numbered("object", c.object) +
                                    test::numbered("mag", c.magnitudeHundredths);
                         });

// The limits in whole hundredths agree with the division they replace for
// every magnitude near them, including limits that are not whole hundredths
// in binary (0.29 x 100 is 28.999999999999996) and ones no magnitude reaches.
TEST(StarSymbolLimits, HundredthsBelowAgreeWithTheDivision) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double limit : {1.0, 2.55, -25.0, 1.25, 0.29, 0.07, -0.29, 3.5, 0.0, -0.0,
                               0.005, 1e-300, std::nextafter(2.55, 0.0), std::nextafter(2.55, 9.0),
                               1e15, -1e15, inf, -inf, nan}) {
        // The result is the first hundredth not below the limit. For 0.29 it must be 29, since 28
        // / 100.0 is less and 29 / 100.0 is equal; cutting 0.29 x 100 to an integer would give 28.
        const std::int64_t below = hundredthsBelow(limit);
        // Converting NaN, an infinity or a value too large for the integer type is undefined, so
        // such limits are tried around 0 instead. The 300 on either side also covers an error of
        // one from the truncation.
        const auto centre = std::isfinite(limit) && std::fabs(limit) < 1e6
                                ? static_cast<std::int64_t>(limit * 100)
                                : 0;
        for (std::int64_t m = centre - 300; m <= centre + 300; ++m) {
            ASSERT_EQ(m < below, static_cast<double>(m) / 100.0 < limit) << limit << " at " << m;
        }
        // The ends of int test the unreachable limits: infinity must lie above the largest int,
        // which needs the wider type, while NaN must have no magnitude below it.
        for (const int m : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
            ASSERT_EQ(m < below, m / 100.0 < limit) << limit << " at " << m;
        }
    }
}

TEST(StarSymbolDrawing, AddsOnlyThePixelsOfTheSymbol) {
    test::Harness h("");
    Platform& io = h.io();
    io.setScreen(2);
    drawStarSymbol(io, StarSymbol{true, false, false}, 100, 50);
    EXPECT_EQ(h.pixel(101, 50), 1);
    EXPECT_EQ(h.pixel(100, 50), 0);  // the object's own pixel is the caller's
    EXPECT_EQ(h.pixel(99, 50), 0);

    drawStarSymbol(io, StarSymbol{true, true, false}, 200, 50);
    EXPECT_EQ(h.pixel(199, 50), 1);
    EXPECT_EQ(h.pixel(201, 50), 1);
    // Without the ring, nothing may appear two pixels from the centre.
    EXPECT_EQ(h.pixel(200, 48), 0);

    // In a colour: colour 0 takes back what colour 1 drew.
    drawStarSymbol(io, StarSymbol{true, true, true}, 300, 100, 1);
    EXPECT_EQ(h.pixel(299, 100), 1);
    EXPECT_EQ(h.pixel(301, 100), 1);
    EXPECT_EQ(h.pixel(302, 100), 1);  // the ring of radius 2 across
    EXPECT_EQ(h.pixel(298, 100), 1);
    EXPECT_EQ(h.pixel(303, 100), 0);
    EXPECT_EQ(h.pixel(300, 100), 0);
    drawStarSymbol(io, StarSymbol{true, true, true}, 300, 100, 0);
    // The square reaches 5 pixels each way, well past the ring's radius of 2, so a pixel left
    // behind or drawn astray nearby is caught.
    for (int y = 95; y <= 105; ++y) {
        for (int x = 295; x <= 305; ++x) EXPECT_EQ(h.pixel(x, y), 0) << x << "," << y;
    }
}

}  // namespace
}  // namespace nv
