// Option 4: the user picks a constellation by its number in the list of
// "TEXTO6" and its stars on the chart blink, or a message says why none can.
#include "options/Constellation.h"

#include "base/Numeric.h"
#include "chart/Symbols.h"
#include "entry/LineEditor.h"
#include "help/HelpViewer.h"
#include "options/MainMenu.h"
#include "options/Options.h"
#include "options/Zoom.h"
#include "screen/Numbers.h"

namespace nv {

namespace {

constexpr const char* kNumberPrompt = "ESCRIBE EL NUMERO DE LA CONSTELACION ELEGIDA: ";
constexpr const char* kNotInZone = "ESA CONSTELACION NO ESTA EN ESTA ZONA DEL CIELO.";
constexpr const char* kNoBrightStar =
    "NO HAY NINGUNA ESTRELLA DE ESA CONSTELACION DE MAGNITUD < 3.5;";
constexpr const char* kBlinking = "ES LA QUE ESTA INTERMITENTE";

// Each half-cycle of the blinking waits this long, so the eye can follow it.
constexpr int kBlinkPauseMs = 40;

// Asks for the number until it is one of the list's; Esc while it is typed
// shows help topic 8.
int readConstellationNumber(Program& program) {
    Platform& io = program.io;
    for (;;) {
        program.shared.helpTopic = 8;
        io.printAt(25, 60, "Esc. -  EXPLICACION");
        io.printAt(25, 1, kNumberPrompt);
        editLine(program);
        const int n = constellationNumberFromInput(textToNumber(program.shared.editBuffer));
        if (n != 0) return n;
        io.beep();
        io.printAt(25, 46, "    ");
    }
}

ScreenPoint memberPoint(const Program& program, int object) {
    const ChartObject& star = program.chart.objects[static_cast<std::size_t>(object)];
    return toScreen(star.chartX, star.chartY, program.tables.scale.horizontalScale);
}

// All members together, one pixel left of their plotted point; the last
// half-cycle leaves those pixels off.
void blinkMembers(Program& program, const ConstellationMembers& members) {
    Platform& io = program.io;
    for (int k = 2; k <= 20; ++k) {
        io.pause(kBlinkPauseMs);
        for (int j = 1; j <= members.foundCount; ++j) {
            const ScreenPoint p = memberPoint(program, members.memberList[j]);
            io.pset(p.x - 1, p.y, k % 2);
        }
    }
}

// Puts the left pixel back where it belongs to the star's symbol at this level.
void restoreLeftPixels(Program& program, const ConstellationMembers& members) {
    for (int j = 1; j <= members.foundCount; ++j) {
        const int m = members.memberList[j];
        if (starSymbol(program.tables, program.shared.zoomLevel, m).left) {
            const ScreenPoint p = memberPoint(program, m);
            program.io.pset(p.x - 1, p.y, 1);
        }
    }
}

}  // namespace

int constellationNumberFromInput(double typed) {
    if (typed > kConstellationCount || typed < 1) return 0;
    return cint(typed);
}

ConstellationMembers collectMembers(Program& program, const std::string& abbreviation) {
    ConstellationMembers members;
    const Tables& tables = program.tables;
    const SharedState& s = program.shared;
    const auto add = [&members](int i) { members.memberList[++members.foundCount] = i; };

    for (int i = 1; i <= s.chartObjectCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (!belongsToConstellation(tables.astro[index].objectName, abbreviation)) continue;
        members.memberSeen = true;
        if (program.chart.objects[index].chartX != kNotOnChart) add(i);
    }

    // Few members on the chart: look among the bright stars it does not hold.
    if (s.zoomLevel == 0 && members.foundCount > 10) return members;
    for (int i = s.chartObjectCount + 1; i <= kBrightStarLimit; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (!belongsToConstellation(tables.astro[index].objectName, abbreviation)) continue;
        ChartObject& object = program.chart.objects[index];
        members.memberSeen = true;
        projectObject(object.rightAscension, object.declination, program.time.siderealAngle,
                      program.time.latitudeRad, object.chartX, object.chartY);
        if (object.chartX == kNotOnChart) continue;
        // The projection is in whole-sky units; an enlarged chart shows the
        // star where its zones take it, or not at all.
        if (!enlargeThroughZones(program.zoom, tables.scale.horizontalScale, 1, s.zoomLevel,
                                 object.chartX, object.chartY)) {
            continue;
        }
        add(i);
    }
    return members;
}

void locateConstellation(Program& program) {
    Platform& io = program.io;
    for (;;) {
        io.cls();
        showHelpFileLines(program, "TEXTO6");
        const int n = readConstellationNumber(program);

        io.cls();
        io.putBlock(0, 0, program.shared.savedChart);
        io.printAt(25, 1, "ESPERA UN POCO");
        const ConstellationMembers members =
            collectMembers(program, program.tables.constellations[static_cast<std::size_t>(n)]);

        if (members.foundCount == 0) {
            io.printAt(25, 1, members.memberSeen ? kNotInZone : kNoBrightStar);
        } else {
            io.printAt(25, 1, kBlinking);
            blinkMembers(program, members);
            restoreLeftPixels(program, members);
            io.printAt(25, 1, std::string(28, ' '));
        }

        io.printAt(25, 62, " QUIERES OTRA? ");
        askYesNo(program);
        const std::string& answer = program.shared.editBuffer;
        if (answer == "N" || answer == "n") return;
    }
}

}  // namespace nv
