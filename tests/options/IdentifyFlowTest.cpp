// Option 2 end to end on the chart of 5 March 1988 at Madrid: the circle
// over the chart, the search under it, the result line, the blink and the
// question that follows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/Numeric.h"
#include "options/Identify.h"
#include "options/Options.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

const std::string kInstruction =
    "UNA VEZ SITUADO EL CIRCULO, PULSA LA TECLA  0  PARA OBTENER LOS DATOS DEL ASTRO";

// Arrow keys from one centre to another: single steps first, then steps of 12.
std::string moveKeys(int fromX, int fromY, int toX, int toY) {
    std::string keys;
    auto axis = [&keys](int d, const char* forwards, const char* backwards) {
        const std::string key = std::string(d > 0 ? forwards : backwards) + " ";
        const int n = std::abs(d);
        if (n % 12 != 0) {
            keys += "\"-\" ";
            for (int i = 0; i < n % 12; ++i) keys += key;
        }
        if (n >= 12) {
            keys += "\"+\" ";
            for (int i = 0; i < n / 12; ++i) keys += key;
        }
    };
    axis(toX - fromX, "RIGHT", "LEFT");
    axis(toY - fromY, "DOWN", "UP");
    return keys;
}

// The cursor picture: a circle of radius 5 with the default aspect, 11 x 5.
std::vector<int> cursorPicture() {
    VirtualScreen vs;
    vs.setScreen(2);
    vs.circle(10, 10, 5, 1);
    std::vector<int> picture;
    for (int y = 8; y <= 12; ++y) {
        for (int x = 5; x <= 15; ++x) picture.push_back(vs.pixel(x, y));
    }
    return picture;
}

// The circle centred at (cx, cy) over the saved chart, by exclusive-or.
void expectCircleAt(const Snapshot& s, const Program& p, int cx, int cy) {
    const std::vector<int> picture = cursorPicture();
    int set = 0;
    for (int dy = 0; dy < 5; ++dy) {
        for (int dx = 0; dx < 11; ++dx) {
            const int x = cx - 5 + dx, y = cy - 2 + dy;
            const int c = picture[static_cast<std::size_t>(dy * 11 + dx)];
            set += c;
            EXPECT_EQ(lit(s, x, y), (savedPixel(p, x, y) ^ c) == 1) << x << "," << y;
        }
    }
    EXPECT_GT(set, 8);  // the picture is a ring, not an empty block
}

int chartDifferences(const Snapshot& s, const Program& p, int lastRow) {
    int n = 0;
    for (int y = 0; y <= lastRow; ++y) {
        for (int x = 0; x < 640; ++x) n += lit(s, x, y) != (savedPixel(p, x, y) == 1);
    }
    return n;
}

// The blink: 12 changes 30 ms apart; "off" falls after the first, "on" after
// the second.
constexpr const char* kBlinkSnaps =
    " SNAP result WAIT 45 SNAP off WAIT 30 SNAP on WAIT 500 SNAP asked ";

TEST(IdentifyFlow, PlanetUnderTheCircleIsNamedWithItsCoordinates) {
    // Venus is plotted at (460, 70) on this chart; Jupiter a few pixels away.
    auto h = chartAndMenu("SPACE SNAP start " + moveKeys(319, 95, 460, 70) + "\"0\"" + kBlinkSnaps +
                          "ESC SPACE SPACE SPACE SNAP back \"N\"");
    {
        const auto [x, y] = plottedPixel(h->program(), 4);
        ASSERT_EQ(x, 460);
        ASSERT_EQ(y, 70);
    }
    ASSERT_TRUE(h->run(identifyObject));
    const Program& p = h->program();

    const Snapshot& start = snap(*h, "start");
    EXPECT_EQ(start.rows[24], kInstruction);
    expectCircleAt(start, p, 319, 95);

    const Snapshot& result = snap(*h, "result");
    EXPECT_EQ(result.rows[24], "VENUS ,Asc. Rec.: 1 h. 47.74 m.,Dec: 12 gr. 21 m.");
    expectCircleAt(result, p, 460, 70);
    EXPECT_FALSE(lit(snap(*h, "off"), 460, 70));
    EXPECT_TRUE(lit(snap(*h, "on"), 460, 70));
    // Only the object's own pixel blinks, not its second one.
    EXPECT_TRUE(lit(snap(*h, "off"), 461, 70));

    const Snapshot& asked = snap(*h, "asked");
    EXPECT_EQ(asked.rows[23], std::string(67, ' ') + "Esc - Ayuda");
    EXPECT_EQ(asked.rows[24], "VENUS ,Asc. Rec.: 1 h. 47.74 m.,Dec: 12 gr. 21 m." +
                                  std::string(20, ' ') + " OTRO?");
    // Esc at the question shows help topic 5 and puts the screen back.
    EXPECT_EQ(h->count("open I T5"), 1);
    EXPECT_EQ(snap(*h, "back").rgb, asked.rgb);
    EXPECT_EQ(snap(*h, "back").rows, asked.rows);

    // "N": both rows blanked, the circle gone, the chart as it was.
    EXPECT_EQ(h->screen().textRow(25), std::string(80, ' '));
    EXPECT_EQ(h->screen().textRow(24), std::string(80, ' '));
    EXPECT_EQ(chartDifferences(takeSnapshot(h->screen()), p, 183), 0);
    EXPECT_EQ(p.shared.helpTopic, 10);
    EXPECT_NEAR(p.shared.focusX, 460 / 470.0, 1e-9);
    EXPECT_NEAR(p.shared.focusY, 120 / 190.0, 1e-9);
}

