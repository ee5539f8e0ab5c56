// The screen-aspect calibration from the first-use prompt: the choice sets
// the screen scale of this run and is kept in "ESCL" for the next.
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace nv::test {
namespace {

struct Choice {
    const char* name;
    const char* typedKeys;
    const char* file;     // "ESCL" afterwards
    int horizonRight;     // the rightmost pixel of the horizon on row 95
};

class Calibration : public ::testing::TestWithParam<Choice> {};

TEST_P(Calibration, StoresTheChoiceAndTheChartUsesIt) {
    const Choice& c = GetParam();
    TemporaryFolder folder;
    folder.write("ESCL", ".047,.403\r\n");
    Harness h(std::string("WAIT 2500 ESC WAIT 50 SNAP calibration ") + c.typedKeys + " ENTER " +
                  observationKeys(5, 3, 1988, 21, 30, 40, 25, 3, 41) + "SNAP chart",
              {folder.path()});
    EXPECT_EQ(h.runWholeProgram(), 0);
    EXPECT_EQ(folder.read("ESCL"), c.file);
    const Snapshot* chart = h.backend().snapshot("chart");
    ASSERT_NE(chart, nullptr);
    EXPECT_NE(chart->pixel(c.horizonRight, 95), 0u);
    for (int x = c.horizonRight + 1; x < 480; ++x) EXPECT_EQ(chart->pixel(x, 95), 0u) << x;
    EXPECT_EQ(h.count("write ESCL"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, Calibration,
    ::testing::Values(Choice{"One", "\"1\"", ".047,.403\r\n", 470},
                      Choice{"Two", "\"2\"", ".043,.44\r\n", 430},
                      Choice{"TwoPointZero", "\"2.0\"", ".043,.44\r\n", 430},
                      Choice{"Three", "\"3\"", ".0384,.495\r\n", 384},
                      Choice{"TwoAndAHalf", "\"2.5\"", ".047,.403\r\n", 470},
                      Choice{"Seven", "\"7\"", ".047,.403\r\n", 470},
                      Choice{"Letter", "\"A\"", ".047,.403\r\n", 470},
                      Choice{"Empty", "", ".047,.403\r\n", 470}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CalibrationScreen, ShowsTheMarksTheEllipsesAndTheirNumbers) {
    TemporaryFolder folder;
    folder.write("ESCL", ".043,.44\r\n");
    Harness h("WAIT 2500 ESC WAIT 50 SNAP calibration", {folder.path()});
    h.runWholeProgram();
    const Snapshot* s = h.backend().snapshot("calibration");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rows[20], std::string(16, ' ') + "1                     2                     3");
    EXPECT_EQ(s->rows[24], "ESCRIBE EL NUMERO DEL CIRCULO MAS PERFECTO: _");
    // The marks of one, two and three pixels on row 69, alone on their row.
    for (int x = 545; x <= 580; ++x) {
        const bool mark = x == 550 || x == 560 || x == 561 || (x >= 570 && x <= 572);
        EXPECT_EQ(s->pixel(x, 69) != 0, mark) << x;
    }
    // Each ellipse's left and right ends on row 130, and its top.
    EXPECT_NE(s->pixel(135 - 65, 130), 0u);
    EXPECT_NE(s->pixel(135 + 65, 130), 0u);
    EXPECT_NE(s->pixel(308 - 59, 130), 0u);
    EXPECT_NE(s->pixel(485 + 53, 130), 0u);
    EXPECT_NE(s->pixel(308, 130 - 26), 0u);
    // Without a key the file is left as it was.
    EXPECT_EQ(folder.read("ESCL"), ".043,.44\r\n");
}

}  // namespace
}  // namespace nv::test
