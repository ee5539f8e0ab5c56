// Timings of the precise sky: the chart step drawn in it against the classic
// one (bench/ChartBench.cpp), the sky of one instant, and each star's cost
// by the chart's one matrix and one vector.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "chart/Chart.h"
#include "chart/PreciseChart.h"
#include "ephemeris/Events.h"
#include "ephemeris/PreciseStars.h"
#include "platform/headless/HeadlessBackend.h"
#include "startup/Startup.h"

namespace {

nv::Observation madrid() {
    nv::Observation obs;
    obs.day = 5;
    obs.month = 3;
    obs.year = 1988;
    obs.hour = 21;
    obs.minute = 30;
    obs.latitudeDegrees = 40;
    obs.latitudeMinutes = 25;
    obs.longitude = 3 + 41.0 / 60;  // west positive
    obs.longitudeMinutes = 41;
    return obs;
}

// The typical run's chart (5 March 1988, 21 h 30 m, Madrid) with the tables
// loaded as the start-up loads them.
struct PreciseFixture {
    nv::HeadlessBackend backend{""};
    nv::FileService files{nv::defaultDataFolders(nullptr)};
    nv::Platform io{backend, files};
    std::unique_ptr<nv::Program> program = std::make_unique<nv::Program>(io);

    explicit PreciseFixture(bool precise) {
        nv::loadTables(*program);
        program->sky.precise = precise;
        nv::showChartFor(*program, madrid());
    }
};

void preciseChartStep(benchmark::State& state) {
    PreciseFixture f(true);
    f.program->shared.chartObjectCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        nv::drawChart(*f.program);
        benchmark::DoNotOptimize(f.program->chart.objects[1].chartX);
    }
    state.SetLabel(std::to_string(state.range(0)) + " objects, precise sky");
}
BENCHMARK(preciseChartStep)->Arg(120)->Arg(522)->Unit(benchmark::kMicrosecond);
// A fixed number of steps, for counting instructions (bench/callgrind.sh).
BENCHMARK(preciseChartStep)->Name("preciseChartStepCounted")->Arg(120)->Arg(522)->Iterations(1000);

// The instant's site and the seven bodies' apparent topocentric places.
void preciseSiteAndBodies(benchmark::State& state) {
    const nv::Observation obs = madrid();
    for (auto _ : state) {
        const nv::precise::Site site = nv::preciseSiteOf(obs, 21.5);
        for (int body = 1; body <= 7; ++body) {
            benchmark::DoNotOptimize(nv::precise::bodyPlace(site, body).horizontal.altitude);
        }
    }
}
BENCHMARK(preciseSiteAndBodies)->Unit(benchmark::kMicrosecond);

std::vector<nv::precise::Vector3> starDirections(const nv::Program& program) {
    std::vector<nv::precise::Vector3> directions;
    for (int i = nv::kFirstStar; i <= nv::kObjectCount; ++i) {
        const nv::AstroObject& o = program.tables.astro[static_cast<std::size_t>(i)];
        directions.push_back(nv::precise::unitVector(o.rightAscension, o.declination));
    }
    return directions;
}

// The 515 stars' altitude and azimuth from the site's matrix and vector.
void preciseStarsAltAz(benchmark::State& state) {
    PreciseFixture f(false);
    const nv::precise::Site site = nv::preciseSiteOf(f.program->observation, 21.5);
    const std::vector<nv::precise::Vector3> directions = starDirections(*f.program);
    for (auto _ : state) {
        for (const nv::precise::Vector3& u : directions) {
            benchmark::DoNotOptimize(nv::precise::starAltAz(site, u).altitude);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(directions.size()));
}
BENCHMARK(preciseStarsAltAz)->Unit(benchmark::kMicrosecond);

// The precise sky of one instant from scratch, as bench/peer/ times it in
// Astronomy Engine: the site, the seven bodies' apparent topocentric places
// and the 515 stars' altitudes and azimuths.
void preciseSkyAtOneInstant(benchmark::State& state) {
    PreciseFixture f(false);
    const std::vector<nv::precise::Vector3> directions = starDirections(*f.program);
    for (auto _ : state) {
        const nv::precise::Site site = nv::preciseSiteOf(f.program->observation, 21.5);
        for (int body = 1; body <= 7; ++body) {
            benchmark::DoNotOptimize(nv::precise::bodyPlace(site, body).horizontal.altitude);
        }
        for (const nv::precise::Vector3& u : directions) {
            benchmark::DoNotOptimize(nv::precise::starAltAz(site, u).altitude);
        }
    }
    state.SetLabel("7 bodies, 515 stars");
}
BENCHMARK(preciseSkyAtOneInstant)->Unit(benchmark::kMicrosecond);

// The 515 stars' apparent places of date from their unit vectors, as the
// precise chart puts them in the table.
void preciseStarsApparent(benchmark::State& state) {
    PreciseFixture f(false);
    const nv::precise::Site site = nv::preciseSiteOf(f.program->observation, 21.5);
    const std::vector<nv::precise::Vector3> directions = starDirections(*f.program);
    for (auto _ : state) {
        for (const nv::precise::Vector3& u : directions) {
            double ra = 0;
            double dec = 0;
            nv::precise::starApparent(site, u, ra, dec);
            benchmark::DoNotOptimize(ra);
            benchmark::DoNotOptimize(dec);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(directions.size()));
}
BENCHMARK(preciseStarsApparent)->Unit(benchmark::kMicrosecond);

// The 515 stars placed on the precise chart straight from their unit vectors
// (the chart's one turn into the horizon frame, its aberration, one
// arctangent polynomial), two at a time: the precise sky's whole cost per
// star, against the classic batch's per object (projectChartObjects).
void preciseStarsOnChart(benchmark::State& state) {
    PreciseFixture f(false);
    const nv::precise::Site site = nv::preciseSiteOf(f.program->observation, 21.5);
    const std::vector<nv::precise::Vector3> directions = starDirections(*f.program);
    std::vector<nv::ProjectionJob> jobs(directions.size(), nv::ProjectionJob{0, nullptr, 0, 0});
    for (auto _ : state) {
        nv::precise::projectStars(site, directions.data(), jobs.data(), jobs.size());
        benchmark::DoNotOptimize(jobs.data());
    }
    state.counters["per star"] = benchmark::Counter(
        static_cast<double>(directions.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(preciseStarsOnChart)->Unit(benchmark::kMicrosecond);

// The typical run's night (from the solar noon of 5 March 1988 at Madrid):
// every event of the seven bodies, as the tonight list finds them.
void tonightAtMadrid(benchmark::State& state) {
    const nv::Observation obs = madrid();
    const double latitude = (obs.latitudeDegrees + obs.latitudeMinutes / 60) * nv::precise::kDegree;
    const double start = nv::precise::universalFromSolar(
        nv::precise::julianDayOfDate(obs.year, obs.month, obs.day), 12, obs.longitude);
    for (auto _ : state) {
        std::size_t events = 0;
        for (int body = nv::precise::kFirstBody; body <= nv::precise::kLastBody; ++body) {
            events += nv::precise::bodyEvents(body, start, latitude, obs.longitude).size();
        }
        benchmark::DoNotOptimize(events);
    }
}
BENCHMARK(tonightAtMadrid)->Unit(benchmark::kMillisecond);
// A fixed number of nights, for counting instructions under callgrind.
BENCHMARK(tonightAtMadrid)->Name("tonightAtMadridCounted")->Iterations(10);

}  // namespace
