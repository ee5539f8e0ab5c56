// The batch projection's fast path against the exact one-object routine, and
// the polynomial cosine and zenith angle against long double references.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "base/Numeric.h"
#include "ephemeris/Ephemeris.h"
#include "ephemeris/FastTrig.h"
#include "ephemeris/Projection.h"

namespace nv {
namespace {

using fasttrig::Pair;

constexpr double kHalfPi = 1.5707963267948966;

TEST(FastTrig, CosineStaysWellWithinItsBound) {
    long double worst = 0;
    const auto check = [&](double h) {
        const long double e = std::fabs(static_cast<long double>(fasttrig::cosine(h)) -
                                        std::cos(static_cast<long double>(h)));
        if (e > worst) worst = e;
    };
    constexpr int kGrid = 1 << 20;
    for (int i = 0; i <= kGrid; ++i) {
        check(fasttrig::kCosineLow + (fasttrig::kCosineHigh - fasttrig::kCosineLow) * i / kGrid);
    }
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> domain(fasttrig::kCosineLow, fasttrig::kCosineHigh);
    for (int i = 0; i < kGrid; ++i) check(domain(random));
    // Where w is small and where the halves meet.
    for (const double h : {1.5707963267948966, 4.71238898038469, 3.141592653589793, 0.0, -0.01,
                           6.2932, 3.141592, 6.283184}) {
        double a = h;
        for (int i = 0; i < 64; ++i, a = std::nextafter(a, 10.0)) check(a);
    }
    EXPECT_LT(worst, fasttrig::kCosineError / 2);
}

TEST(FastTrig, ZenithAngleStaysWellWithinItsBound) {
    // The inputs as the projection forms them: c = sqrt(|1 - s^2|).
    long double worst = 0;
    const auto check = [&](double s) {
        const double c = std::sqrt(std::fabs(1 - s * s));
        const long double e = std::fabs(static_cast<long double>(fasttrig::zenithAngle(s, c)) -
                                        std::atan2(static_cast<long double>(c),
                                                   static_cast<long double>(s)));
        if (e > worst) worst = e;
    };
    constexpr int kGrid = 1 << 20;
    for (int i = 1; i <= kGrid; ++i) check(static_cast<double>(i) / kGrid);
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < kGrid; ++i) {
        const double s = i % 2 == 0 ? unit(random) : std::pow(unit(random), 12);
        if (s > 0) check(s);
    }
    for (const double s : {1e-300, 1e-15, 0.7071067811865476, 0.7071067811865475, 1.0}) check(s);
    EXPECT_LT(worst, fasttrig::kZenithError / 2);
}

TEST(FastTrig, PairsGiveTheScalarResultInEachLane) {
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> domain(fasttrig::kCosineLow, fasttrig::kCosineHigh);
    std::uniform_real_distribution<double> unit(1e-9, 1.0);
    for (int i = 0; i < 10000; ++i) {
        const Pair h{domain(random), domain(random)};
        const Pair s{unit(random), unit(random)};
        const Pair c{std::sqrt(1 - s[0] * s[0]), std::sqrt(1 - s[1] * s[1])};
        const Pair cosH = fasttrig::cosine(h);
        const Pair z = fasttrig::zenithAngle(s, c);
        for (int lane = 0; lane < 2; ++lane) {
            ASSERT_EQ(cosH[lane], fasttrig::cosine(h[lane])) << h[lane];
            ASSERT_EQ(z[lane], fasttrig::zenithAngle(s[lane], c[lane])) << s[lane];
        }
    }
}

// Objects given by their right ascension and declination, projected by the
// batch for one site and compared one by one with projectObjectExactly.
struct Sky {
    std::vector<DeclinationTrig> trig;
    std::vector<double> rightAscension;

