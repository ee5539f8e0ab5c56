// Esc while typing shows the question's help topic and puts the screen back;
// the sphere drawings' common pieces.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Numeric.h"
#include "help/HelpTopics.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

struct TopicCase {
    const char* name;
    std::string keysBefore;   // the answers before the question
    std::string partial;      // typed before Esc
    std::string keysAfter;    // the rest of the answer and the remaining answers
    const char* file;         // the help file of the topic
    int outlineTopY;          // the top of the sphere's outline, -1 without drawing
};

std::string firstLine(const char* file) { return fileLines(file).at(0); }

class EscDuringEntry : public ::testing::TestWithParam<TopicCase> {};

TEST_P(EscDuringEntry, ShowsTheTopicAndRestoresTheScreenExactly) {
    const TopicCase& c = GetParam();
    Harness h(std::string(kPastFirstPage) + c.keysBefore + c.partial +
              " SNAP before ESC WAIT 50 SNAP help SPACE SNAP after " + c.keysAfter +
              " SNAP chart");
    EXPECT_EQ(h.runWholeProgram(), 0);
    const Snapshot* before = h.backend().snapshot("before");
    const Snapshot* help = h.backend().snapshot("help");
    const Snapshot* after = h.backend().snapshot("after");
    ASSERT_TRUE(before && help && after);
    EXPECT_EQ(help->rows[0], firstLine(c.file));
    if (c.outlineTopY >= 0) {
        EXPECT_NE(help->pixel(120, c.outlineTopY), 0u);
    }
    EXPECT_EQ(after->rows, before->rows);
    EXPECT_TRUE(after->rgb == before->rgb);
    // The typing went on where it was: the answer holds both halves.
    const Snapshot* chart = h.backend().snapshot("chart");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->rows[1].substr(62), " 15 - 3 - 1988") << "date";
    EXPECT_EQ(chart->rows[4].substr(62), " 21 h. , 30 m.");
    EXPECT_EQ(chart->rows[11].substr(62), " 40 Gr. , 25 Min.");
    EXPECT_EQ(chart->rows[14].substr(62), " 3 Gr. , 41 Min.");
}

const std::string kDate = typed("15") + typed("3") + typed("1988");
const std::string kTime = typed("21") + typed("30");
const std::string kLatitude = typed("40") + typed("25");
const std::string kLongitude = typed("3") + typed("41");

