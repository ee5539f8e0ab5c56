// The planisphere kit from the command line.
#include "startup/PlanisphereCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Numeric.h"
#include "catalogue/SkyAids.h"
#include "chart/Planisphere.h"
#include "ephemeris/SolarTime.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/NullHost.h"
#include "startup/Startup.h"

namespace nv {

namespace {

// Degrees and minutes of an angle given in degrees, rounded to the minute.
void degreesAndMinutes(double value, int& degrees, int& minutes) {
    const double total = std::round(std::fabs(value) * 60);
    degrees = static_cast<int>(total / 60);
    minutes = static_cast<int>(total - degrees * 60.0);
}

std::string angleText(double value, const char* positive, const char* negative) {
    int d = 0;
    int m = 0;
    degreesAndMinutes(value, d, m);
    return std::to_string(d) + "\xC2\xB0 " + std::to_string(m) + "\xE2\x80\xB2 " +
           (value < 0 ? negative : positive);
}

}  // namespace

std::string latitudeText(const Observation& obs) {
    return angleText(obs.latitudeDegrees + obs.latitudeMinutes / 60, "N", "S");
}

std::string holderPageFile(const std::string& wheelFile) {
    const std::string ext = ".svg";
    if (wheelFile.size() > ext.size() &&
        wheelFile.compare(wheelFile.size() - ext.size(), ext.size(), ext) == 0) {
        return wheelFile.substr(0, wheelFile.size() - ext.size()) + "-soporte" + ext;
    }
    return wheelFile + "-soporte.svg";
}

bool kitServesLatitude(double latitudeRad) {
    // Read back in degrees by the program's own factor.
    const double degrees = std::fabs(latitudeRad / degreesToRadians);
    return degrees >= kKitLowestLatitude && degrees <= kKitHighestLatitude;
}

std::vector<std::string> kitPagesForLatitude(const Tables& tables, double latitudeRad,
                                             Paper paper) {
    if (!kitServesLatitude(latitudeRad)) return {};
    KitSettings kit;
    kit.latitude = latitudeRad;
    kit.latitudeText = angleText(latitudeRad / degreesToRadians, "N", "S");
    kit.paper = paper;
    return planisphereKitSvg(tables, kit);
}

std::vector<std::string> kitPagesForChart(const Program& program, Paper paper) {
    // The chart step's latitude: 0 before the first chart.
    return kitPagesForLatitude(program.tables, program.time.latitudeRad, paper);
}

namespace {

// The zone's winter and summer offsets in the card's year (the moment's, or
// this year's), read at mid-January and mid-July; none past its tables.
std::optional<KitClock> kitClock(const ChartRequest& request) {
    const WallClock& wall = request.wallClock;
    if (!wall.read) return std::nullopt;
    const Observation& obs = request.observation;
    std::int64_t year = 0;
    if (request.planisphereSet) {
        year = static_cast<std::int64_t>(obs.year);
    } else {
        int month = 0, day = 0;
        civilFromDays(static_cast<std::int64_t>(std::time(nullptr)) / 86400, year, month, day);
    }
    const auto jan = wall.read(daysFromCivil(year, 1, 15) * 86400 + 12 * 3600);
    const auto jul = wall.read(daysFromCivil(year, 7, 15) * 86400 + 12 * 3600);
    if (!jan || !jul) return std::nullopt;
    KitClock c;
    c.zone = wall.zone;
    c.longitudeEast = -obs.longitude;
    c.longitudeText = angleText(obs.longitude, "O", "E");
    c.standardOffset = std::min(jan->offset, jul->offset);
    if (jan->offset != jul->offset) c.summerOffset = std::max(jan->offset, jul->offset);
    return c;
}

}  // namespace

void drawKit(const ChartRequest& request, const char* programPath,
             std::vector<std::string>& pages, std::string& windowCsv) {
    NullInput noKeys;
    NullOutput nothingShown;
    FileService files(defaultDataFolders(programPath), userConfigFolder());
    Platform platform(noKeys, nothingShown, files);
    auto program = std::make_unique<Program>(platform);
    loadTables(*program);
    // The card is not drawn without its aids: a missing "GUIAS" is reported.
    if (!program->tables.skyAids) {
        program->tables.skyAids = std::make_shared<const SkyAids>(loadSkyAids(files));
    }
    const Observation& obs = request.observation;
    KitSettings kit;
    kit.latitude = computeLatitudeRad(obs);
    kit.latitudeText = latitudeText(obs);
    kit.paper = request.paper;
    if (request.kitClock) kit.clock = kitClock(request);

    pages.clear();
    windowCsv.clear();
    double siderealAngle = 0;
    if (request.planisphereSet) {
        MonthTable months = program->tables.monthTable;
        months[14] = program->tables.monthTable[14];
        const double equinoxDays = computeEquinoxDays(obs, months);
        const double solarHours = mergeSolarTime(obs);
        siderealAngle = computeSiderealAngle(equinoxDays, solarHours);
        char moment[96];
        std::snprintf(moment, sizeof moment, "%d-%d-%d \xC2\xB7 %d h %d m HORA SOLAR \xC2\xB7 ",
                      static_cast<int>(obs.day), static_cast<int>(obs.month),
                      static_cast<int>(std::lround(obs.year)), static_cast<int>(obs.hour),
                      static_cast<int>(obs.minute));
        const std::string title = std::string(moment) + kit.latitudeText + ", " +
                                  angleText(obs.longitude, "O", "E");
        pages.push_back(planisphereSetSvg(program->tables, kit, siderealAngle, solarHours, title));
    } else {
        pages = planisphereKitSvg(program->tables, kit);
    }

    if (!request.csvFile.empty()) {
        const PlanisphereGeometry g = planisphereGeometry(kit.latitude, kitStarRadius(kit.paper));
        windowCsv = windowStarsCsv(starsInWindow(program->tables, g, siderealAngle));
    }
}

}  // namespace nv
