// The stars placed on the chart straight from their catalogue unit vectors,
// against their apparent places of date put through the chart's projection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "base/Numeric.h"
#include "ephemeris/Ephemeris.h"
#include "ephemeris/PreciseStars.h"
#include "ephemeris/Projection.h"

namespace nv::test {
namespace {

using namespace nv::precise;

// The chart position by the other path: the apparent place of date, then the
// projection's exact spherical triangle at the local apparent sidereal time.
void byApparentPlace(const Site& site, const Vector3& u, int& x, int& y) {
    double ra = 0;
    double dec = 0;
    starApparent(site, u, ra, dec);
    DeclinationTrig trig;
    projectObjectExactly(projectionSite(site.localSidereal, site.geodeticLatitude), ra,
                         refresh(trig, dec), x, y);
}

TEST(PreciseStars, theHorizonPathMatchesTheApparentPlaceOnManyRandomStarsAndSites) {
    std::mt19937_64 random(20261225);
    std::uniform_real_distribution<double> unit(0, 1);
    int compared = 0;
    int offByOne = 0;
    for (int s = 0; s < 40; ++s) {
        const double jd = 2378496.5 + unit(random) * 146100;  // 1800..2200
        const double latitude = (unit(random) * 180 - 90) * kDegree;
        const Site site = makeSite(jd, latitude, unit(random) * 360 - 180);
        std::vector<Vector3> stars;
        // An odd count, so the last star takes the single lane.
        for (int i = 0; i < 301; ++i) {
            stars.push_back(unitVector(unit(random) * kTwoPi, std::asin(unit(random) * 2 - 1)));
        }
        std::vector<ProjectionJob> jobs(stars.size(), ProjectionJob{0, nullptr, 0, -7});
        projectStars(site, stars.data(), jobs.data(), stars.size());
        for (std::size_t i = 0; i < stars.size(); ++i) {
            const Vector3& u = stars[i];
            const Vector3 h = multiply(site.icrsToHorizon, u);
            const double up = h[2] + site.aberrationHorizon[2];
            int x = 0;
            int y = -7;
            byApparentPlace(site, u, x, y);
            // Within a billionth of the horizon the two paths may round to
            // either side; elsewhere they agree on visibility.
            if (std::fabs(up) < 1e-9) continue;
            ASSERT_EQ(jobs[i].chartX == kNotOnChart, x == kNotOnChart) << s << " " << i;
            if (x == kNotOnChart) {
                EXPECT_EQ(jobs[i].chartY, -7) << "below the horizon chartY is left as it was";
                continue;
            }
            ++compared;
            const int dx = std::abs(jobs[i].chartX - x);
            const int dy = std::abs(jobs[i].chartY - y);
            EXPECT_LE(dx, 1) << s << " " << i;
            EXPECT_LE(dy, 1) << s << " " << i;
            if (dx + dy > 0) ++offByOne;
        }
    }
    EXPECT_GT(compared, 5000);
    // A chart unit apart only where a coordinate falls within rounding of a half.
    EXPECT_LT(offByOne, compared / 200);
}

TEST(PreciseStars, theZenithTheHorizonAndTheCardinalPoints) {
    // A site's own turn applied backwards gives stars at chosen altitudes and
    // azimuths (the aberration taken out first, so they land exactly there).
    const Site site = makeSite(2451545.0, 0.7, 3.7);
    struct Case {
        double altitudeDegrees, azimuthDegrees;
        int x, y;
    };
    const Case cases[] = {
        {90, 0, 5000, 5000},                           // the zenith
        // Just above the horizon: north, south, east on the left, west on the right.
        {0.001, 0, 5000, 10000}, {0.001, 180, 5000, 0},
        {0.001, 90, 0, 5000},    {0.001, 270, 10000, 5000},
        {45, 90, 2500, 5000}, {30, 180, 5000, 1667},   // z = 45 and 60 degrees
        {-1, 0, kNotOnChart, 0},
    };
    for (const Case& c : cases) {
        const double alt = c.altitudeDegrees * kDegree;
        const double az = c.azimuthDegrees * kDegree;
        const Vector3 h = {std::cos(alt) * std::cos(az) - site.aberrationHorizon[0],
                           std::cos(alt) * std::sin(az) - site.aberrationHorizon[1],
                           std::sin(alt) - site.aberrationHorizon[2]};
        const Matrix3& m = site.icrsToHorizon;
        const Vector3 u = {m[0][0] * h[0] + m[1][0] * h[1] + m[2][0] * h[2],
                           m[0][1] * h[0] + m[1][1] * h[1] + m[2][1] * h[2],
                           m[0][2] * h[0] + m[1][2] * h[1] + m[2][2] * h[2]};
        ProjectionJob job{0, nullptr, 0, 0};
        projectStars(site, &u, &job, 1);
        EXPECT_EQ(job.chartX, c.x) << c.altitudeDegrees << " " << c.azimuthDegrees;
        if (c.x != kNotOnChart) {
            EXPECT_EQ(job.chartY, c.y) << c.altitudeDegrees << " " << c.azimuthDegrees;
        }
    }
}

}  // namespace
}  // namespace nv::test
