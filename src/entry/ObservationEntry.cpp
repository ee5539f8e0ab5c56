// The data entry screen: the date, the local mean solar time, the latitude
// and the longitude, each group checked and asked again after a beep.
#include "entry/ObservationEntry.h"

#include <cmath>
#include <string>

#include "base/Numeric.h"
#include "entry/LineEditor.h"
#include "screen/Numbers.h"

namespace nv {

namespace {

// Prints a prompt with no line end and reads the answer as a number. The
// answers are single-precision reals, so they are rounded to float: a day
// typed as 30.00000001 is 30.
double ask(Program& program, int row, int column, const char* prompt) {
    program.io.locate(row, column);
    program.io.printText(prompt);
    editLine(program);
    return static_cast<float>(textToNumber(program.shared.editBuffer));
}

bool divisible(double year, double n) {
    const double q = year / n;
    return q == std::floor(q);
}

}  // namespace

void resetForNewObservation(Program& program) {
    SharedState& s = program.shared;
    s.chartObjectCount = 120;
    s.zoomLevel = 0;
    s.focusX = 0.5;
    s.focusY = 0.5;
    s.lapseHours = 0;
    s.lapseInterval = 0;
    program.tables.monthTable[14] = 28;
    program.zoom.frameCaptured = false;
}

namespace {

void enterDate(Program& program) {
    Platform& io = program.io;
    Observation& obs = program.observation;
    MonthTable& months = program.tables.monthTable;
    for (;;) {
        io.printLineAt(2, 12, "==================================================");
        program.shared.helpTopic = 1;
        io.printLineAt(4, 18, "FECHA:");
        obs.day = ask(program, 5, 10, "DIA: ");
        obs.month = ask(program, 5, 20, "MES: ");
        obs.year = ask(program, 5, 30, "AÑO: ");
        if (acceptDate(obs, months)) return;
        io.beep();
        io.printLineAt(5, 12, std::string(35, ' ').c_str());
    }
}

void enterSolarTime(Program& program) {
    Platform& io = program.io;
    Observation& obs = program.observation;
    for (;;) {
        program.shared.helpTopic = 2;
        io.printLineAt(7, 14, "HORA SOLAR:");
        obs.hour = ask(program, 8, 10, "HORA: ");
        obs.minute = ask(program, 8, 25, "MINUTOS: ");
        if (acceptSolarTime(obs)) return;
        io.beep();
        io.printLineAt(8, 14, std::string(36, ' ').c_str());
    }
}

void enterLatitude(Program& program) {
    Platform& io = program.io;
    Observation& obs = program.observation;
    for (;;) {
        program.shared.helpTopic = 3;
        io.printLineAt(10, 10, "LATITUD DEL LUGAR DE OBSERVACION: (NORTE POSITIVA, SUR NEGATIVA)");
        obs.latitudeDegrees = ask(program, 11, 10, "GRADOS: ");
        obs.latitudeMinutes = ask(program, 11, 25, "MINUTOS: ");
        if (acceptLatitude(obs)) return;
        io.beep();
        io.printLineAt(11, 10, std::string(43, ' ').c_str());
    }
}

void enterLongitude(Program& program) {
    Platform& io = program.io;
    Observation& obs = program.observation;
    for (;;) {
        program.shared.helpTopic = 4;
        io.printLineAt(13, 14, "LONGITUD DEL LUGAR: (ESTE NEGATIVA, OESTE POSITIVA)");
        const double degrees = ask(program, 14, 10, "GRADOS: ");
        obs.longitudeMinutes = ask(program, 14, 25, "MINUTOS: ");
        program.shared.helpTopic = 0;
        if (acceptLongitude(obs, degrees)) return;
        io.beep();
        io.printLineAt(14, 10, std::string(34, ' ').c_str());
    }
}

}  // namespace

bool acceptDate(const Observation& obs, MonthTable& months) {
    months[14] = isLeapYear(obs.year) ? 29 : 28;
    return obs.month >= 1 && obs.month <= 12 && obs.day >= 1 &&
           obs.day <= months[static_cast<std::size_t>(12 + cint(obs.month))] &&
           obs.year >= kFirstYear && obs.year <= kLastYear;
}

bool acceptSolarTime(const Observation& obs) {
    return obs.hour >= 0 && obs.hour < 24 && obs.minute >= 0 && obs.minute < 60;
}

bool acceptLatitude(Observation& obs) {
    if (obs.latitudeDegrees < 0) obs.latitudeMinutes = -obs.latitudeMinutes;
    return obs.latitudeDegrees >= -90 && obs.latitudeDegrees <= 90 && obs.latitudeMinutes > -60 &&
           obs.latitudeMinutes < 60 &&
           std::fabs(obs.latitudeDegrees + obs.latitudeMinutes / 60) <= 90;
}

bool acceptLongitude(Observation& obs, double degrees) {
    if (degrees < 0) obs.longitudeMinutes = -obs.longitudeMinutes;
    obs.longitude = degrees + obs.longitudeMinutes / 60;
    return obs.longitude >= -180 && obs.longitude <= 180 && obs.longitudeMinutes > -60 &&
           obs.longitudeMinutes < 60;
}

bool isLeapYear(double year) {
    return (divisible(year, 4) && !divisible(year, 100)) || divisible(year, 400);
}

void enterObservation(Program& program) {
    Platform& io = program.io;
    resetForNewObservation(program);
    program.observation = Observation{};
    io.setScreen(0);
    io.setColor(7);
    io.cls();
    io.setScreen(2);
    io.printLineAt(1, 12, "DATOS INICIALES DEL MOMENTO Y LUGAR DE OBSERVACION");
    io.printLineAt(20, 10, "DESPUES DE ESCRIBIR CADA DATO PULSA RETURN");
    io.printLineAt(23, 30, "Esc. AYUDA");
    enterDate(program);
    enterSolarTime(program);
    enterLatitude(program);
    enterLongitude(program);
}

}  // namespace nv
