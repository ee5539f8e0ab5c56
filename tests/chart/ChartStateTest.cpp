// The catalogue stays as it was loaded whatever the charts drawn from it
// work out, and each chart's places are those of its own sky: a classic
// chart after precise charts and a time-lapse step is the classic chart.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "chart/Chart.h"
#include "chart/PreciseChart.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

using Entry = std::tuple<std::string, double, double, int, std::string>;

std::vector<Entry> catalogueOf(const Tables& tables) {
    std::vector<Entry> entries;
    for (const AstroObject& o : tables.astro) {
        entries.emplace_back(o.objectName, o.rightAscension, o.declination, o.magnitudeHundredths,
                             o.aliasName);
    }
    return entries;
}

std::vector<std::uint32_t> pictureOf(const Harness& h) {
    std::vector<std::uint32_t> rgb;
    h.screen().render(rgb);
    return rgb;
}

TEST(ChartState, theCatalogueStaysAsLoadedAndAClassicChartAfterPreciseOnesIsTheClassicOne) {
    Harness classic("");
    classic.loadTables();
    classic.chart(madrid1988());
    const std::vector<std::uint32_t> classicPicture = pictureOf(classic);
    const Program& c = classic.program();

    for (const bool refraction : {false, true}) {
        SCOPED_TRACE(refraction ? "refracted" : "unrefracted");
        Harness h("");
        h.loadTables();
        Program& p = h.program();
        const std::vector<Entry> loaded = catalogueOf(p.tables);
        ASSERT_EQ(loaded, catalogueOf(c.tables));

        p.sky = SkyChoice{true, refraction};
        h.chart(madrid1988());
        settlePreciseStars(p);
        EXPECT_EQ(catalogueOf(p.tables), loaded);
        // The chart's stars are at their places of date, not the catalogue's.
        EXPECT_EQ(p.chart.stars, StarPlaces::ofDate);
        EXPECT_NE(p.chart.objects[kFirstStar].rightAscension, p.tables.astro[kFirstStar].rightAscension);

        p.shared.lapseHours = 2;
        p.shared.lapseInterval = 2;
        advanceHours(p.time, 2);
        resumeChartForLapse(p);
        settlePreciseStars(p);
        EXPECT_EQ(catalogueOf(p.tables), loaded);

        p.sky = SkyChoice{};
        h.chart(madrid1988());
        EXPECT_EQ(catalogueOf(p.tables), loaded);
        EXPECT_EQ(p.chart.stars, StarPlaces::catalogue);
        EXPECT_TRUE(pictureOf(h) == classicPicture);
        EXPECT_EQ(p.time.siderealAngle, c.time.siderealAngle);
        EXPECT_EQ(p.shared.moonPhase, c.shared.moonPhase);
        for (int i = 1; i <= kObjectCount; ++i) {
            SCOPED_TRACE(i);
            const ChartObject& got = p.chart.objects[static_cast<std::size_t>(i)];
            const ChartObject& want = c.chart.objects[static_cast<std::size_t>(i)];
            EXPECT_EQ(got.rightAscension, want.rightAscension);
            EXPECT_EQ(got.declination, want.declination);
            if (i > p.shared.chartObjectCount) continue;  // not on this chart
            EXPECT_EQ(got.chartX, want.chartX);
            // Below the horizon chartY is left as the chart before left it.
            if (want.chartX != kNotOnChart) {
                EXPECT_EQ(got.chartY, want.chartY);
            }
        }
    }
}

// The classic sky's stars stand at the catalogue's places on every chart,
// also after a time-lapse step of the precise sky moved them.
TEST(ChartState, theClassicStarsAreTheCataloguePlacesAfterAPreciseLapse) {
    Harness h("");
    h.loadTables();
    Program& p = h.program();
    p.sky.precise = true;
    h.chart(madrid1988());
    p.shared.lapseHours = 3;
    p.shared.lapseInterval = 3;
    advanceHours(p.time, 3);
    resumeChartForLapse(p);
    ASSERT_EQ(p.chart.stars, StarPlaces::fromSite);
    p.sky.precise = false;
    p.shared.lapseHours = 0;
    p.shared.lapseInterval = 0;
    h.chart(madrid1988());
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        EXPECT_EQ(p.chart.objects[index].rightAscension, p.tables.astro[index].rightAscension) << i;
        EXPECT_EQ(p.chart.objects[index].declination, p.tables.astro[index].declination) << i;
    }
}

}  // namespace
}  // namespace nv::test
