// The exporter's command line as any bytes, one argument a line. What the
// parser accepts must be a request the program can draw: every output named,
// no two outputs on one file, no option taken for a file name, the date and
// the place inside the data entry's ranges. An accepted request is drawn and
// turned into its SVG and CSV in memory, the chart with its words or the
// planisphere kit (the card set to the moment and the stars seen through its
// window); nothing is written to disk.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzWorld.h"
#include "chart/Export.h"
#include "chart/Planisphere.h"
#include "entry/ObservationEntry.h"
#include "platform/Errors.h"
#include "startup/ChartCommand.h"
#include "startup/Startup.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> args;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        args.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return args;
}

std::filesystem::path resolved(const std::string& name) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::weakly_canonical(name, ec);
    return ec ? std::filesystem::path(name).lexically_normal() : path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::vector<std::string> args =
        splitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string error;
    const std::optional<nv::ChartRequest> request = nv::parseChartArguments(args, error);
    if (!request) {
        require(!error.empty());
        return 0;
    }
    if (request->help || request->version || request->placesQuery) return 0;
    // Every file the request writes, the ones beside an output's own included.
    std::vector<std::string> outputs;
    for (const nv::NamedOutput& output : nv::requestOutputs(*request)) {
        const std::string& file = output.name;
        require(!file.empty() && file.rfind("--", 0) != 0);
        for (const std::string& other : outputs) {
            require(!(other == "-" && file == "-"));
            require(other == "-" || file == "-" || resolved(other) != resolved(file));
        }
        outputs.push_back(file);
    }
    require(!outputs.empty());
    require(request->pngScale >= 0 && request->pngScale <= 8);
    const nv::Observation& obs = request->observation;
    require(obs.year >= nv::kFirstYear && obs.year <= nv::kLastYear);
    require(obs.month >= 1 && obs.month <= 12 && obs.day >= 1 && obs.day <= 31);
    require(obs.hour >= 0 && obs.hour < 24 && obs.minute >= 0 && obs.minute < 60);
    require(std::fabs(obs.latitudeDegrees) <= 90 && std::fabs(obs.latitudeMinutes) < 60);

    nv::fuzz::World& w = nv::fuzz::world();
    nv::Program& p = w.program();
    if (request->planisphere) {
        nv::KitSettings kit;
        kit.latitude = nv::computeLatitudeRad(obs);
        kit.latitudeText = "?";
        kit.paper = request->paper;
        if (request->planisphereSet) {
            const double days = nv::computeEquinoxDays(obs, p.tables.monthTable);
            const double hours = nv::mergeSolarTime(obs);
            const double angle = nv::computeSiderealAngle(days, hours);
            require(!nv::planisphereSetSvg(p.tables, kit, angle, hours, "?").empty());
            const nv::PlanisphereGeometry g =
                nv::planisphereGeometry(kit.latitude, nv::kitStarRadius(kit.paper));
            (void)nv::windowStarsCsv(nv::starsInWindow(p.tables, g, angle));
        } else {
            require(!nv::planisphereKitSvg(p.tables, kit).empty());
        }
        return 0;
    }
    nv::showChartFor(p, obs);
    require(!nv::chartSvg(p, request->background).empty());
    require(!nv::visibleObjectsCsv(nv::visibleObjects(p)).empty());
    return 0;
}
