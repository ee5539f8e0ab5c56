// Timings of the chart step and of the projection of one object.
#include <benchmark/benchmark.h>

#include <memory>

#include "catalogue/Catalogue.h"
#include "chart/Chart.h"
#include "ephemeris/Ephemeris.h"
#include "platform/Backend.h"
#include "platform/Errors.h"

namespace {

// A backend that only counts: the chart step polls no keys.
class SilentBackend : public nv::Backend {
public:
    std::string pollKey(const nv::VirtualScreen&) override { return {}; }
    void pause(const nv::VirtualScreen&, int) override {}
    void tone(double, double) override {}
    void beep() override {}
    void reportError(const nv::VirtualScreen&, const std::string&) override {}
};

struct Fixture {
    SilentBackend backend;
    nv::FileService files{nv::defaultDataFolders(nullptr)};
    nv::Platform io{backend, files};
    std::unique_ptr<nv::Program> program = std::make_unique<nv::Program>(io);

    Fixture() {
        nv::loadBuiltInTables(program->tables);
        nv::loadScreenScale(*program);
        nv::loadStarCatalogue(*program);
        // 5 March 1988, 21 h 30 m solar time, 40 25' N, 3 41' E.
        program->observation = {5, 3, 1988, 21, 30, 40, 25, -(3 + 41.0 / 60), -41};
    }
};

void chartStep(benchmark::State& state) {
    Fixture f;
    f.program->shared.chartObjectCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        nv::drawChart(*f.program);
        benchmark::DoNotOptimize(f.program->tables.astro[1].chartX);
    }
    state.SetLabel(std::to_string(state.range(0)) + " objects");
}
BENCHMARK(chartStep)->Arg(120)->Arg(522)->Unit(benchmark::kMicrosecond);

void projectOneObject(benchmark::State& state) {
    double sidereal = 1.0;
    int x = 0, y = 0;
    for (auto _ : state) {
        nv::projectObject(1.767793, -0.291751, sidereal, 0.7054, x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        sidereal += 1e-6;
    }
}
BENCHMARK(projectOneObject);

}  // namespace

BENCHMARK_MAIN();
