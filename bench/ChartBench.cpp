// Timings of the start-up, the chart step, a time-lapse step and the
// projection of one object, on the typical run's chart: 5 March 1988, 21 h 30 m solar
// time, Madrid (40 25' N, 3 41' W), entered through the real data entry so
// that the observation and the month table are what a user's run has.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "chart/Chart.h"
#include "entry/ObservationEntry.h"
#include "ephemeris/Bodies.h"
#include "ephemeris/Ephemeris.h"
#include "ephemeris/Projection.h"
#include "ephemeris/TimeBase.h"
#include "options/TimeLapse.h"
#include "platform/Errors.h"
#include "platform/headless/HeadlessBackend.h"
#include "startup/Startup.h"

namespace {

constexpr const char* kMadridKeys =
    "\"5\" ENTER \"3\" ENTER \"1988\" ENTER \"21\" ENTER \"30\" ENTER "
    "\"40\" ENTER \"25\" ENTER \"3\" ENTER \"41\" ENTER";

struct Fixture {
    nv::HeadlessBackend backend{kMadridKeys};
    nv::FileService files{nv::defaultDataFolders(nullptr)};
    nv::Platform io{backend, files};
    std::unique_ptr<nv::Program> program = std::make_unique<nv::Program>(io);

    Fixture() {
        nv::loadScreenScale(program->io, program->tables);
        nv::loadBuiltInTables(program->tables);
        nv::loadStarCatalogue(program->io, program->tables);
        nv::enterObservation(*program);
        const nv::Observation& o = program->observation;
        if (o.longitude <= 0 || program->tables.monthTable[14] != 29) {
            throw std::logic_error("the fixture is not the Madrid chart of 1988");
        }
    }
};

void chartStep(benchmark::State& state) {
    Fixture f;
    f.program->shared.chartObjectCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        nv::drawChart(*f.program);
        benchmark::DoNotOptimize(f.program->chart.objects[1].chartX);
    }
    state.SetLabel(std::to_string(state.range(0)) + " objects");
}
BENCHMARK(chartStep)->Arg(120)->Arg(522)->Unit(benchmark::kMicrosecond);
// A fixed number of steps, for counting instructions (bench/callgrind.sh).
BENCHMARK(chartStep)->Name("chartStepCounted")->Arg(120)->Arg(522)->Iterations(1000);

// One step of a time-lapse after the first: the panel's times and date, the
// Moon, the sidereal angle, objects 1..45 erased and drawn again. Steps of
// +3 h and -3 h alternate, so the sky stays near the chart's moment.
void timeLapseStep(benchmark::State& state) {
    Fixture f;
    nv::drawChart(*f.program);
    nv::SharedState& s = f.program->shared;
    s.lapseHours = 6;
    double interval = 3;
    for (auto _ : state) {
        s.lapseInterval = interval;
        nv::lapseStep(*f.program);
        interval = -interval;
        benchmark::DoNotOptimize(f.program->chart.objects[1].chartX);
    }
    state.SetLabel("panel, Moon, 45 objects");
}
BENCHMARK(timeLapseStep)->Unit(benchmark::kMicrosecond);

