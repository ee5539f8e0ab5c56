// The chart step in the precise sky: the panel's mark, the objects where the
// precise sky puts them, the catalogue's places kept for the next chart, a
// classic chart after precise ones the same as ever, and a time-lapse step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <optional>

#include "chart/Chart.h"
#include "chart/PreciseChart.h"
#include "chart/Tonight.h"
#include "ephemeris/Ephemeris.h"
#include "ephemeris/Horizontal.h"
#include "ephemeris/Projection.h"
#include "ephemeris/TimeBase.h"
#include "options/MainMenu.h"
#include "options/TimeLapse.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

using namespace nv::precise;

struct Table {
    std::vector<double> ra, dec;
    std::vector<int> x, y;
};

Table tableOf(const Program& p) {
    Table t;
    for (int i = 1; i <= kObjectCount; ++i) {
        const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
        t.ra.push_back(o.rightAscension);
        t.dec.push_back(o.declination);
        t.x.push_back(o.chartX);
        t.y.push_back(o.chartY);
    }
    return t;
}

TEST(PreciseChart, thePanelIsMarkedAndTheObjectsStandWhereThePreciseSkyHasThem) {
    Harness h("");
    h.loadTables();
    h.program().sky.precise = true;
    h.chart(madrid1988());
    settlePreciseStars(h.program());
    EXPECT_EQ(h.row(16).substr(62), "CIELO PRECISO");
    EXPECT_EQ(h.row(15).substr(62), " 3 Gr. , 41 Min.");  // the classic rows untouched

    const Program& p = h.program();
    const Site site = preciseSiteOf(p.observation, p.time.solarHours);
    EXPECT_DOUBLE_EQ(p.time.siderealAngle, site.localSidereal);
    // Through the chart's own horizontal place, every body and star at the
    // precise sky's altitude and azimuth.
    for (int i = 1; i <= 120; ++i) {
        const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
        const AstroObject& star = p.tables.astro[static_cast<std::size_t>(i)];
        const AltAz expected = i <= 7 ? bodyPlace(site, i).horizontal
                                      : starAltAz(site, star.rightAscension, star.declination);
        const HorizontalPlace shown =
            horizontalPlace(o.rightAscension, o.declination, p.time.siderealAngle, p.time.latitudeRad);
        EXPECT_EQ(shown.visible, expected.altitude >= 0) << i;
        EXPECT_EQ(o.chartX != kNotOnChart, expected.altitude >= 0) << i;
        if (!shown.visible) continue;
        EXPECT_NEAR(shown.altitude / kDegree, expected.altitude / kDegree, 2e-4) << i;
        EXPECT_NEAR(std::remainder(shown.azimuth - expected.azimuth, kTwoPi) / kDegree *
                        std::cos(expected.altitude),
                    0, 2e-4)
            << i;
    }
}

TEST(PreciseChart, aClassicChartAfterPreciseOnesIsTheClassicChart) {
    Harness classic("");
    classic.loadTables();
    classic.chart(madrid1988());
    const Table expected = tableOf(classic.program());

    Harness h("");
    h.loadTables();
    h.program().sky.precise = true;
    h.chart(madrid1988());
    settlePreciseStars(h.program());
    const Table first = tableOf(h.program());
    h.chart(madrid1988());
    settlePreciseStars(h.program());
    const Table second = tableOf(h.program());
    // The second precise chart starts again from the catalogue, not from the first's places.
    EXPECT_EQ(first.ra, second.ra);
    EXPECT_EQ(first.dec, second.dec);
    EXPECT_NE(first.ra, expected.ra);

    h.program().sky.precise = false;
    h.chart(madrid1988());
    const Table back = tableOf(h.program());
    EXPECT_EQ(back.ra, expected.ra);
    EXPECT_EQ(back.dec, expected.dec);
    EXPECT_EQ(back.x, expected.x);
    EXPECT_EQ(back.y, expected.y);
    EXPECT_EQ(h.row(16), classic.row(16));
}