    void add(double ra, double dec) {
        DeclinationTrig t;
        refresh(t, dec);
        trig.push_back(t);
        rightAscension.push_back(ra);
    }
};

struct Outcome {
    std::size_t differences = 0;
    std::size_t exactly = 0;
};

// Both widths of the batch where the processor has the wider one: each
// must match the exact path, and the two send the same objects to it.
Outcome compare(const ProjectionSite& site, const Sky& sky) {
    Outcome out;
    std::vector<BatchWidth> widths{BatchWidth::pairs};
    if (quadBatchAvailable()) widths.push_back(BatchWidth::widest);
    for (std::size_t w = 0; w < widths.size(); ++w) {
        std::vector<ProjectionJob> jobs;
        for (std::size_t i = 0; i < sky.trig.size(); ++i) {
            // A chartY to keep for objects below the horizon.
            jobs.push_back(ProjectionJob{sky.rightAscension[i], &sky.trig[i], -77,
                                         static_cast<int>(i % 9000)});
        }
        const std::size_t exactly = projectObjects(site, jobs.data(), jobs.size(), widths[w]);
        if (w == 0) {
            out.exactly = exactly;
        } else {
            EXPECT_EQ(exactly, out.exactly) << "the widths disagree on the exact path";
        }
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            int x = -77, y = static_cast<int>(i % 9000);
            projectObjectExactly(site, sky.rightAscension[i], sky.trig[i], x, y);
            if (x != jobs[i].chartX || y != jobs[i].chartY) {
                if (out.differences++ < 5) {
                    ADD_FAILURE() << (w == 0 ? "pairs" : "quads") << ": ra "
                                  << sky.rightAscension[i] << " dec " << sky.trig[i].declination
                                  << " sidereal " << site.siderealAngle << " latitude "
                                  << site.latitude << ": batch " << jobs[i].chartX << ","
                                  << jobs[i].chartY << " exact " << x << "," << y;
                }
            }
        }
    }
    return out;
}

#ifdef NDEBUG
constexpr int kRandomSites = 4000;  // 4 million objects
#else
constexpr int kRandomSites = 400;  // unoptimised builds: 400 000
#endif

TEST(FastProjection, RandomSkiesMatchTheExactPathAndRarelyNeedIt) {
    std::mt19937_64 random(14);
    std::uniform_real_distribution<double> turn(0, 2 * PI), lat(-kHalfPi, kHalfPi);
    std::size_t objects = 0, differences = 0, exactly = 0;
    for (int s = 0; s < kRandomSites; ++s) {
        // Odd counts and counts across blocks, sidereal angles past a turn.
        const ProjectionSite site = projectionSite(turn(random) * (s % 3 == 0 ? 7 : 1) - PI,
                                                   lat(random));
        Sky sky;
        const int count = 1000 + s % 7;
        for (int i = 0; i < count; ++i) sky.add(turn(random), lat(random));
        const Outcome o = compare(site, sky);
        objects += sky.trig.size();
        differences += o.differences;
        exactly += o.exactly;
    }
    EXPECT_EQ(differences, 0u);
    RecordProperty("objects", std::to_string(objects));
    RecordProperty("exact path", std::to_string(exactly));
    // The fast path does the work: random objects fall back about once in a
    // hundred thousand (near the zenith, the pole, the meridian or a half).
    EXPECT_LT(exactly * 10000, objects) << exactly << " of " << objects;
}

// The altitude sine exactly as the exact path forms it.
double altitudeSine(const ProjectionSite& site, double ra, const DeclinationTrig& t) {
    double h = site.siderealAngle - ra;
    h = h - 2 * basicInt(h / (2 * PI)) * PI;
    return site.cosLatitude * t.cosDeclination * std::cos(h) + site.sinLatitude * t.sinDeclination;
}

TEST(FastProjection, ObjectsOnTheHorizonGoTheExactWay) {
    // For many declinations at several latitudes, the right ascension where
    // the object sets, walked double by double to the last with sinAlt >= 0
    // (often exactly 0), with its neighbours on both sides.
    std::size_t zeros = 0;
    for (const double phi : {0.7, -0.6, 0.1, 1.2}) {
        const ProjectionSite site = projectionSite(3.0, phi);
        Sky sky;
        std::size_t onTheHorizon = 0;
        for (double d = -1.2; d < 1.2; d += 0.013) {
            const double c = -std::tan(phi) * std::tan(d);
            if (std::fabs(c) >= 1) continue;
            DeclinationTrig t;
            refresh(t, d);
            double ra = site.siderealAngle - std::acos(c);  // setting: hour angle below PI
            while (altitudeSine(site, ra, t) < 0) ra = std::nextafter(ra, 10.0);
            while (altitudeSine(site, std::nextafter(ra, -10.0), t) >= 0) {
                ra = std::nextafter(ra, -10.0);
            }
            if (altitudeSine(site, ra, t) == 0) ++zeros;
            ++onTheHorizon;
            double r = ra;
            for (int i = 0; i < 4; ++i) r = std::nextafter(r, 10.0);
            for (int i = 0; i < 8; ++i, r = std::nextafter(r, -10.0)) sky.add(r, d);
        }
        const Outcome o = compare(site, sky);
        EXPECT_EQ(o.differences, 0u) << phi;
        EXPECT_GE(o.exactly, onTheHorizon) << phi;  // at least the last visible one each
    }
    EXPECT_GT(zeros, 10u);  // exactly 0, visible, is among the cases
}

