// The exporter's arguments as any bytes, one argument a line: what the parser
// accepts is drawn, the chart with its words or the planisphere kit, the card
// set to the moment and the stars seen through its window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzWorld.h"
#include "chart/Export.h"
#include "chart/Planisphere.h"
#include "startup/ChartCommand.h"
#include "startup/Startup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() < 40; ++i) {
        if (data[i] == '\n') {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    std::string error;
    const auto request = nv::parseChartArguments(args, error);
    if (!request || request->help || request->version) return 0;
    nv::fuzz::World& w = nv::fuzz::world();
    nv::Program& p = w.program();
    const nv::Observation& obs = request->observation;
    if (request->planisphere) {
        nv::KitSettings kit;
        kit.latitude = nv::computeLatitudeRad(obs);
        kit.latitudeText = "?";
        kit.paper = request->paper;
        if (request->planisphereSet) {
            const double days = nv::computeEquinoxDays(obs, p.tables.monthTable);
            const double hours = nv::mergeSolarTime(obs);
            const double angle = nv::computeSiderealAngle(days, hours);
            (void)nv::planisphereSetSvg(p.tables, kit, angle, hours, "?");
            const nv::PlanisphereGeometry g =
                nv::planisphereGeometry(kit.latitude, nv::kitStarRadius(kit.paper));
            (void)nv::windowStarsCsv(nv::starsInWindow(p.tables, g, angle));
        } else {
            (void)nv::planisphereKitSvg(p.tables, kit);
        }
        return 0;
    }
    nv::showChartFor(p, obs);
    (void)nv::chartSvg(p, request->background);
    return 0;
}
