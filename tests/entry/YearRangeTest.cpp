// The years the data entry accepts: inside them every body stays finite, every
// chart position is a number of the chart and the panel prints the year;
// outside them the date is refused with the entry's beep.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "entry/ObservationEntry.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

struct Year {
    const char* name;
    const char* typedYear;
    bool accepted;
    const char* panelYear = "";
};

class YearEntry : public ::testing::TestWithParam<Year> {};

TEST_P(YearEntry, AcceptsTheRangeAndRefusesTheRestWithABeep) {
    const Year& c = GetParam();
    // A refused date is typed again as 1988.
    const std::string date = typed("5") + typed("3");
    Harness h(std::string(kPastFirstPage) + date + typed(c.typedYear) + "SNAP after " +
              (c.accepted ? "" : date + typed("1988")) + typed("21") + typed("30") +
              typed("40") + typed("25") + typed("3") + typed("41") + "SNAP chart");
    EXPECT_EQ(h.runWholeProgram(), 0);
    EXPECT_EQ(h.count("beep"), c.accepted ? 0 : 1);
    const Snapshot& after = snap(h, "after");
    if (c.accepted) {
        EXPECT_EQ(after.rows[7], "         HORA: _");
    } else {
        EXPECT_EQ(after.rows[4], "         DIA: _");
    }
    const std::string& panel = snap(h, "chart").rows[1];
    EXPECT_EQ(panel.substr(62), std::string(" 5 - 3 -") + (c.accepted ? c.panelYear : " 1988"));
}

INSTANTIATE_TEST_SUITE_P(
    Years, YearEntry,
    ::testing::Values(Year{"First", "-99999", true, "-99999"},
                      Year{"Last", "99999", true, " 99999"}, Year{"Zero", "0", true, " 0"}, Year{"BeforeTheFirst", "-100000", false},
                      Year{"AfterTheLast", "100000", false},
                      Year{"WhereEccentricitiesLeaveTheirRange", "300000", false},
                      Year{"PastTheIntegers", "3000000000", false},
                      Year{"Huge", "1E30", false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(YearRange, EveryBodyStaysOnTheChartAndThePanelPrintsTheYear) {
    Harness h("");
    h.loadTables();
    const double step = (kLastYear - kFirstYear) / 64;
    for (double year = kFirstYear; year <= kLastYear + 0.5; year += step) {
        for (double month : {1.0, 7.0}) {
            SCOPED_TRACE(std::to_string(year) + "/" + std::to_string(month));
            Observation obs = madrid1988();
            obs.year = std::round(year);
            obs.month = month;
            h.chart(obs);
            for (int i = 1; i <= 7; ++i) {
                const ChartObject& o = h.program().chart.objects[static_cast<std::size_t>(i)];
                ASSERT_TRUE(std::isfinite(o.rightAscension) && std::isfinite(o.declination)) << i;
                ASSERT_TRUE(o.chartX == kNotOnChart || (o.chartX >= 0 && o.chartX <= 10000)) << i;
                if (o.chartX != kNotOnChart) {
                    ASSERT_TRUE(o.chartY >= 0 && o.chartY <= 10000) << i;
                }
            }
            const std::string row = h.row(2);
            const std::string year5 = std::to_string(static_cast<long>(obs.year));
            EXPECT_EQ(row.substr(row.size() - year5.size()), year5) << row;
        }
    }
}

}  // namespace
}  // namespace nv::test
