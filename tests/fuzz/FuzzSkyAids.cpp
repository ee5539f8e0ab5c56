// "GUIAS" as any bytes: what the loader accepts holds only what its checks
// promise: lines of two points and more in one of the 88 constellations,
// rings of three and more at steps 1..5, M1..M110 in order, every place on
// the sky.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/SkyAids.h"
#include "platform/Errors.h"

namespace {

void onTheSky(const nv::SkyPoint& p) {
    if (!(p.rightAscension >= 0 && p.rightAscension < 360) ||
        !(p.declination >= -90 && p.declination <= 90)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nv::SkyAids aids;
    try {
        aids = nv::parseSkyAids(text);
    } catch (const nv::ProgramError&) {
        return 0;
    }
    for (const nv::ConstellationLine& l : aids.lines) {
        if (l.points.size() < 2 || nv::constellationName(l.constellation) == nullptr) std::abort();
        for (const nv::SkyPoint& p : l.points) onTheSky(p);
    }
    for (const nv::MilkyWayRing& r : aids.milkyWay) {
        if (r.points.size() < 3 || r.step < 1 || r.step > nv::kMilkyWaySteps) std::abort();
        for (const nv::SkyPoint& p : r.points) onTheSky(p);
    }
    if (aids.messier.size() != nv::kMessierCount) std::abort();
    for (std::size_t i = 0; i < aids.messier.size(); ++i) {
        const nv::MessierObject& m = aids.messier[i];
        if (m.number != static_cast<int>(i) + 1 || !(m.magnitude >= -2 && m.magnitude <= 20)) std::abort();
        onTheSky(m.place);
    }
    return 0;
}