TEST(IdentifyFlow, MissThenStarWithGlyphMagnitudeAndSouthernDeclination) {
    // 0 at the start finds nothing; Sirius is plotted at (310, 153). After
    // "S" the circle stays and the step is 1 again: one step right still
    // covers Sirius (a step of 12 would not).
    auto h =
        chartAndMenu("SPACE \"0\" WAIT 50 SNAP missed " + moveKeys(319, 95, 310, 153) + "\"0\"" +
                     kBlinkSnaps + "\"s\" SNAP again RIGHT \"0\" SNAP result2 WAIT 500 \"n\"");
    {
        const Program& p = h->program();
        const auto [x, y] = plottedPixel(p, 8);
        ASSERT_EQ(x, 310);
        ASSERT_EQ(y, 153);
        for (int i = 1; i <= 120; ++i) {
            const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
            if (o.chartX == kNotOnChart) continue;
            ASSERT_FALSE(std::abs(o.chartX - 6787) < 170 && std::abs(o.chartY - 5000) < 170) << i;
        }
    }
    ASSERT_TRUE(h->run(identifyObject));
    const Program& p = h->program();

    EXPECT_EQ(snap(*h, "missed").rows[24], "  SITUA MEJOR EL CIRCULO Y PULSA LA TECLA 0");
    expectCircleAt(snap(*h, "missed"), p, 319, 95);

    // Column 1 holds the alpha glyph, the text starts in column 2.
    const std::string line = "  CMA SIRIO, Magn.:-1.44,Asc. Rec.: 6 h. 45.15 m.,Dec:-16 gr. 43 m.";
    const Snapshot& result = snap(*h, "result");
    EXPECT_EQ(result.rows[24], line);
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 8; ++c) {
            EXPECT_EQ(lit(result, c - 1, 191 + r), p.tables.glyphs[1][c][r] == 1) << c << "," << r;
        }
    }
    EXPECT_FALSE(lit(snap(*h, "off"), 310, 153));
    EXPECT_TRUE(lit(snap(*h, "on"), 310, 153));
    EXPECT_EQ(snap(*h, "asked").rows[24], line + std::string(69 - line.size(), ' ') + " OTRO?");

    const Snapshot& again = snap(*h, "again");
    EXPECT_EQ(again.rows[24], kInstruction);
    EXPECT_EQ(again.rows[23], "");
    expectCircleAt(again, p, 310, 153);
    EXPECT_EQ(snap(*h, "result2").rows[24], line);
    expectCircleAt(snap(*h, "result2"), p, 311, 153);
    EXPECT_EQ(chartDifferences(takeSnapshot(h->screen()), p, 183), 0);
}

// A long result line keeps its end: the question goes right after it, or on
// row 24 when row 25 has no room left; "N" blanks both rows.
struct LongLine {
    const char* name;
    std::size_t textLength;  // characters of the line after the glyph
    bool onRow25;
};

class IdentifyLongLine : public ::testing::TestWithParam<LongLine> {};

TEST_P(IdentifyLongLine, TheQuestionCoversNothingOfTheAnswer) {
    const LongLine& c = GetParam();
    auto h = chartAndMenu("SPACE " + moveKeys(319, 95, 310, 153) + "\"0\" WAIT 500 SNAP asked \"N\"");
    AstroObject& sirius = h->program().tables.astro[8];
    sirius.aliasName.clear();
    const ChartObject& place = h->program().chart.objects[8];
    const std::size_t bare = formatResultLine(sirius, place, 8).text.size();
    ASSERT_LT(bare, c.textLength);
    sirius.aliasName = std::string(c.textLength - bare, 'S');
    const std::string text = formatResultLine(sirius, place, 8).text;
    ASSERT_EQ(text.size(), c.textLength);
    ASSERT_TRUE(h->run(identifyObject));

    const Snapshot& asked = snap(*h, "asked");
    if (c.onRow25) {
        EXPECT_EQ(asked.rows[24], " " + text + " OTRO?");
        EXPECT_EQ(asked.rows[23], std::string(67, ' ') + "Esc - Ayuda");
    } else {
        EXPECT_EQ(asked.rows[24], " " + text);
        EXPECT_EQ(asked.rows[23], std::string(60, ' ') + " OTRO? Esc - Ayuda");
    }
    EXPECT_EQ(h->screen().textRow(25), std::string(80, ' '));
    EXPECT_EQ(h->screen().textRow(24), std::string(80, ' '));
    EXPECT_EQ(chartDifferences(takeSnapshot(h->screen()), h->program(), 183), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, IdentifyLongLine,
    ::testing::Values(LongLine{"EndsAtColumn71", 70, true}, LongLine{"EndsAtColumn72", 71, true},
                      LongLine{"EndsAtColumn73", 72, false}, LongLine{"EndsAtColumn79", 78, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace nv::test
