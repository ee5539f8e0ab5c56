// The series' sine and cosine against the library's over the arguments the
// series meet (a few radians to a hundred thousand), the quadrant edges and
// beyond the quick routine's reach.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ephemeris/PreciseTrig.h"

namespace nv::test {
namespace {

using nv::precise::kQuickSineCosineLimit;
using nv::precise::SineCosine;
using nv::precise::sineCosine;

TEST(PreciseTrig, sineAndCosineAgreeWithTheLibraryOverTheSeriesArguments) {
    std::mt19937_64 random(47);
    double worst = 0;
    for (double reach : {1.0, 10.0, 1000.0, 200000.0, kQuickSineCosineLimit}) {
        std::uniform_real_distribution<double> argument(-reach, reach);
        for (int i = 0; i < 20000; ++i) {
            const double x = argument(random);
            const SineCosine sc = sineCosine(x);
            worst = std::fmax(worst, std::fabs(sc.sine - std::sin(x)));
            worst = std::fmax(worst, std::fabs(sc.cosine - std::cos(x)));
        }
    }
    EXPECT_LT(worst, 4e-16);
}

TEST(PreciseTrig, quadrantEdgesAndExactValues) {
    struct Case {
        double x, sine, cosine;
    };
    const double halfPi = 1.5707963267948966;
    const Case cases[] = {
        {0, 0, 1},           {halfPi, 1, 0},          {-halfPi, -1, 0},
        {2 * halfPi, 0, -1}, {3 * halfPi, -1, 0},     {4 * halfPi, 0, 1},
        {halfPi / 2, std::sqrt(0.5), std::sqrt(0.5)}, {-5 * halfPi / 2, std::sqrt(0.5), -std::sqrt(0.5)},
        {halfPi / 3, 0.5, std::sqrt(0.75)},
        // 1e5 times the double nearest pi/2 is not a whole number of right angles.
        {1e5 * halfPi, std::sin(1e5 * halfPi), std::cos(1e5 * halfPi)},
    };
    for (const Case& c : cases) {
        const SineCosine sc = sineCosine(c.x);
        // The doubles nearest the multiples of pi/2 are off by 1e-16 per right angle.
        EXPECT_NEAR(sc.sine, c.sine, 4e-16) << c.x;
        EXPECT_NEAR(sc.cosine, c.cosine, 4e-16) << c.x;
        // Either side of an edge the reduced argument changes quadrant.
        for (double d : {-1e-9, 1e-9}) {
            const SineCosine near = sineCosine(c.x + d);
            EXPECT_NEAR(near.sine, std::sin(c.x + d), 4e-16) << c.x << " " << d;
            EXPECT_NEAR(near.cosine, std::cos(c.x + d), 4e-16) << c.x << " " << d;
        }
    }
}

TEST(PreciseTrig, beyondTheQuickReachTheLibraryAnswers) {
    for (double x : {kQuickSineCosineLimit * 1.5, -3e7, 1e300}) {
        const SineCosine sc = sineCosine(x);
        EXPECT_EQ(sc.sine, std::sin(x)) << x;
        EXPECT_EQ(sc.cosine, std::cos(x)) << x;
    }
    const SineCosine nan = sineCosine(std::nan(""));
    EXPECT_TRUE(std::isnan(nan.sine) && std::isnan(nan.cosine));
}

}  // namespace
}  // namespace nv::test
