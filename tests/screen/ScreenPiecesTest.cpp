// The pure pieces of the emulated screen, from tables: UTF-8 stepping, the
// ellipse outline and arcs, and the draw-string reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "screen/DrawCommands.h"
#include "screen/Ellipse.h"
#include "screen/Pixels.h"
#include "text/Utf8.h"

namespace nv {
namespace {

std::u32string decodeAll(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) out.push_back(decodeUtf8Step(s, i));
    return out;
}

TEST(ScreenUtf8, DecodesSequencesAndReadsStrayBytesAsLatin1) {
    struct Case {
        std::string bytes;
        std::u32string characters;
    };
    const std::vector<Case> cases = {
        {"AB", U"AB"},
        {"\xC3\x91" "a", U"\u00D1a"},                    // Ñ, then ASCII
        {"\xE2\x82\xAC", U"\u20AC"},                     // three bytes
        {"\xF0\x9F\x98\x80", U"\U0001F600"},             // four bytes
        {"\xD1", U"\u00D1"},                             // a lead byte at the end
        {"\xC3" "A", U"\u00C3A"},                        // a lead byte without its follower
        {"\x80" "x", U"\u0080x"},                        // a stray continuation byte
        {"\xC0\x80", U"\u00C0\u0080"},                   // an overlong form is two bytes
        {"\xE0\x80\x80", U"\u00E0\u0080\u0080"},         // overlong three-byte form
        {"\xF5\x80\x80\x80", U"\u00F5\u0080\u0080\u0080"},  // beyond the last plane
        {std::string("\0z", 2), std::u32string(U"\0z", 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeAll(c.bytes), c.characters) << c.bytes;
    }
}

TEST(ScreenUtf8, EncodingRoundTripsEveryLength) {
    for (char32_t ch : {U'A', U'\u00F1', U'\u20AC', U'\U0001F600', U'\u007F', U'\u0080', U'\u07FF',
                        U'\u0800', U'\uFFFF', U'\U00010000'}) {
        std::string bytes;
        appendUtf8(bytes, ch);
        EXPECT_EQ(decodeAll(bytes), std::u32string(1, ch)) << static_cast<unsigned>(ch);
    }
}

TEST(ScreenEllipse, OutlinesOfSmallEllipsesPointByPoint) {
    struct Case {
        double rx, ry;
        std::vector<EllipsePoint> points;
    };
    const std::vector<Case> cases = {
        {0, 0, {{0, 0}}},
        {3, 0, {{-3, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {2, 1, {{-2, 0}, {-1, -1}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 1}, {2, 0}}},
        {1, 2, {{-1, -1}, {-1, 0}, {-1, 1}, {0, -2}, {0, 2}, {1, -1}, {1, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ellipseOutline(c.rx, c.ry), c.points) << c.rx << " x " << c.ry;
    }
}

TEST(ScreenEllipse, TheHorizonOutlineIsClosedAndSymmetric) {
    const std::vector<EllipsePoint> outline = ellipseOutline(235, 94.705);
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline.front().dx, -235);
    EXPECT_EQ(outline.back().dx, 235);
    for (const EllipsePoint axis : {EllipsePoint{-235, 0}, EllipsePoint{235, 0},
                                    EllipsePoint{0, -95}, EllipsePoint{0, 95}}) {
        EXPECT_TRUE(std::binary_search(outline.begin(), outline.end(), axis));
    }
    EXPECT_FALSE(std::binary_search(outline.begin(), outline.end(), EllipsePoint{0, 96}));
    EXPECT_FALSE(std::binary_search(outline.begin(), outline.end(), EllipsePoint{0, 0}));
    for (const EllipsePoint& p : outline) {
        for (const EllipsePoint mirror : {EllipsePoint{-p.dx, p.dy}, EllipsePoint{p.dx, -p.dy}}) {
            EXPECT_TRUE(std::binary_search(outline.begin(), outline.end(), mirror))
                << p.dx << "," << p.dy;
        }
        // Every point has a neighbour among the eight around it: no gaps.
        int neighbours = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if ((dx != 0 || dy != 0) &&
                    std::binary_search(outline.begin(), outline.end(),
                                       EllipsePoint{p.dx + dx, p.dy + dy})) {
                    ++neighbours;
                }
            }
        }
        EXPECT_GE(neighbours, 2) << p.dx << "," << p.dy;
    }
}

TEST(ScreenEllipse, KeptOutlinesStayRightAcrossEvictionAndPlacement) {
    EllipseOutlines kept;
    // Five shapes in turn for four places: each comes back right, also after
    // it was pushed out.
    const double sizes[][2] = {{235, 94.7}, {5, 2.08}, {2, 0.83}, {65, 26.2}, {10, 4}};
    for (int round = 0; round < 3; ++round) {
        for (const auto& size : sizes) {
            EXPECT_EQ(kept.outline(size[0], size[1]).points, ellipseOutline(size[0], size[1]));
        }
    }
    EllipseShape& shape = kept.outline(2, 1);
    EXPECT_EQ(shape.reachX, 2);
    EXPECT_EQ(shape.reachY, 1);
    // The bits each byte of a packed raster takes, worked out point by point.
    const auto bitsOf = [&](int cx, int cy, int bitsPerPixel) {
        std::map<std::size_t, unsigned> bytes;
        const int perByte = 8 / bitsPerPixel;
        for (const EllipsePoint& p : shape.points) {
            const int x = cx + p.dx;
            const int y = cy + p.dy;
            const int shift = 8 - bitsPerPixel * (x % perByte + 1);
            bytes[static_cast<std::size_t>(y * 80 + x / perByte)] |=
                ((1u << bitsPerPixel) - 1) << shift;
        }
        std::vector<RasterBits> out;
        for (const auto& [byte, mask] : bytes) {
            out.push_back({byte, static_cast<std::uint8_t>(mask)});
        }
        return out;
    };
    // One bit a pixel: x 8..12 of rows 8..10 all fall in byte 1 of their rows.
    shape.place(10, 9, 80, 1);
    EXPECT_EQ(shape.placedBits, bitsOf(10, 9, 1));
    ASSERT_EQ(shape.placedBits.size(), 3u);
    EXPECT_EQ(shape.placedBits[1], (RasterBits{9 * 80 + 1, 0x88}));  // (-2, 0) and (2, 0)
    // Moved, two bits a pixel: x 5..9 cross bytes 1 and 2 of rows 7..9.
    shape.place(7, 8, 80, 2);
    EXPECT_EQ(shape.placedBits, bitsOf(7, 8, 2));
    ASSERT_EQ(shape.placedBits.size(), 6u);
    EXPECT_EQ(shape.placedBits[2], (RasterBits{8 * 80 + 1, 0x30}));  // (-2, 0): x 5
    // (2, 0): x 9, the second pixel of the byte holding x 8..11.
    EXPECT_EQ(shape.placedBits[3], (RasterBits{8 * 80 + 2, 0x30}));
}

TEST(ScreenEllipse, ArcAnglesAndTheirRange) {
    const double pi = std::numbers::pi;
    struct SizeCase {
        double angle, size;
    };
    for (const SizeCase c : {SizeCase{1.0, 1.0}, SizeCase{-1.0, 1.0}, SizeCase{2 * pi, 2 * pi},
                             SizeCase{7.0, 7.0 - 2 * pi}, SizeCase{-7.0, 7.0 - 2 * pi}}) {
        EXPECT_NEAR(arcAngleSize(c.angle), c.size, 1e-12) << c.angle;
    }
    struct ArcCase {
        double theta, start, end;
        bool inside;
    };
    const std::vector<ArcCase> cases = {
        {1.0, 0.5, 2.0, true},       {0.4, 0.5, 2.0, false},    {2.1, 0.5, 2.0, false},
        {0.5, 0.5, 2.0, true},       {0.499995, 0.5, 2.0, true},  // within the slack
        {0.49998, 0.5, 2.0, false},  {0.1, 5.0, 1.0, true},     // through 0
        {6.0, 5.0, 1.0, true},       {3.0, 5.0, 1.0, false},    {0.0, 0.0, 2 * pi, true},
        {pi / 2, 0.0, 3.141592 / 2, true},  // the program's short PI still reaches the axis
    };
    for (const ArcCase& c : cases) {
        EXPECT_EQ(angleInArc(c.theta, c.start, c.end), c.inside)
            << c.theta << " in " << c.start << ".." << c.end;
    }
}

std::vector<DrawStroke> strokes(std::string_view commands, int x, int y, int* endX = nullptr,
                                int* endY = nullptr) {
    DrawCommandReader reader(commands, x, y);
    std::vector<DrawStroke> out;
    DrawStroke s;
    while (reader.next(s)) out.push_back(s);
    if (endX) *endX = reader.penX();
    if (endY) *endY = reader.penY();
    return out;
}

TEST(ScreenDrawCommands, ReadsEachCommandIntoStrokes) {
    struct Case {
        const char* commands;
        std::vector<DrawStroke> strokes;
        int endX, endY;
    };
    const std::vector<Case> cases = {
        // The compass of the chart.
        {"U17D34U17R44L88",
         {{547, 155, 547, 138}, {547, 138, 547, 172}, {547, 172, 547, 155}, {547, 155, 591, 155},
          {591, 155, 503, 155}},
         503, 155},
        {"E2F3G4H5",
         {{547, 155, 549, 153}, {549, 153, 552, 156}, {552, 156, 548, 160}, {548, 160, 543, 155}},
         543, 155},
        {"r", {{547, 155, 548, 155}}, 548, 155},                   // no number: 1, lower case
        {"R2.5 D3.5", {{547, 155, 549, 155}, {549, 155, 549, 159}}, 549, 159},  // halves to even
        {"NU5R1", {{547, 155, 547, 150}, {547, 155, 548, 155}}, 548, 155},      // N comes back
        {"BM10,20D1", {{547, 155, 10, 20, false}, {10, 20, 10, 21}}, 10, 21},   // B only moves
        {"M+3,-2", {{547, 155, 550, 153}}, 550, 153},              // a sign makes it relative
        {"M 5 , 6;U 2", {{547, 155, 5, 6}, {5, 6, 5, 4}}, 5, 4},   // blanks and ';'
        {"Q?N", {}, 547, 155},                                     // nothing to draw
    };
    for (const Case& c : cases) {
        int x = 0;
        int y = 0;
        EXPECT_EQ(strokes(c.commands, 547, 155, &x, &y), c.strokes) << c.commands;
        EXPECT_EQ(x, c.endX) << c.commands;
        EXPECT_EQ(y, c.endY) << c.commands;
    }
}

TEST(ScreenPixels, RoundsToTheNearestWithHalvesToEven) {
    struct Case {
        double v;
        int pixel;
    };
    for (const Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2},
                         Case{2.4999, 2}, Case{-2.6, -3}, Case{1e9, 1000000}, Case{-1e9, -1000000},
                         Case{std::nan(""), 1000000}, Case{0.49999999999999994, 0},
                         Case{999998.5, 999998}, Case{999999.5, 1000000}, Case{-999999.5, -1000000},
                         Case{1e6, 1000000}, Case{-1e6, -1000000}, Case{-0.0, 0},
                         Case{-0.49999999999999994, 0}, Case{HUGE_VAL, 1000000},
                         Case{-HUGE_VAL, 1000000}, Case{-std::nan(""), 1000000}}) {
        EXPECT_EQ(toPixel(c.v), c.pixel) << c.v;
        if (std::isfinite(c.v) && std::fabs(c.v) < kFarAway) {
            EXPECT_EQ(toPixel(c.v), static_cast<int>(std::nearbyint(c.v))) << c.v;
        }
    }
    // Quarters and random values across the whole range agree with the
    // library's rounding (to nearest, ties to even).
    std::mt19937_64 random(21);
    std::uniform_real_distribution<double> wide(-kFarAway, kFarAway);
    for (int i = 0; i < 200000; ++i) {
        const double v = i % 2 == 0 ? wide(random) : (i - 100000) * 0.25;
        ASSERT_EQ(toPixel(v), static_cast<int>(std::nearbyint(v))) << v;
    }
}

}  // namespace
}  // namespace nv