// The projection of one object as the chart pass does it: the latitude's and
// the declination's sines worked out beforehand (Sirius, above the horizon).
void projectOneObject(benchmark::State& state) {
    nv::ProjectionSite site = nv::projectionSite(1.0, 0.7054);
    nv::DeclinationTrig dec;
    nv::refresh(dec, -0.291751);
    int x = 0, y = 0;
    for (auto _ : state) {
        nv::projectObject(site, 1.767793, dec, x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        site.siderealAngle += 1e-6;
    }
}
BENCHMARK(projectOneObject);

// The projection of all 522 objects of the chart, as the chart pass does it
// (the sines of the declinations known): the batch, and for comparison the
// exact routine it falls back to, object by object. "per object" is the
// time divided by 522.
struct ChartObjects {
    Fixture f;
    nv::ProjectionSite site;
    std::vector<nv::DeclinationTrig> trig;
    std::vector<nv::ProjectionJob> jobs;

    ChartObjects() : trig(nv::kObjectCount) {
        nv::drawChart(*f.program);
        site = nv::projectionSite(f.program->time.siderealAngle, f.program->time.latitudeRad);
        for (int i = 1; i <= nv::kObjectCount; ++i) {
            const nv::ChartObject& o = f.program->chart.objects[static_cast<std::size_t>(i)];
            nv::DeclinationTrig& t = trig[static_cast<std::size_t>(i - 1)];
            nv::refresh(t, o.declination);
            jobs.push_back(nv::ProjectionJob{o.rightAscension, &t, 0, 0});
        }
    }
};

void perObject(benchmark::State& state, std::size_t objects) {
    state.counters["per object"] = benchmark::Counter(
        static_cast<double>(objects),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void projectChartObjects(benchmark::State& state) {
    ChartObjects c;
    std::size_t exactly = 0;
    for (auto _ : state) {
        exactly = nv::projectObjects(c.site, c.jobs.data(), c.jobs.size());
        benchmark::DoNotOptimize(c.jobs.data());
        c.site.siderealAngle += 1e-6;
    }
    perObject(state, c.jobs.size());
    state.SetLabel(std::to_string(exactly) + " of 522 by the exact path (last pass)");
}
BENCHMARK(projectChartObjects)->Unit(benchmark::kMicrosecond);

void projectChartObjectsExactly(benchmark::State& state) {
    ChartObjects c;
    for (auto _ : state) {
        for (nv::ProjectionJob& j : c.jobs) {
            nv::projectObjectExactly(c.site, j.rightAscension, *j.declination, j.chartX, j.chartY);
        }
        benchmark::DoNotOptimize(c.jobs.data());
        c.site.siderealAngle += 1e-6;
    }
    perObject(state, c.jobs.size());
}
BENCHMARK(projectChartObjectsExactly)->Unit(benchmark::kMicrosecond);

// The sky of one instant from scratch, the work bench/peer/ times in another
// library: the time base, the seven bodies' right ascensions and
// declinations, and the chart position (altitude and azimuth) of the seven
// bodies and the 515 stars by the chart's batch, every sine worked out anew.
void skyAtOneInstant(benchmark::State& state) {
    Fixture f;
    nv::Program& p = *f.program;
    const nv::Observation& obs = p.observation;
    std::vector<nv::DeclinationTrig> trig(nv::kObjectCount);
    std::vector<nv::ProjectionJob> jobs(nv::kObjectCount);
    // The stars' places as the classic chart takes them from the catalogue.
    std::vector<nv::Equatorial> places(nv::kObjectCount + 1);
    for (int i = nv::kFirstStar; i <= nv::kObjectCount; ++i) {
        const nv::AstroObject& star = p.tables.astro[static_cast<std::size_t>(i)];
        places[static_cast<std::size_t>(i)] = {star.rightAscension, star.declination};
    }
    for (auto _ : state) {
        nv::TimeBase time;
        time.equinoxDays = nv::computeEquinoxDays(obs, p.tables.monthTable);
        time.solarHours = nv::mergeSolarTime(obs);
        time.latitudeRad = nv::computeLatitudeRad(obs);
        time.centuries = nv::computeCenturies(obs, time.solarHours, p.tables.monthTable);
        time.siderealAngle = nv::computeSiderealAngle(time.equinoxDays, time.solarHours);
        nv::SunState sun;
        const nv::Equatorial sunPlace = nv::computeSun(time.centuries, sun);
        const nv::Equatorial moonPlace = nv::computeMoon(time.centuries, sun);
        const auto planets = nv::computePlanets(time.centuries, sun);
        places[1] = moonPlace;
        places[2] = sunPlace;
        for (std::size_t i = 0; i < planets.size(); ++i) places[3 + i] = planets[i];
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const nv::Equatorial& o = places[i + 1];
            trig[i].declination = o.declination;
            trig[i].sinDeclination = std::sin(o.declination);
            trig[i].cosDeclination = std::cos(o.declination);
            jobs[i] = nv::ProjectionJob{o.rightAscension, &trig[i], 0, 0};
        }
        nv::projectObjects(nv::projectionSite(time.siderealAngle, time.latitudeRad), jobs.data(),
                           jobs.size());
        benchmark::DoNotOptimize(jobs.data());
    }
    state.SetLabel("7 bodies, 522 objects");
}
BENCHMARK(skyAtOneInstant)->Unit(benchmark::kMicrosecond);

// From the start to the answer at the first-use prompt: the title drawn, the
// tables and data files loaded, the first page shown (the title's pause and
// the waits for keys take no time on the replay backend's virtual clock).
void startUp(benchmark::State& state) {
    for (auto _ : state) {
        nv::HeadlessBackend backend{"WAIT 2500 SPACE"};
        nv::FileService files{nv::defaultDataFolders(nullptr)};
        nv::Platform io{backend, files};
        auto program = std::make_unique<nv::Program>(io);
        nv::startProgram(*program);
        benchmark::DoNotOptimize(program->tables.astro[nv::kObjectCount].declination);
    }
}
BENCHMARK(startUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
