// "ZONAS" as any bytes: a grid the loader accepts is looked up at its corners,
// its edges, the poles and the date line, and at positions taken from the
// bytes; every zone it gives must be one of the grid's named zones.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/ZoneGrid.h"
#include "platform/Errors.h"

namespace {

void lookUp(const nv::ZoneGrid& grid, double latitude, double longitude) {
    const std::optional<std::string> zone = nv::zoneAt(grid, latitude, longitude);
    if (!zone) return;
    bool named = false;
    for (const std::string& z : grid.zones) named = named || z == *zone;
    if (!named || !nv::isZoneName(*zone)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nv::ZoneGrid grid;
    try {
        grid = nv::parseZoneGrid(text);
    } catch (const nv::ProgramError&) {
        return 0;
    }
    if (grid.rowStart.size() != static_cast<std::size_t>(grid.rows) + 1 ||
        grid.runEnd.size() != grid.runZone.size()) {
        std::abort();
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double fixed[][2] = {{90, -180},
                               {90, 180},
                               {-90, -180},
                               {-90, 180},
                               {0, 0},
                               {89.999999, 179.999999},
                               {-89.999999, -179.999999},
                               {90.5, 0},
                               {0, 1e308},
                               {0, -1e308},
                               {nan, 0},
                               {0, nan}};
    for (const auto& p : fixed) lookUp(grid, p[0], p[1]);
    // Each 16 bytes of the input as a latitude and a longitude.
    for (std::size_t at = 0; at + 16 <= size && at < 16 * 64; at += 16) {
        double latitude = 0, longitude = 0;
        std::memcpy(&latitude, data + at, 8);
        std::memcpy(&longitude, data + at + 8, 8);
        lookUp(grid, latitude, longitude);
        lookUp(grid, std::fmod(latitude, 90.0), std::fmod(longitude, 540.0));
    }
    // Every cell of a small grid, with the columns on either side of it.
    if (static_cast<long long>(grid.rows) * grid.columns <= 4096) {
        for (int r = -1; r <= grid.rows; ++r) {
            for (int c = -grid.columns; c < 2 * grid.columns; ++c) {
                const std::optional<std::string> zone = nv::zoneOfCell(grid, r, c);
                if (zone && (r < 0 || r >= grid.rows)) std::abort();
            }
        }
    }
    return 0;
}
