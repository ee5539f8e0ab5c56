// The chart step of the typical run's chart (5 March 1988, 21 h 30 m solar
// time, Madrid, entered through the real data entry) timed by a plain loop,
// so that the same source runs natively and as WebAssembly under Node:
// bench/web/chart-step.sh prints both and their ratio.
//   noctivisora-step-bench [REPETITIONS]    (each about 50 ms; default 30)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>
#include <algorithm>

#include "catalogue/Catalogue.h"
#include "chart/Chart.h"
#include "entry/ObservationEntry.h"
#include "platform/headless/HeadlessBackend.h"
#include "startup/Startup.h"

namespace {

constexpr const char* kMadridKeys =
    "\"5\" ENTER \"3\" ENTER \"1988\" ENTER \"21\" ENTER \"30\" ENTER "
    "\"40\" ENTER \"25\" ENTER \"3\" ENTER \"41\" ENTER";

volatile double sink = 0;

// Microseconds per step, best and median of the repetitions.
void timeSteps(nv::Program& program, int objects, int repetitions) {
    program.shared.chartObjectCount = objects;
    using Clock = std::chrono::steady_clock;
    int steps = 1;
    for (;;) {  // steps enough for about 50 ms
        const auto start = Clock::now();
        for (int i = 0; i < steps; ++i) nv::drawChart(program);
        if (Clock::now() - start > std::chrono::milliseconds(50)) break;
        steps *= 2;
    }
    std::vector<double> each;
    for (int r = 0; r < repetitions; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < steps; ++i) {
            nv::drawChart(program);
            sink = sink + program.chart.objects[1].chartX;
        }
        const std::chrono::duration<double, std::micro> took = Clock::now() - start;
        each.push_back(took.count() / steps);
    }
    std::sort(each.begin(), each.end());
    std::printf("chartStep/%d: best %.2f us, median %.2f us (%d x %d steps)\n", objects, each.front(),
                each[each.size() / 2], repetitions, steps);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
        nv::HeadlessBackend backend{kMadridKeys};
        nv::FileService files{nv::defaultDataFolders(argv[0])};
        nv::Platform io{backend, files};
        auto program = std::make_unique<nv::Program>(io);
        nv::loadScreenScale(program->io, program->tables);
        nv::loadBuiltInTables(program->tables);
        nv::loadStarCatalogue(program->io, program->tables);
        nv::enterObservation(*program);
        if (program->observation.longitude <= 0 || program->tables.monthTable[14] != 29) {
            throw std::logic_error("the fixture is not the Madrid chart of 1988");
        }
        for (int objects : {120, 522}) timeSteps(*program, objects, repetitions);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "noctivisora-step-bench: %s\n", error.what());
        return 1;
    }
}