TEST(FastProjection, ZenithMeridianAndPoleGoTheExactWay) {
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> tiny(-1e-7, 1e-7);
    for (const double phi : {0.7, -0.3, 0.0, 1.57, -1.57, 1.5707963267948966,
                             -1.5707963267948966, 1.5707963, PI / 2}) {
        const ProjectionSite site = projectionSite(2.0, phi);
        Sky sky;
        for (int i = 0; i < 2000; ++i) {
            sky.add(2.0 + tiny(random), phi + tiny(random));        // at the zenith
            sky.add(2.0 + tiny(random) * 1e-8, phi + (i - 1000) * 1e-3);  // upper meridian
            sky.add(2.0 - PI + tiny(random) * 1e-8, (i - 1000) * 1.5e-3);  // lower meridian
        }
        sky.add(2.0, phi);
        sky.add(2.0 - PI, phi);
        sky.add(2.0 - 2 * PI, 0.5);
        const Outcome o = compare(site, sky);
        EXPECT_EQ(o.differences, 0u) << phi;
        EXPECT_GT(o.exactly, 0u) << phi;
    }
}

// A right ascension between lo and hi where the exact chartX (or chartY)
// changes, to one double: an object whose coordinate rounds from a half.
double roundingEdge(const ProjectionSite& site, const DeclinationTrig& t, double lo, double hi,
                    bool across) {
    const auto coordinate = [&](double ra) {
        int x = -77, y = -77;
        projectObjectExactly(site, ra, t, x, y);
        return across ? x : y;
    };
    const int atLo = coordinate(lo);
    while (true) {
        const double mid = lo + (hi - lo) / 2;
        if (mid == lo || mid == hi) return lo;
        (coordinate(mid) == atLo ? lo : hi) = mid;
    }
}

TEST(FastProjection, CoordinatesAtAHalfGoTheExactWay) {
    std::mt19937_64 random(16);
    std::uniform_real_distribution<double> dec(-0.5, 1.2), ra(0, 2 * PI);
    const ProjectionSite site = projectionSite(1.0, 0.7);
    Sky sky;
    std::size_t edges = 0;
    while (edges < 4000) {
        DeclinationTrig t;
        refresh(t, dec(random));
        const double lo = ra(random);
        const double hi = lo + 1e-4;  // about a chart unit
        int x0 = -77, y0 = -77, x1 = -77, y1 = -77;
        projectObjectExactly(site, lo, t, x0, y0);
        projectObjectExactly(site, hi, t, x1, y1);
        if (x0 == -5 || x1 == -5) continue;
        for (const bool across : {true, false}) {
            if ((across ? x0 == x1 : y0 == y1)) continue;
            double r = roundingEdge(site, t, lo, hi, across);
            for (int i = 0; i < 3; ++i) r = std::nextafter(r, -10.0);
            for (int i = 0; i < 7; ++i, r = std::nextafter(r, 10.0)) sky.add(r, t.declination);
            ++edges;
        }
    }
    const Outcome o = compare(site, sky);
    EXPECT_EQ(o.differences, 0u);
    EXPECT_GE(o.exactly, edges);  // both sides of each edge are too near to decide
}

TEST(FastProjection, NeverRisingEdgesLargeAnglesAndBadNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double sidereal : {0.5, 1e6, 1e13, 0x1p50 * 2 * PI, 1e300, -7.0, inf, nan}) {
        const ProjectionSite site = projectionSite(sidereal, 0.7);
        Sky sky;
        for (int i = -20; i <= 20; ++i) {
            // Declinations a right angle from the latitude, give or take.
            sky.add(0.3 * i, 0.7 - kHalfPi + i * 1e-10);
            sky.add(0.3 * i, 0.7 + kHalfPi + i * 1e-10);
            sky.add(0.3 * i, -1.2 + i * 0.1);
        }
        sky.add(nan, 0.2);
        sky.add(0.2, nan);
        sky.add(inf, 0.2);
        sky.add(-inf, 0.2);
        sky.add(1e300, 0.2);
        EXPECT_EQ(compare(site, sky).differences, 0u) << sidereal;
    }
}

TEST(FastProjection, EveryCountAndPadding) {
    // Counts 0 to 130: odd ones pad their last pair, past 64 a second block.
    const ProjectionSite site = projectionSite(4.0, -0.4);
    Sky all;
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> turn(0, 2 * PI), lat(-kHalfPi, kHalfPi);
    for (int i = 0; i < 130; ++i) all.add(turn(random), lat(random));
    for (std::size_t n = 0; n <= 130; ++n) {
        Sky sky;
        for (std::size_t i = 0; i < n; ++i) sky.add(all.rightAscension[i], all.trig[i].declination);
        EXPECT_EQ(compare(site, sky).differences, 0u) << n;
    }
}

}  // namespace
}  // namespace nv
