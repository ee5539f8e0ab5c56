// The places of a chart's objects in the classic sky, or in the precise one
// through PreciseChart.
#include "chart/SkyPlaces.h"

#include <cstddef>

#include "chart/PreciseChart.h"

namespace nv {

namespace {

void setPlace(ChartState& chart, int object, const Equatorial& position) {
    ChartObject& o = chart.objects[static_cast<std::size_t>(object)];
    o.rightAscension = position.rightAscension;
    o.declination = position.declination;
}

// The stars' catalogue places, written once for the charts of the classic
// sky that follow (the catalogue does not change).
void placeCatalogueStars(const Tables& catalogue, ChartState& chart) {
    if (chart.stars == StarPlaces::catalogue) return;
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        chart.objects[index].rightAscension = catalogue.astro[index].rightAscension;
        chart.objects[index].declination = catalogue.astro[index].declination;
    }
    chart.stars = StarPlaces::catalogue;
}

// The Sun (whose state the Moon and the planets use) at the time base's
// instant; in the classic sky also the Moon and the planets.
void placeBodies(const Tables& catalogue, const Observation& obs, TimeBase& time, bool precise,
                 ChartState& chart) {
    time.centuries = computeCenturies(obs, time.solarHours, catalogue.monthTable);
    setPlace(chart, 2, computeSun(time.centuries, chart.sun));
    // The precise sky replaces the Moon and the planets; the Sun's state stays.
    if (precise) return;
    setPlace(chart, 1, computeMoon(time.centuries, chart.sun));
    const auto planets = computePlanets(time.centuries, chart.sun);
    for (int i = 0; i < 5; ++i) setPlace(chart, 3 + i, planets[static_cast<std::size_t>(i)]);
}

}  // namespace

int placeChartObjects(const Tables& catalogue, const Observation& obs, TimeBase& time,
                      const SkyChoice& sky, bool lapsing, ChartState& chart) {
    // A year the precise sky does not serve is drawn in the classic sky.
    chart.drawnSky = !sky.precise                          ? DrawnSky::classic
                     : precise::preciseSkyServes(obs.year) ? DrawnSky::precise
                                                           : DrawnSky::classicForTheYear;
    const bool precise = chart.drawnSky == DrawnSky::precise;
    placeBodies(catalogue, obs, time, precise, chart);
    if (precise) startPreciseChart(obs, time.solarHours, chart);
    return moveChartObjects(catalogue, obs, time, sky, lapsing, chart);
}

int moveChartObjects(const Tables& catalogue, const Observation& obs, TimeBase& time,
                     const SkyChoice& sky, bool lapsing, ChartState& chart) {
    if (chart.drawnSky == DrawnSky::precise) {
        return placePreciseObjects(catalogue, obs, time, sky.refraction, chart);
    }
    if (lapsing) setPlace(chart, 1, computeMoon(time.centuries, chart.sun));
    time.siderealAngle = computeSiderealAngle(time.equinoxDays, time.solarHours);
    placeCatalogueStars(catalogue, chart);
    return computeMoonPhase(chart.objects[1].rightAscension, chart.objects[2].rightAscension);
}

}  // namespace nv
