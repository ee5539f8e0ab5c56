// Option 0, the time-lapse: the sky turns in steps of a chosen number of
// hours until a whole day has passed or the user presses F. Each step
// rewrites the side panel and lets the chart pass move the brightest objects.
#include "options/TimeLapse.h"

#include <cmath>
#include <string>
#include <string_view>

#include "chart/Chart.h"
#include "entry/LineEditor.h"
#include "ephemeris/Numeric.h"
#include "help/HelpViewer.h"
#include "options/Options.h"
#include "platform/Numbers.h"

namespace nv {

namespace {

constexpr std::string_view kIntervalPrompt = "INTERVALO EN HORAS (DE -24 A 24): ";
constexpr std::string_view kStopMessage =
    "PARA PARAR EL GIRO PULSA LA TECLA F Y ESPERA A QUE SE COMPLETE ESTE INTERVALO";
static_assert(kIntervalPrompt.size() == 34);
static_assert(kStopMessage.size() == 77);

// Time between two steps, so that the motion can be followed and F pressed.
constexpr int kStepMilliseconds = 500;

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
void printSolarTime(Platform& io, double timeOfDay) {
    double hours = basicInt(timeOfDay);
    int minutes = cint(60 * (timeOfDay - hours));
    if (minutes == 60) {
        minutes = 0;
        hours = hours >= 23 ? 0 : hours + 1;
    }
    printPanelTime(io, 5, hours, minutes, "   ");
}

}  // namespace

void rollDate(Observation& observation, double interval, double timeOfDay,
              const MonthTable& months) {
    Observation& o = observation;
    auto monthLength = [&months](double month) {
        return months[static_cast<std::size_t>(12 + cint(month))];
    };
    if (interval > timeOfDay) {
        o.day += 1;
        if (o.day > monthLength(o.month)) {
            o.day = 1;
            o.month += 1;
            if (o.month == 13) {
                o.month = 1;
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
            if (o.month == 0) {
                o.month = 12;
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
    advanceHours(time, s.lapseInterval);
    // The season follows the month held before this step's roll-over.
    time.official = computeOfficialTime(time.solarHours, obs.longitude, obs.month);
    printOfficialTime(io, time.official);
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
