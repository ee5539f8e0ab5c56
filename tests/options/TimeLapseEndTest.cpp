// How a time-lapse ends: the smallest number of steps that covers a whole day
// (an exact divisor of 24 ends at 24 h, not one step later), and the panel's
// solar time in the last minute of a day.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "options/Options.h"
#include "options/TimeLapse.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

struct Interval {
    const char* name;
    const char* typed;
    double wantHours;  // lapseHours at the end, and the hours the clock moved
};

class TimeLapseEnd : public ::testing::TestWithParam<Interval> {};

TEST_P(TimeLapseEnd, TakesTheSmallestNumberOfStepsThatCoversADay) {
    const Interval& c = GetParam();
    // 120 steps 500 ms apart: the script waits long enough for them all.
    auto h = chartAndMenu(std::string("SPACE \"") + c.typed + "\" ENTER WAIT 70000");
    const double startHours = h->program().time.solarHours;
    ASSERT_TRUE(h->run(runTimeLapse));
    EXPECT_NEAR(h->program().shared.lapseHours, c.wantHours, 1e-9);
    EXPECT_NEAR(h->program().time.solarHours - startHours, c.wantHours, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, TimeLapseEnd,
    ::testing::Values(Interval{"TwoPointFour", "2.4", 24}, Interval{"PointTwo", ".2", 24},
                      Interval{"PointFour", "0.4", 24}, Interval{"OnePointTwo", "1.2", 24},
                      Interval{"BackTwoPointFour", "-2.4", -24}, Interval{"Three", "3", 24},
                      Interval{"Five", "5", 25}, Interval{"Seven", "7", 28},
                      Interval{"WholeDay", "24", 24}, Interval{"JustOverADivisor", "2.41", 24.1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(TimeLapsePanel, TheLastMinuteOfTheDayStaysOnItsDate) {
    // 23 h 59.99 m solar time on 5 March; one step of 24 h ends at the same
    // time on 6 March, whose minutes round to 60.
    Observation obs = madrid1988();
    obs.hour = 23;
    obs.minute = 59.99;
    auto h = chartAndMenu("SPACE \"24\" ENTER", obs);
    ASSERT_TRUE(h->run(runTimeLapse));
    EXPECT_EQ(h->row(2), std::string(62, ' ') + " 6 - 3 - 1988");
    EXPECT_EQ(h->row(5), std::string(62, ' ') + " 23 h. , 59 m.");
}

}  // namespace
}  // namespace nv::test
