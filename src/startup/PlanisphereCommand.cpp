// The planisphere kit from the command line.
#include "startup/PlanisphereCommand.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>

#include "base/Numeric.h"
#include "chart/Planisphere.h"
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

bool writeWholeFile(const std::string& file, const std::string& text) {
    FileReplacement replacement;
    if (beginReplacement(std::filesystem::path(file), replacement) != 0) return false;
    return finishReplacement(replacement, text) == 0;
}

int writePdfFile(const PdfWriter& pdf, const std::vector<std::string>& pages,
                 const std::string& file, std::ostream& err) {
    if (!pdf) {
        err << "noctivisora-chart: --pdf " << file
            << ": this build writes no PDF (it was built without librsvg and cairo)\n";
        return 2;
    }
    std::string error;
    if (!pdf(pages, file, error)) {
        err << "noctivisora-chart: cannot write " << file << ": " << error << '\n';
        return 1;
    }
    return 0;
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

int runPlanisphereCommand(const ChartRequest& request, const char* programPath,
                          std::ostream& out, std::ostream& err, const PdfWriter& pdf) {
    NullInput noKeys;
    NullOutput nothingShown;
    FileService files(defaultDataFolders(programPath));
    Platform platform(noKeys, nothingShown, files);
    auto program = std::make_unique<Program>(platform);
    try {
        loadTables(*program);
    } catch (const ProgramError& e) {
        err << "noctivisora-chart: " << e.message << '\n';
        return 1;
    }
    const Observation& obs = request.observation;
    KitSettings kit;
    kit.latitude = computeLatitudeRad(obs);
    kit.latitudeText = latitudeText(obs);
    kit.paper = request.paper;

    std::vector<std::string> pages;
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

    int status = 0;
    auto cannotWrite = [&](const std::string& file) {
        err << "noctivisora-chart: cannot write " << file << '\n';
        status = 1;
    };
    if (!request.svgFile.empty()) {
        if (!writeWholeFile(request.svgFile, pages[0])) cannotWrite(request.svgFile);
        if (pages.size() > 1) {
            const std::string second = holderPageFile(request.svgFile);
            if (!writeWholeFile(second, pages[1])) cannotWrite(second);
        }
    }
    if (!request.pdfFile.empty()) {
        const int s = writePdfFile(pdf, pages, request.pdfFile, err);
        if (s != 0 && status == 0) status = s;
    }
    if (!request.csvFile.empty()) {
        const PlanisphereGeometry g = planisphereGeometry(kit.latitude, kitStarRadius(kit.paper));
        const std::string csv = windowStarsCsv(starsInWindow(program->tables, g, siderealAngle));
        if (request.csvFile == "-") {
            out << csv;
            out.flush();
            if (!out) cannotWrite("standard output");
        } else if (!writeWholeFile(request.csvFile, csv)) {
            cannotWrite(request.csvFile);
        }
    }
    return status;
}

}  // namespace nv