INSTANTIATE_TEST_SUITE_P(
    Topics, EscDuringEntry,
    ::testing::Values(
        TopicCase{"Date", "", "\"1\"", "\"5\" ENTER " + typed("3") + typed("1988") + kTime +
                                           kLatitude + kLongitude,
                  "T1", -1},
        TopicCase{"SolarTime", kDate, "\"2\"", "\"1\" ENTER " + typed("30") + kLatitude + kLongitude,
                  "T2", -1},
        TopicCase{"Latitude", kDate + kTime, "\"4\"", "\"0\" ENTER " + typed("25") + kLongitude,
                  "T3", 28},
        TopicCase{"Longitude", kDate + kTime + kLatitude, "\"3\"", "ENTER " + typed("41"), "T4",
                  38}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Angle of a pixel on an ellipse of radii rx, ry around (cx, cy), 0..2 PI.
double angleOf(int x, int y, double cx, double cy, double rx, double ry) {
    double a = std::atan2(-(y - cy) / ry, (x - cx) / rx);
    return a < 0 ? a + 2 * M_PI : a;
}

TEST(SpherePieces, DashedBackEquatorDrawsOddSegmentsAndClearsEvenOnes) {
    Harness h("");
    Program& p = h.program();
    p.tables.scale.circleAspect = 0.403;
    Platform& io = h.io();
    io.setScreen(2);
    // Reference: the whole ellipse the segments are cut from.
    const double rx = 40 / 0.403, ry = rx * 0.403 / 4;
    io.circle(120, 68, rx, 1, std::nullopt, std::nullopt, 0.403 / 4);
    std::vector<std::pair<int, int>> upper, lower;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x)
            // Row 68 holds the two ends both halves share.
            if (h.pixel(x, y) == 1 && y != 68) (y < 68 ? upper : lower).emplace_back(x, y);
    ASSERT_GT(upper.size(), 150u);
    // The whole ellipse stays on screen: the back half must clear the even
    // segments and leave the front half as it was.
    dashedBackEquator(p, 120, 68);
    int drawn = 0, cleared = 0;
    const double segment = PI / 18;
    for (const auto& [x, y] : upper) {
        const double a = angleOf(x, y, 120, 68, rx, ry);
        const double k = a / segment;                  // segment k covers (k-1..k)
        const double inSegment = k - std::floor(k);    // position inside its segment
        if (inSegment < 0.2 || inSegment > 0.8) continue;  // leave the joints alone
        const int index = static_cast<int>(std::floor(k)) + 1;
        if (index % 2 == 1) {
            EXPECT_EQ(h.pixel(x, y), 1) << x << "," << y << " segment " << index;
            ++drawn;
        } else {
            EXPECT_EQ(h.pixel(x, y), 0) << x << "," << y << " segment " << index;
            ++cleared;
        }
    }
    EXPECT_GT(drawn, 40);
    EXPECT_GT(cleared, 40);
    for (const auto& [x, y] : lower) EXPECT_EQ(h.pixel(x, y), 1) << x << "," << y;
    // Nothing outside the ellipse's band.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x)
            if (y < 68 - 11 || y > 68 + 11 || x < 120 - 100 || x > 120 + 100) {
                ASSERT_EQ(h.pixel(x, y), 0) << x << "," << y;
            }
}


bool anyLit(const Snapshot& s, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (s.pixel(x, y) != 0) return true;
    return false;
}

TEST(HelpTopicFive, WalksItsThreePagesOneKeyEach) {
    Harness h("WAIT 10 SNAP p1 SPACE WAIT 10 SNAP p2 SPACE WAIT 10 SNAP p3 SPACE");
    h.loadTables();
    h.io().setScreen(2);
    h.io().printText("ANTES");
    h.program().shared.helpTopic = 5;
    ASSERT_TRUE(h.run([](Program& p) { showHelpTopic(p); }));
    const Snapshot* p1 = h.backend().snapshot("p1");
    const Snapshot* p2 = h.backend().snapshot("p2");
    const Snapshot* p3 = h.backend().snapshot("p3");
    ASSERT_TRUE(p1 && p2 && p3);
    EXPECT_EQ(p1->rows[0], firstLine("T5"));
    EXPECT_EQ(p2->rows[0], firstLine("T6"));
    EXPECT_NE(p2->pixel(120, 132 - 40), 0u);  // the sphere around row 132
    EXPECT_NE(p2->pixel(120, 132 + 40), 0u);
    EXPECT_EQ(p3->rows[0], firstLine("T7"));
    EXPECT_TRUE(anyLit(*p3, 312, 25, 319, 32)) << "gamma beside the text";
    EXPECT_TRUE(anyLit(*p3, 150, 120, 157, 127)) << "gamma below the equator";
    EXPECT_NE(p3->pixel(85, 91), 0u);   // the line across the disc
    EXPECT_NE(p3->pixel(155, 91), 0u);
    EXPECT_EQ(h.count("open I T5") + h.count("open I T6") + h.count("open I T7"), 3);
    // It ends on a cleared screen, so the caller's restore is exact.
    EXPECT_EQ(h.row(1), "");
    EXPECT_FALSE(anyLit(takeSnapshot(h.screen()), 0, 0, 639, 199));
}

TEST(HelpTopicEight, ShowsTheConstellationDrawingBesideItsPage) {
    Harness h("WAIT 10 SNAP page SPACE");
    h.loadTables();
    h.io().setScreen(2);
    h.program().shared.helpTopic = 8;
    ASSERT_TRUE(h.run([](Program& p) { showHelpTopic(p); }));
    const Snapshot* page = h.backend().snapshot("page");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->rows[0], firstLine("T8"));
    EXPECT_NE(page->pixel(100, 136), 0u);  // the observer
    EXPECT_TRUE(anyLit(*page, 198, 65, 201, 67)) << "a star at the end of a line of sight";
    EXPECT_TRUE(anyLit(*page, 60, 108, 63, 110)) << "a star without a line";
    // The drawing ends before text column 29 (pixels 224..231): where that
    // column holds no text it is dark.
    for (int y = 40; y < 180; ++y) {
        const std::string& row = page->rows[static_cast<std::size_t>(y / 8)];
        if (row.size() > 28 && row[28] != ' ') continue;
        for (int x = 224; x < 232; ++x) EXPECT_EQ(page->pixel(x, y), 0u) << x << "," << y;
    }
}

TEST(HelpTopicUnlisted, OnlyClearsTheScreen) {
    for (int topic : {0, 7, 9, 10, 42}) {
        Harness h("");
        h.io().setScreen(2);
        h.io().printText("TEXTO");
        h.io().pset(5, 150);
        h.program().shared.helpTopic = topic;
        ASSERT_TRUE(h.run([](Program& p) { showHelpTopic(p); })) << topic;
        EXPECT_EQ(h.row(1), "") << topic;
        EXPECT_EQ(h.pixel(5, 150), 0) << topic;
        EXPECT_TRUE(h.backend().events().empty()) << topic;
    }
}

}  // namespace
}  // namespace nv::test
