// The chart step: the side panel with the data and the official time, the
// horizon circle, the compass, the seven bodies and the pass over the
// objects of the chart.
#include "chart/Chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/Numeric.h"
#include "chart/PreciseChart.h"
#include "chart/SkyPlaces.h"
#include "chart/Symbols.h"
#include "text/UtcOffset.h"

namespace nv {

namespace {

void printSolarTimeRows(Program& program) {
    Platform& io = program.io;
    const Observation& obs = program.observation;
    io.printLineAt(4, 64, " HORA SOLAR:");
    printPanelTime(io, 5, obs.hour, obs.minute, "");
}

void printDatePlaceRows(Program& program) {
    Platform& io = program.io;
    const Observation& obs = program.observation;
    io.printLineAt(1, 66, " FECHA:");
    printPanelDate(io, obs, "");
    io.printLineAt(11, 63, " LATITUD DEL LUGAR");
    io.locate(12, 63);
    io.printNumber(obs.latitudeDegrees);
    io.printText("Gr. ,");
    io.printNumber(std::fabs(basicInt(obs.latitudeMinutes)));
    io.printText("Min.");
    io.newLine();
    io.printLineAt(14, 63, "LONGITUD DEL LUGAR");
    io.locate(15, 63);
    io.printNumber(std::trunc(obs.longitude));
    io.printText("Gr. ,");
    io.printNumber(std::fabs(obs.longitudeMinutes));
    io.printText("Min.");
    io.newLine();
}

void printOfficialTimeRows(Program& program) {
    Platform& io = program.io;
    if (program.wallClock.ownPanel()) {
        io.printLineAt(7, 59, "HORA OFICIAL DEL LUGAR");
        printZoneTimeRows(io, program.wallClock, program.time.solarHours, "");
        return;
    }
    const OfficialTime& official = program.time.official;
    io.printLineAt(7, 59, "HORA OFICIAL EN ESPAÑA");
    io.locate(8, 61);
    io.printText("HORARIO DE ");
    io.printText(official.seasonWord);
    io.newLine();
    printPanelTime(io, 9, official.officialHour, official.officialMinute, "");
}

void drawCompass(Platform& io) {
    io.pset(547, 155);
    io.draw("U17D34U17R44L88");
    io.printLineAt(17, 69, "N");
    io.printLineAt(23, 69, "S");
    io.printLineAt(20, 62, "E");
    io.printLineAt(20, 76, "O");
}

// The places of the chart's objects, the Moon's phase and the sidereal
// angle: all of them for a whole chart, what moves for a time-lapse step.
void placeObjects(Program& program, bool wholeChart) {
    const auto place = wholeChart ? placeChartObjects : moveChartObjects;
    program.shared.moonPhase = place(program.tables, program.observation, program.time,
                                     program.sky, program.shared.lapseHours != 0, program.chart);
    program.shared.firstObject = 1;
}

// The pass over the objects: erase where needed, project and plot. The
// objects to draw are projected first, all together; the erasing and drawing
// then go object by object in increasing order.
void chartPass(Program& program) {
    Platform& io = program.io;
    SharedState& s = program.shared;
    const double scale = program.tables.scale.horizontalScale;
    const bool lapsing = s.lapseHours != 0;
    const bool firstLapseStep = std::fabs(s.lapseHours) <= std::fabs(s.lapseInterval);
    const bool wholeDay = std::fabs(s.lapseHours) >= 24;
    const auto drawn = [&](int i) { return i < 46 || !lapsing || wholeDay; };
    const ProjectionSite site = projectionSite(program.time.siderealAngle, program.time.latitudeRad);

    std::array<ProjectionJob, kObjectCount + 1> jobs;
    std::size_t count = 0;
    // In the precise sky the stars (which follow the bodies) may be placed
    // straight from the chart's site rather than by right ascension and declination.
    const bool starsFromSite = program.chart.stars == StarPlaces::fromSite;
    const int lastByEquator = starsFromSite ? kFirstStar - 1 : s.chartObjectCount;
    for (int i = s.firstObject; i <= lastByEquator; ++i) {
        if (!drawn(i)) continue;
        const auto index = static_cast<std::size_t>(i);
        const ChartObject& object = program.chart.objects[index];
        ProjectionJob& job = jobs[count++];
        job.rightAscension = object.rightAscension;
        job.declination = &refresh(program.chart.declinationTrig[index], object.declination);
        job.chartY = object.chartY;
    }
    projectObjects(site, jobs.data(), count);
    if (starsFromSite) {
        const std::size_t bodies = count;
        const int firstStar = std::max(s.firstObject, kFirstStar);
        for (int i = firstStar; i <= s.chartObjectCount; ++i) {
            if (!drawn(i)) continue;
            jobs[count++].chartY = program.chart.objects[static_cast<std::size_t>(i)].chartY;
        }
        projectPreciseStars(program.chart, firstStar, jobs.data() + bodies, count - bodies);
    }

    const SymbolLimits wholeSky(program.tables, 0);
    std::size_t next = 0;
    for (int i = s.firstObject; i <= s.chartObjectCount; ++i) {
        ChartObject& object = program.chart.objects[static_cast<std::size_t>(i)];
        // The whole-sky chart: only the pixel on the right is added.
        const bool bright = wholeSky.of(i).right;
        if (lapsing && object.chartX != kNotOnChart && (i < 46 || firstLapseStep)) {
            const ScreenPoint p = toScreen(object.chartX, object.chartY, scale);
            io.preset(p.x, p.y);
            if (bright) io.preset(p.x + 1, p.y);
            if (i == 1 || i == 2) drawSunMoonSymbol(program, i, p.x, p.y, true);
        }
        if (drawn(i)) {
            const ProjectionJob& job = jobs[next++];
            object.chartX = job.chartX;
            object.chartY = job.chartY;
            if (object.chartX == kNotOnChart) continue;
            const ScreenPoint p = toScreen(object.chartX, object.chartY, scale);
            io.pset(p.x, p.y);
            if (bright) io.pset(p.x + 1, p.y);
            if (i == 1 || i == 2) drawSunMoonSymbol(program, i, p.x, p.y, false);
        }
    }
}

}  // namespace

void printPanelTime(Platform& io, int row, double hours, double minutes, std::string_view tail) {
    io.locate(row, 63);
    io.printNumber(hours);
    io.printText("h. ,");
    io.printNumber(minutes);
    io.printText("m.");
    io.printText(tail);
    io.newLine();
}

void printZoneTimeRows(Platform& io, const WallClock& clock, double solarHours,
                       std::string_view tail) {
    // To the nearest minute, as the solar time is shown: the reading half a
    // minute later, its seconds dropped, carries across the hour, the day
    // and a change of the clocks alike.
    const std::optional<ZoneReading> reading = clock.read(clock.momentAt(solarHours) + 30);
    io.locate(8, 61);
    if (!reading) {
        // Past the zone's tables (its rules are known to 2037): no time is
        // better than a wrong one.
        std::string label = "ZONA SIN DATOS";
        label.resize(kZoneLabelWidth, ' ');
        io.printText(label);
        io.newLine();
        io.printLineAt(9, 61, std::string(kZoneLabelWidth, ' '));
        return;
    }
    std::string label = utcOffsetLabel(reading->offset);
    if (reading->summer) label += " VERANO";
    // Padded over a longer label of the step before.
    if (!tail.empty()) label.resize(kZoneLabelWidth, ' ');
    io.printText(label);
    io.newLine();
    printPanelTime(io, 9, reading->hour, reading->minute, tail);
}

void printPanelDate(Platform& io, const Observation& obs, std::string_view tail) {
    io.locate(2, 63);
    io.printNumber(obs.day);
    io.printText("-");
    io.printNumber(obs.month);
    io.printText("-");
    io.printNumber(cint(obs.year));
    io.printText(tail);
    io.newLine();
}

void drawChart(Program& program) {
    Platform& io = program.io;
    const Observation& obs = program.observation;
    const ScreenScale& scale = program.tables.scale;
    program.time.equinoxDays = computeEquinoxDays(obs, program.tables.monthTable);
    io.setScreen(2);
    io.cls();
    printSolarTimeRows(program);
    program.time.solarHours = mergeSolarTime(obs);
    printDatePlaceRows(program);
    program.time.official = computeOfficialTime(program.time.solarHours, obs.longitude, obs.month);
    program.wallClock.onChart = sameObservation(obs, program.wallClock.observation);
    program.wallClock.chartSolarHours = program.time.solarHours;
    printOfficialTimeRows(program);
    if (program.sky.precise) printPreciseMark(io);
    io.circle(5000 * scale.horizontalScale, 95, 5000 * scale.horizontalScale, std::nullopt,
              std::nullopt, std::nullopt, scale.circleAspect);
    program.shared.focusX = 0.5;
    program.shared.focusY = 0.5;
    program.shared.zoomLevel = 0;
    if (std::fabs(obs.latitudeDegrees) <= 85) drawCompass(io);
    program.time.latitudeRad = computeLatitudeRad(obs);
    placeObjects(program, true);
    chartPass(program);
}

void resumeChartForLapse(Program& program) {
    placeObjects(program, false);
    chartPass(program);
}

void completeLapse(Program& program) { chartPass(program); }

}  // namespace nv