TEST(PreciseChart, theStarsStandWhereTheirApparentPlacesProjectAndSettlingKeepsThem) {
    Harness h("");
    h.loadTables();
    Program& p = h.program();
    p.sky.precise = true;
    h.chart(madrid1988());
    p.shared.chartObjectCount = kObjectCount;  // every star on the chart
    drawChart(p);
    ASSERT_EQ(p.chart.stars, StarPlaces::fromSite);
    // The catalogue keeps its places.
    Harness loaded("");
    loaded.loadTables();
    EXPECT_EQ(p.tables.astro[kFirstStar].rightAscension,
              loaded.program().tables.astro[kFirstStar].rightAscension);
    const Table placed = tableOf(p);
    settlePreciseStars(p);
    EXPECT_EQ(p.chart.stars, StarPlaces::ofDate);
    const Table settled = tableOf(p);
    EXPECT_EQ(settled.x, placed.x);
    EXPECT_EQ(settled.y, placed.y);
    int visible = 0;
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
        double ra = 0;
        double dec = 0;
        starApparent(p.chart.preciseSite, p.chart.catalogueDirections[static_cast<std::size_t>(i)], ra,
                     dec);
        EXPECT_EQ(o.rightAscension, ra) << i;
        EXPECT_EQ(o.declination, dec) << i;
        int x = 0;
        int y = 0;
        projectObject(ra, dec, p.time.siderealAngle, p.time.latitudeRad, x, y);
        EXPECT_EQ(o.chartX == kNotOnChart, x == kNotOnChart) << i;
        if (x == kNotOnChart) continue;
        ++visible;
        EXPECT_LE(std::abs(o.chartX - x), 1) << i;
        EXPECT_LE(std::abs(o.chartY - y), 1) << i;
    }
    EXPECT_GT(visible, 150);
    // A classic chart after it places every object by the table again.
    p.sky.precise = false;
    h.chart(madrid1988());
    EXPECT_EQ(p.chart.stars, StarPlaces::catalogue);
}

TEST(PreciseChart, aTimeLapseStepMovesThePreciseSky) {
    Harness h("");
    h.loadTables();
    h.program().sky.precise = true;
    h.chart(madrid1988());
    Program& p = h.program();
    p.shared.lapseHours = 2;
    p.shared.lapseInterval = 2;
    advanceHours(p.time, 2);
    resumeChartForLapse(p);
    const Site later = preciseSiteOf(p.observation, 23.5);
    EXPECT_DOUBLE_EQ(p.time.siderealAngle, later.localSidereal);
    EXPECT_DOUBLE_EQ(p.chart.objects[1].rightAscension, bodyPlace(later, 1).rightAscension);
    EXPECT_DOUBLE_EQ(p.chart.objects[2].declination, bodyPlace(later, 2).declination);
    // The step's stars (up to the 45th) where their settled places project.
    settlePreciseStars(p);
    for (int i = kFirstStar; i < 46; ++i) {
        const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
        int x = 0;
        int y = 0;
        projectObject(o.rightAscension, o.declination, p.time.siderealAngle, p.time.latitudeRad, x, y);
        EXPECT_EQ(o.chartX == kNotOnChart, x == kNotOnChart) << i;
        if (x == kNotOnChart) continue;
        EXPECT_LE(std::abs(o.chartX - x), 1) << i;
        EXPECT_LE(std::abs(o.chartY - y), 1) << i;
    }
}

}  // namespace
}  // namespace nv::test

