// The date roll-over of a time-lapse step: forwards past midnight, backwards
// past midnight, month and year changes, February as set for the year.
#include <gtest/gtest.h>

#include <ostream>
#include "catalogue/Catalogue.h"
#include "options/TimeLapse.h"
#include "support/TestNames.h"

namespace nv {
namespace {

struct RollCase {
    const char* what;
    double day, month, year;
    double februaryLength;
    double interval;
    double timeOfDay;  // the solar time of day at the end of the step
    double wantDay, wantMonth, wantYear;
};

void PrintTo(const RollCase& c, std::ostream* os) {
    *os << c.what;
}

class TimeLapseRollDate : public ::testing::TestWithParam<RollCase> {};

TEST_P(TimeLapseRollDate, MovesTheDateAsTheStepCrossesMidnight) {
    const RollCase& c = GetParam();
    Tables tables;
    loadBuiltInTables(tables);
    tables.monthTable[14] = c.februaryLength;
    Observation obs;
    obs.day = c.day;
    obs.month = c.month;
    obs.year = c.year;
    obs.hour = 7;  // untouched by the roll-over
    rollDate(obs, c.interval, c.timeOfDay, tables.monthTable);
    EXPECT_EQ(obs.day, c.wantDay) << c.what;
    EXPECT_EQ(obs.month, c.wantMonth) << c.what;
    EXPECT_EQ(obs.year, c.wantYear) << c.what;
    EXPECT_EQ(obs.hour, 7) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeLapseRollDate,
    ::testing::Values(
        // 22 h + 3 h on 31 December: 1 h on 1 January of the next year.
        RollCase{"new year", 31, 12, 1988, 29, 3, 1, 1, 1, 1989},
        // 1 h - 2 h on 1 March of a leap year: 23 h on 29 February.
        RollCase{"leap February", 1, 3, 1988, 29, -2, 23, 29, 2, 1988},
        RollCase{"common February", 1, 3, 1989, 28, -2, 23, 28, 2, 1989},
        // Back from 1 January: 31 December of the year before.
        RollCase{"old year", 1, 1, 1989, 28, -2, 23, 31, 12, 1988},
        // 21 h + 3 h ends exactly at 0 h: the next day.
        RollCase{"forward onto midnight", 5, 3, 1988, 29, 3, 0, 6, 3, 1988},
        // 3 h - 3 h ends exactly at 0 h: the same day.
        RollCase{"backward onto midnight", 5, 3, 1988, 29, -3, 0, 5, 3, 1988},
        // 0 h - 3 h ends at 21 h, having gone back past midnight.
        RollCase{"backward from midnight", 5, 3, 1988, 29, -3, 21, 4, 3, 1988},
        RollCase{"backward within the day", 5, 3, 1988, 29, -3, 20.5, 5, 3, 1988},
        RollCase{"forward within the day", 5, 3, 1988, 29, 3, 3.5, 5, 3, 1988},
        RollCase{"end of September", 30, 9, 1988, 29, 3, 1, 1, 10, 1988},
        RollCase{"30 April is the last", 30, 4, 1988, 29, 3, 1, 1, 5, 1988},
        RollCase{"30 March is not", 30, 3, 1988, 29, 3, 1, 31, 3, 1988},
        RollCase{"29 February of a leap year", 28, 2, 1988, 29, 3, 1, 29, 2, 1988},
        RollCase{"into March", 29, 2, 1988, 29, 3, 1, 1, 3, 1988},
        RollCase{"back into April", 1, 5, 1988, 29, -5, 22, 30, 4, 1988},
        RollCase{"a whole day forwards", 15, 6, 1988, 29, 24, 5, 16, 6, 1988},
        RollCase{"a whole day backwards", 15, 6, 1988, 29, -24, 5, 14, 6, 1988},
        RollCase{"no step", 15, 6, 1988, 29, 0, 0, 15, 6, 1988},
        // A month typed with a fraction stays within the twelve lengths.
        RollCase{"a fractional December forwards", 31, 11.75, 1988, 29, 3, 1, 1, 0.75, 1989},
        RollCase{"a fractional January backwards", 1, 1.25, 1989, 28, -2, 23, 31, 12.25, 1988}),
    [](const auto& testCase) { return test::caseName(testCase.param.what); });

}  // namespace
}  // namespace nv
