// Altitude and azimuth beside the chart position: the chart's worked places
// (the zenith, the horizon at the four points, the meridian) and agreement
// with the projection for every object of a real sky.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/Numeric.h"
#include "ephemeris/Ephemeris.h"
#include "ephemeris/Horizontal.h"
#include "ephemeris/Projection.h"

namespace nv {
namespace {

// Altitude and azimuth are true angles; PI is only the chart's scale.
double deg(double radians) { return radians * 180 / std::numbers::pi; }

TEST(HorizontalPlace, WorkedPlacesOfTheChart) {
    struct Case {
        const char* what;
        double latitude, declination, hourAngle;
        double altitude, azimuth;  // degrees; azimuth from north through east
        int chartX, chartY;
    };
    const double phi = 0.7;
    const Case cases[] = {
        {"zenith", phi, phi, 0, 90, -1, 5000, 5000},
        {"horizon west", 0, 0, PI / 2, 0, 270, 10000, 5000},
        // (the program's PI puts 3 PI / 2 a hair below the horizon)
        {"horizon east", 0, 0, 3 * PI / 2 + 2e-6, 0, 90, 0, 5000},
        {"horizon south", phi, phi - PI / 2, 0, 0, 180, 5000, 0},
        {"horizon north", phi, PI / 2 - phi + 1e-6, PI, 0, 0, 5000, 10000},
        {"meridian south", phi, 0.2, 0, 90 - deg(phi - 0.2), 180, 5000, -1},
        {"meridian north, lower culmination", phi, 1.3, PI, deg(phi + 1.3 - PI / 2), 0, 5000,
         -1},
    };
    const double sidereal = 2.0;
    for (const Case& c : cases) {
        const double ra = sidereal - c.hourAngle;
        const HorizontalPlace p = horizontalPlace(ra, c.declination, sidereal, c.latitude);
        int x = 0;
        int y = 0;
        projectObject(ra, c.declination, sidereal, c.latitude, x, y);
        ASSERT_TRUE(p.visible) << c.what;
        EXPECT_NEAR(deg(p.altitude), c.altitude, 1e-3) << c.what;
        if (c.azimuth >= 0) {
            // 0 and 360 are the same direction.
            const double d = std::remainder(deg(p.azimuth) - c.azimuth, 360.0);
            EXPECT_NEAR(d, 0, 1e-3) << c.what << " " << deg(p.azimuth);
        }
        EXPECT_EQ(x, c.chartX) << c.what;
        if (c.chartY >= 0) {
            EXPECT_EQ(y, c.chartY) << c.what;
        }
        EXPECT_NEAR(p.zenithDistance * 10000 / PI,
                    std::hypot(x - 5000.0, y - 5000.0), 1.0) << c.what;
    }
}

TEST(HorizontalPlace, BelowTheHorizonAsTheProjectionDecides) {
    const HorizontalPlace p = horizontalPlace(0, -0.5, PI, 0.7);  // the south, at midnight
    int x = 1;
    int y = 1;
    projectObject(0, -0.5, PI, 0.7, x, y);
    EXPECT_EQ(x, -5);
    EXPECT_FALSE(p.visible);
}

TEST(HorizontalPlace, AgreesWithTheChartPositionAcrossTheSky) {
    // A grid of the whole sphere at three latitudes: the chart position
    // rebuilt from altitude and azimuth is the projection's, exactly.
    int checked = 0;
    for (double phi : {0.7, -0.6, 1.5}) {
        for (double dec = -1.5; dec <= 1.5; dec += 0.1) {
            for (double ra = 0; ra < 6.28; ra += 0.13) {
                const HorizontalPlace p = horizontalPlace(ra, dec, 1.234, phi);
                int x = -99;
                int y = -99;
                projectObject(ra, dec, 1.234, phi, x, y);
                ASSERT_EQ(p.visible, x != -5) << ra << " " << dec;
                if (!p.visible) continue;
                const double z = std::numbers::pi / 2 - p.altitude;
                const int rx = cint(5000 - std::sin(p.azimuth) * z / PI * 10000);
                const int ry = cint(5000 + std::cos(p.azimuth) * z / PI * 10000);
                EXPECT_EQ(rx, x) << ra << " " << dec << " " << phi;
                EXPECT_EQ(ry, y) << ra << " " << dec << " " << phi;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace nv
