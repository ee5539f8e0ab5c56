// Option 0 end to end: the help on first use, the interval prompt and its
// refusals, the panel lines of each step with the date rolling over, the
// season taken before the roll-over, and F to stop.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/Numeric.h"
#include "options/Options.h"
#include "options/TimeLapse.h"
#include "support/Harness.h"
#include "support/TestNames.h"

namespace nv::test {
namespace {

const std::string kStopMessage =
    "PARA PARAR EL GIRO PULSA LA TECLA F Y ESPERA A QUE SE COMPLETE ESTE INTERVALO";

std::string at(int column, const std::string& text) {
    return std::string(column - 1, ' ') + text;
}

// Steps come 500 ms apart; the snapshots fall inside the pauses after the
// first and the second step.
constexpr const char* kStepSnaps = " SNAP start WAIT 250 SNAP step1 WAIT 500 SNAP step2 ";

struct PanelRows {
    const char* date;      // row 2 from column 63
    const char* solar;     // row 5 from column 63
    const char* season;    // row 8 from column 61
    const char* official;  // row 9 from column 63
};

struct LapseCase {
    const char* what;
    Observation start;
    const char* interval;
    PanelRows step1, step2, last;
    double lapseHours;
};

void PrintTo(const LapseCase& c, std::ostream* os) {
    *os << c.what;
}

class TimeLapseSteps : public ::testing::TestWithParam<LapseCase> {};

void expectPanel(const std::vector<std::string>& rows, const PanelRows& want, const char* when) {
    EXPECT_EQ(rows[1], at(63, want.date)) << when;
    EXPECT_EQ(rows[4], at(63, want.solar)) << when;
    EXPECT_EQ(rows[7], at(61, want.season)) << when;
    EXPECT_EQ(rows[8], at(63, want.official)) << when;
}

TEST_P(TimeLapseSteps, PanelFollowsEveryStepUntilADayHasPassed) {
    const LapseCase& c = GetParam();
    auto h = chartAndMenu(std::string("SNAP help SPACE \"") + c.interval + "\" ENTER" + kStepSnaps,
                          c.start);
    ASSERT_TRUE(h->run(runTimeLapse)) << c.what;
    EXPECT_EQ(snap(*h, "start").rows[24], kStopMessage);
    expectPanel(snap(*h, "step1").rows, c.step1, "step 1");
    expectPanel(snap(*h, "step2").rows, c.step2, "step 2");
    std::vector<std::string> last;
    for (int r = 1; r <= 25; ++r) last.push_back(h->row(r));
    expectPanel(last, c.last, "end");
    // A lapse that ends by itself leaves its message for the idle prompt.
    EXPECT_EQ(h->screen().textRow(25), kStopMessage + "   ");
    EXPECT_EQ(h->program().shared.lapseHours, c.lapseHours);
    EXPECT_EQ(h->count("beep"), 0);
}

// Madrid's longitude adds 1 h + 3.683 / 15 h = 1 h 14.7 m to the solar time,
// and one hour more in summer.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeLapseSteps,
    ::testing::Values(
        LapseCase{"22 h on 31 December, +3 h",
                  madridAt(31, 12, 1988, 22, 0),
                  "3",
                  {" 1 - 1 - 1989", " 1 h. , 0 m.", "HORARIO DE INVIERNO", " 2 h. , 15 m."},
                  {" 1 - 1 - 1989", " 4 h. , 0 m.", "HORARIO DE INVIERNO", " 5 h. , 15 m."},
                  {" 1 - 1 - 1989", " 22 h. , 0 m.", "HORARIO DE INVIERNO", " 23 h. , 15 m."},
                  24},
        LapseCase{"1 h on 1 March of a leap year, -2 h",
                  madridAt(1, 3, 1988, 1, 0),
                  "-2",
                  {" 29 - 2 - 1988", " 23 h. , 0 m.", "HORARIO DE INVIERNO", " 0 h. , 15 m."},
                  {" 29 - 2 - 1988", " 21 h. , 0 m.", "HORARIO DE INVIERNO", " 22 h. , 15 m."},
                  {" 29 - 2 - 1988", " 1 h. , 0 m.", "HORARIO DE INVIERNO", " 2 h. , 15 m."},
                  -24},
        LapseCase{"1 h on 1 January, -2 h",
                  madridAt(1, 1, 1989, 1, 0),
                  "-2",
                  {" 31 - 12 - 1988", " 23 h. , 0 m.", "HORARIO DE INVIERNO", " 0 h. , 15 m."},
                  {" 31 - 12 - 1988", " 21 h. , 0 m.", "HORARIO DE INVIERNO", " 22 h. , 15 m."},
                  {" 31 - 12 - 1988", " 1 h. , 0 m.", "HORARIO DE INVIERNO", " 2 h. , 15 m."},
                  -24},
        // The season follows the month before the roll-over: winter time for
        // the step into 1 April, summer time from the next one.
        LapseCase{"22 h on 31 March, +3 h",
                  madridAt(31, 3, 1988, 22, 0),
                  "3",
                  {" 1 - 4 - 1988", " 1 h. , 0 m.", "HORARIO DE INVIERNO", " 2 h. , 15 m."},
                  {" 1 - 4 - 1988", " 4 h. , 0 m.", "HORARIO DE VERANO", " 6 h. , 15 m."},
                  {" 1 - 4 - 1988", " 22 h. , 0 m.", "HORARIO DE VERANO", " 0 h. , 15 m."},
                  24},
        LapseCase{"22 h on 30 September, +3 h",
                  madridAt(30, 9, 1988, 22, 0),
                  "3",
                  {" 1 - 10 - 1988", " 1 h. , 0 m.", "HORARIO DE VERANO", " 3 h. , 15 m."},
                  {" 1 - 10 - 1988", " 4 h. , 0 m.", "HORARIO DE INVIERNO", " 5 h. , 15 m."},
                  {" 1 - 10 - 1988", " 22 h. , 0 m.", "HORARIO DE INVIERNO", " 23 h. , 15 m."},
                  24},
        // 21 h + 3 h ends at 0 h of the next day; 7 h steps make 28 h.
        LapseCase{"21 h, +7 h",
                  madridAt(5, 3, 1988, 21, 0),
                  "7",
                  {" 6 - 3 - 1988", " 4 h. , 0 m.", "HORARIO DE INVIERNO", " 5 h. , 15 m."},
                  {" 6 - 3 - 1988", " 11 h. , 0 m.", "HORARIO DE INVIERNO", " 12 h. , 15 m."},
                  {" 7 - 3 - 1988", " 1 h. , 0 m.", "HORARIO DE INVIERNO", " 2 h. , 15 m."},
                  28},
        LapseCase{"21 h 30 m, +3 h: midnight",
                  madridAt(5, 3, 1988, 21, 0),
                  "3",
                  {" 6 - 3 - 1988", " 0 h. , 0 m.", "HORARIO DE INVIERNO", " 1 h. , 15 m."},
                  {" 6 - 3 - 1988", " 3 h. , 0 m.", "HORARIO DE INVIERNO", " 4 h. , 15 m."},
                  {" 6 - 3 - 1988", " 21 h. , 0 m.", "HORARIO DE INVIERNO", " 22 h. , 15 m."},
                  24},
        LapseCase{"3 h, -3 h: midnight keeps the day",
                  madridAt(5, 3, 1988, 3, 0),
                  "-3",
                  {" 5 - 3 - 1988", " 0 h. , 0 m.", "HORARIO DE INVIERNO", " 1 h. , 15 m."},
                  {" 4 - 3 - 1988", " 21 h. , 0 m.", "HORARIO DE INVIERNO", " 22 h. , 15 m."},
                  {" 4 - 3 - 1988", " 3 h. , 0 m.", "HORARIO DE INVIERNO", " 4 h. , 15 m."},
                  -24}),
    [](const auto& testCase) { return caseName(testCase.param.what); });

TEST(TimeLapseFlow, FirstUseShowsTheHelpText) {
    auto h = chartAndMenu("SNAP help SPACE \"24\" ENTER", test::madrid1988());
    ASSERT_TRUE(h->run(runTimeLapse));
    std::ifstream in(std::string(NV_TEST_DATA_DIR) + "/TEXTO2", std::ios::binary);
    const Snapshot& help = snap(*h, "help");
    for (int i = 1; i <= 23; ++i) {
        std::string line;
        ASSERT_TRUE(std::getline(in, line)) << i;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        while (!line.empty() && line.back() == ' ') line.pop_back();
        EXPECT_EQ(help.rows[static_cast<std::size_t>(i - 1)], line) << "line " << i;
    }
}

TEST(TimeLapseFlow, IntervalOutsideTheLimitsIsRefusedWithABeep) {
    auto h =
        chartAndMenu("SPACE \"24.5\" ENTER SNAP refused \"-25\" ENTER SNAP refused2 \"-24\" ENTER",
                     test::madrid1988());
    ASSERT_TRUE(h->run(runTimeLapse));
    // The blanks take the answer away before the prompt is printed again.
    EXPECT_EQ(snap(*h, "refused").rows[24], "INTERVALO EN HORAS (DE -24 A 24): _");
    EXPECT_EQ(snap(*h, "refused2").rows[24], "INTERVALO EN HORAS (DE -24 A 24): _");
    EXPECT_EQ(h->count("beep"), 2);
    const Program& p = h->program();
    EXPECT_EQ(p.shared.lapseInterval, -24);
    EXPECT_EQ(p.shared.lapseHours, -24);
    EXPECT_EQ(p.shared.helpTopic, 0);
    // One step back past midnight: 21 h 30 m on the 4th.
    EXPECT_EQ(h->row(2), at(63, " 4 - 3 - 1988"));
    EXPECT_EQ(h->row(5), at(63, " 21 h. , 30 m."));
}

TEST(TimeLapseFlow, HelpOnlyUntilALapseHasLeftANonZeroTotal) {
    auto h = chartAndMenu("SPACE \"0\" ENTER SPACE ENTER SPACE \"24\" ENTER \"-24\" ENTER",
                          test::madrid1988());
    Program& p = h->program();
    // An interval of 0 makes one step with the same values and ends.
    ASSERT_TRUE(h->run(runTimeLapse));
    EXPECT_EQ(p.shared.lapseHours, 0);
    EXPECT_EQ(h->row(2), at(63, " 5 - 3 - 1988"));
    EXPECT_EQ(h->row(5), at(63, " 21 h. , 30 m."));
    EXPECT_EQ(h->row(9), at(63, " 22 h. , 45 m."));
    EXPECT_EQ(h->count("open I TEXTO2"), 1);
    // An empty answer is 0 as well: the help again.
    openMenu(*h);
    ASSERT_TRUE(h->run(runTimeLapse));
    EXPECT_EQ(h->count("open I TEXTO2"), 2);
    openMenu(*h);
    ASSERT_TRUE(h->run(runTimeLapse));
    EXPECT_EQ(h->count("open I TEXTO2"), 3);
    EXPECT_EQ(p.shared.lapseHours, 24);
    EXPECT_EQ(h->row(2), at(63, " 6 - 3 - 1988"));
    // After a whole day the next use goes straight to the prompt.
    openMenu(*h);
    ASSERT_TRUE(h->run(runTimeLapse));
    EXPECT_EQ(h->count("open I TEXTO2"), 3);
    EXPECT_EQ(p.shared.lapseHours, -24);
    EXPECT_EQ(h->row(2), at(63, " 5 - 3 - 1988"));
    EXPECT_EQ(p.time.solarHours, 21.5);
}

TEST(TimeLapseFlow, FStopsAfterTheCurrentStepAndBringsTheFaintObjectsBack) {
    // Steps of 1 h; "f" arrives during the pause after the third step.
    auto h =
        chartAndMenu("SPACE \"1\" ENTER WAIT 250 SNAP step1 WAIT 950 \"f\"", test::madrid1988());
    Program& p = h->program();
    const ChartObject& faint = p.chart.objects[46];
    ASSERT_NE(faint.chartX, kNotOnChart);
    const ScreenPoint before = toScreen(faint.chartX, faint.chartY, p.tables.scale.horizontalScale);
    ASSERT_EQ(savedPixel(p, cint(before.x), cint(before.y)), 1);

    ASSERT_TRUE(h->run(runTimeLapse));
    // Objects 46 and up are taken off at the first step.
    EXPECT_EQ(snap(*h, "step1").pixel(cint(before.x), cint(before.y)), 0u);
    EXPECT_EQ(p.shared.lapseHours, 25);
    EXPECT_EQ(p.shared.firstObject, 46);
    EXPECT_EQ(p.time.solarHours, 24.5);
    EXPECT_EQ(h->row(2), at(63, " 6 - 3 - 1988"));
    EXPECT_EQ(h->row(5), at(63, " 0 h. , 30 m."));
    EXPECT_EQ(h->screen().textRow(25), std::string(80, ' '));
    // ... and plotted again where they are at 0 h 30 m.
    ASSERT_NE(faint.chartX, kNotOnChart);
    const ScreenPoint after = toScreen(faint.chartX, faint.chartY, p.tables.scale.horizontalScale);
    EXPECT_NE(cint(after.x), cint(before.x));
    EXPECT_EQ(h->pixel(cint(after.x), cint(after.y)), 1);
}

TEST(TimeLapseMinutes, MinutesThatRoundToSixtyAreCarriedIntoTheHour) {
    // 21 h + 0.995 h = 21 h 59.7 m, shown as 22 h 0 m; the next step,
    // 22 h 59.4 m, as 22 h 59 m.
    auto h = test::chartAndMenu(std::string("SNAP help SPACE \"0.995\" ENTER") + kStepSnaps + "\"F\"",
                                madridAt(5, 3, 1988, 21, 0));
    ASSERT_TRUE(h->run(runTimeLapse));
    EXPECT_EQ(test::snap(*h, "step1").rows[4], at(63, " 22 h. , 0 m."));
    EXPECT_EQ(test::snap(*h, "step2").rows[4], at(63, " 22 h. , 59 m."));
}

}  // namespace
}  // namespace nv::test
