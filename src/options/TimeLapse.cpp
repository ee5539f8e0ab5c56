// Option 0, the time-lapse: the sky turns in steps of a chosen number of
// hours until a whole day has passed or the user presses F. Each step
// rewrites the side panel and lets the chart pass move the brightest objects.
#include "options/TimeLapse.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "base/Numeric.h"
#include "chart/Chart.h"
#include "entry/LineEditor.h"
#include "help/HelpViewer.h"
#include "options/Options.h"
#include "screen/Numbers.h"

namespace nv {

namespace {

constexpr std::string_view kIntervalPrompt = "INTERVALO EN HORAS (DE -24 A 24): ";
constexpr std::string_view kStopMessage =
    "PARA PARAR EL GIRO PULSA LA TECLA F Y ESPERA A QUE SE COMPLETE ESTE INTERVALO";
static_assert(kIntervalPrompt.size() == 34);
static_assert(kStopMessage.size() == 77);

// Time between two steps, so that the motion can be followed and F pressed.
constexpr int kStepMilliseconds = 500;

// Ten additions of 2.4 h give 23.999... h, not 24: a total this close to a
// whole day is the whole day, so that a lapse takes the smallest n steps with
// n x |interval| >= 24 and an exact divisor of 24 ends at 24 h.
constexpr double kWholeDayTolerance = 1e-9;

// Reads the interval until it lies in -24..24; a refusal beeps and blanks
// the start of the row before asking again.
double readInterval(Program& program) {
    Platform& io = program.io;
    for (;;) {
        program.shared.helpTopic = 0;
        io.printAt(25, 1, kIntervalPrompt);
        editLine(program);
        const double interval = textToNumber(program.shared.editBuffer);
        if (interval >= -24 && interval <= 24) return interval;
        io.beep();
        io.printAt(25, 1, std::string(38, ' '));
    }
}

void printOfficialTime(Platform& io, const OfficialTime& official) {
    // "VERANO" padded so that it covers the longer "INVIERNO".
    io.printLineAt(8, 72, official.seasonWord == "VERANO" ? "VERANO  " : "INVIERNO");
    printPanelTime(io, 9, official.officialHour, official.officialMinute, "   ");
}

// The solar time of day; minutes that round to 60 are carried into the hour
// (as the official time does), so 21 h 59.7 m reads 22 h 0 m, not 21 h 60 m.
// In the last minute of the day there is no hour to carry into without a new
// date, so 23 h 59.7 m reads 23 h 59 m, beside the date it belongs to.
void printSolarTime(Platform& io, double timeOfDay) {
    double hours = basicInt(timeOfDay);
    int minutes = cint(60 * (timeOfDay - hours));
    if (minutes == 60) {
        if (hours >= 23) {
            minutes = 59;
        } else {
            minutes = 0;
            hours += 1;
        }
    }
    printPanelTime(io, 5, hours, minutes, "   ");
}

}  // namespace

void rollDate(Observation& observation, double interval, double timeOfDay,
              const MonthTable& months) {
    Observation& o = observation;
    // A month typed with a fraction rounds to its table entry, kept within
    // the twelve lengths (and entry 12 for the month 0 met going back).
    auto monthLength = [&months](double month) {
        return months[static_cast<std::size_t>(12 + std::clamp(cint(month), 0, 12))];
    };
    if (interval > timeOfDay) {
        o.day += 1;
        if (o.day > monthLength(o.month)) {
            o.day = 1;
            o.month += 1;
            if (cint(o.month) >= 13) {
                o.month -= 12;
                o.year += 1;
            }
        }
    } else if (interval <= 0 && -interval >= 24 - timeOfDay) {
        o.day -= 1;
        if (o.day < 1) {
            o.month -= 1;
            // Month 0 reads a table entry that is not a length; it is replaced
            // by December's 31 just below.
            o.day = monthLength(o.month);
            if (cint(o.month) <= 0) {
                o.month += 12;
                o.day = 31;
                o.year -= 1;
            }
        }
    }
}

void lapseStep(Program& program) {
    Platform& io = program.io;
    SharedState& s = program.shared;
    Observation& obs = program.observation;
    TimeBase& time = program.time;

    s.lapseHours += s.lapseInterval;
    if (std::fabs(std::fabs(s.lapseHours) - 24) < kWholeDayTolerance) {
        s.lapseHours = std::copysign(24.0, s.lapseHours);
    }
    advanceHours(time, s.lapseInterval);
    // The season follows the month held before this step's roll-over.
    time.official = computeOfficialTime(time.solarHours, obs.longitude, obs.month);
    if (program.wallClock.ownPanel()) {
        printZoneTimeRows(io, program.wallClock, time.solarHours, "   ");
    } else {
        printOfficialTime(io, time.official);
    }
    const double timeOfDay = time.solarHours - 24 * basicInt(time.solarHours / 24);
    printSolarTime(io, timeOfDay);
    rollDate(obs, s.lapseInterval, timeOfDay, program.tables.monthTable);
    printPanelDate(io, obs, " ");
    resumeChartForLapse(program);
}

void runTimeLapse(Program& program) {
    Platform& io = program.io;
    SharedState& s = program.shared;

    // The introduction only until a lapse has left a non-zero total.
    if (s.lapseHours == 0) {
        io.cls();
        showHelpFileLines(program, "TEXTO2");
        io.waitKey();
    }
    s.lapseHours = 0;
    io.cls();
    io.putBlock(0, 0, s.savedChart);

    s.lapseInterval = readInterval(program);
    io.printAt(25, 1, kStopMessage);

    while (std::fabs(s.lapseHours) < 24) {
        const std::string key = io.inkey();
        if (key == "F" || key == "f") {
            // Stop: the fainter objects come back at the time reached.
            s.lapseHours = 25;
            io.printAt(25, 1, std::string(77, ' '));
            s.firstObject = 46;
            completeLapse(program);
            continue;
        }
        lapseStep(program);
        if (s.lapseHours == 0) return;  // an interval of 0 makes one step
        if (std::fabs(s.lapseHours) < 24) io.pause(kStepMilliseconds);
    }
}

}  // namespace nv