namespace nv::test {
namespace {

TEST(PreciseChart, theWholeRangeOfYearsGivesNumbersOnTheChart) {
    // Far from 2000 the series lose their meaning, but every place stays a
    // number, every plotted object a position of the chart, and the night a
    // list of finite times.
    for (double year : {-99999.0, -4712.0, 1.0, 1800.0, 2200.0, 9999.0, 99999.0}) {
        for (double latitude : {-90.0, -45.0, 0.0, 66.0, 90.0}) {
            Harness h("");
            h.loadTables();
            h.program().sky.precise = true;
            h.program().sky.refraction = latitude > 0;
            Observation obs = madridAt(29, 2, year, 23, 59);
            obs.latitudeDegrees = latitude;
            obs.latitudeMinutes = 0;
            h.chart(obs);
            settlePreciseStars(h.program());
            for (int i = 1; i <= kObjectCount; ++i) {
                const ChartObject& o = h.program().chart.objects[static_cast<std::size_t>(i)];
                ASSERT_TRUE(std::isfinite(o.rightAscension) && std::isfinite(o.declination))
                    << year << " " << latitude << " object " << i;
                if (i <= 120 && o.chartX != kNotOnChart) {
                    EXPECT_TRUE(o.chartX >= 0 && o.chartX <= 10000 && o.chartY >= 0 && o.chartY <= 10000)
                        << year << " " << latitude << " object " << i;
                }
            }
            const std::string night = tonightCsv(obs);
            EXPECT_EQ(night.find("nan"), std::string::npos) << year << " " << latitude;
            EXPECT_EQ(night.find("inf"), std::string::npos) << year << " " << latitude;
        }
    }
}

// A chart of the observation that came with a moment is drawn at that moment
// to the second, and its time-lapse steps count their hours from it; across
// midnight too, where the step has moved the date as well as the solar time.
// Without one (or for another observation) the instant is the solar time's.
TEST(PreciseChart, theChartsInstantIsTheGivenMomentThroughATimeLapse) {
    // 2024-03-20 23:05:29 UT at 3 41 W: 22 h 50 m 45 s of solar time, typed as 22 h 51 m.
    const Observation obs = madridAt(20, 3, 2024, 22, 51);
    const double moment = 2460389.5 + (23 * 3600 + 5 * 60 + 29) / 86400.0;
    const double solar = universalFromSolar(julianDayOfDate(2024, 3, 20), 22 + 51.0 / 60, obs.longitude);
    const struct {
        const char* name;
        std::optional<CivilMoment> given;
        Observation chart;
        double expected;
    } cases[] = {
        {"the given moment", CivilMoment{2024, 3, 20, 23, 5, 29}, obs, moment},
        {"no moment given", std::nullopt, obs, solar},
        {"another observation", CivilMoment{2024, 3, 20, 23, 5, 29}, madridAt(20, 3, 2024, 22, 52),
         solar + 60 / 86400.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h("");
        h.loadTables();
        Program& p = h.program();
        p.sky.precise = true;
        p.chart.exactMoment = exactMomentOf(obs, c.given);
        h.chart(c.chart);
        EXPECT_NEAR(p.chart.preciseSite.julianDayUt, c.expected, 1e-9);
        EXPECT_DOUBLE_EQ(p.time.siderealAngle, p.chart.preciseSite.localSidereal);
        // Two hours on, past midnight: the date has rolled to the 21st.
        p.shared.lapseInterval = 2;
        lapseStep(p);
        EXPECT_EQ(p.observation.day, c.chart.day + 1);
        EXPECT_NEAR(p.chart.preciseSite.julianDayUt, c.expected + 2 / 24.0, 1e-9);
        const Site later = makeSite(c.expected + 2 / 24.0, p.chart.preciseSite.geodeticLatitude,
                                    obs.longitude);
        EXPECT_NEAR(p.time.siderealAngle, later.localSidereal, 1e-9);
        EXPECT_NEAR(p.chart.objects[1].rightAscension, bodyPlace(later, 1).rightAscension, 1e-9);
    }
}

// The precise sky serves 1100 to 3000. A chart of a year outside, asked for
// in the precise sky, is the classic chart of that observation, its time-lapse
// steps too; under it the message row says so in the idle prompt's place,
// and the panel has no precise sky's mark.
TEST(PreciseChart, aYearThePreciseSkyDoesNotServeIsDrawnInTheClassicSkyAndSaysSo) {
    const std::string idle = "      PULSA LA TECLA M PARA VER EL MENU DE OPCIONES";
    const std::string note = "CIELO PRECISO SOLO DE 1100 A 3000: ESTA CARTA ES LA CLASICA. PULSA M: MENU";
    EXPECT_EQ(classicForTheYearNote(), note);
    const struct {
        double year;
        DrawnSky drawn;
    } cases[] = {{1099, DrawnSky::classicForTheYear}, {1100, DrawnSky::precise},
                 {3000, DrawnSky::precise}, {3001, DrawnSky::classicForTheYear}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const Observation obs = madridAt(5, 3, c.year, 21, 30);
        Harness h("");
        h.loadTables();
        Program& p = h.program();
        p.sky.precise = true;
        h.chart(obs);
        EXPECT_EQ(p.chart.drawnSky, c.drawn);
        const bool classic = c.drawn == DrawnSky::classicForTheYear;
        EXPECT_EQ(p.chart.stars == StarPlaces::catalogue, classic);
        EXPECT_FALSE(h.run([](Program& program) { mainMenu(program); }));  // waits for M
        EXPECT_EQ(h.row(25), classic ? note : idle);
        EXPECT_EQ(h.row(16).size() > 62 ? h.row(16).substr(62) : "", classic ? "" : "CIELO PRECISO");
        if (!classic) continue;
        Harness plain("");
        plain.loadTables();
        plain.chart(obs);
        EXPECT_EQ(plain.program().chart.drawnSky, DrawnSky::classic);
        const Table asked = tableOf(p);
        const Table drawn = tableOf(plain.program());
        EXPECT_EQ(asked.ra, drawn.ra);
        EXPECT_EQ(asked.dec, drawn.dec);
        EXPECT_EQ(asked.x, drawn.x);
        EXPECT_EQ(asked.y, drawn.y);
        for (Program* q : {&p, &plain.program()}) {
            q->shared.lapseInterval = 2;
            q->shared.lapseHours = 0;
            lapseStep(*q);
        }
        EXPECT_EQ(tableOf(p).ra, tableOf(plain.program()).ra);
        EXPECT_EQ(tableOf(p).x, tableOf(plain.program()).x);
    }
}

}  // namespace
}  // namespace nv::test
