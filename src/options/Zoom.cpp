// Option 3: the user moves a rectangle over the chart and the zone under it
// is drawn again at twice the scale, with the fainter stars of the new level.
#include "options/Zoom.h"

#include <string>

#include "base/Numeric.h"
#include "chart/Symbols.h"
#include "help/HelpViewer.h"
#include "options/Options.h"

namespace nv {

namespace {

constexpr const char* kZoneInstruction =
    "UNA VEZ ELEGIDA LA ZONA, PULSA LA TECLA  0  PARA OBTENER LA AMPLIACION";

// The rectangle's outline, taken once after each data entry from a cleared
// screen and put by exclusive-or from then on.
void captureZoneFrame(Program& program) {
    Platform& io = program.io;
    io.cls();
    io.pset(160, 47);
    io.draw("R318D94L318U94");
    io.getBlock(160, 47, 478, 141, program.zoom.zoneFrame);
    program.zoom.frameCaptured = true;
}

}  // namespace

void toggleZone(Program& program, const ZoneCursor& cursor) {
    program.io.putBlock(cint(cursor.zoneX - 159), cint(cursor.zoneY - 47), program.zoom.zoneFrame);
}

void moveZone(Program& program, ZoneCursor& cursor) {
    Platform& io = program.io;
    for (;;) {
        const std::string k = io.waitKey() + "A";
        if (k == "0A") return;
        // An extended key is a zero byte and its scan code; an ordinary key
        // leaves the appended "A" in second place.
        const int code = static_cast<unsigned char>(k[1]);
        ZoneMove move{};
        bool arrow = true;
        switch (code) {
            case scan::kDown:
                move = ZoneMove::Down;
                break;
            case scan::kLeft:
                move = ZoneMove::Left;
                break;
            case scan::kRight:
                move = ZoneMove::Right;
                break;
            case scan::kUp:
                move = ZoneMove::Up;
                break;
            default:
                arrow = false;
                break;
        }
        if (arrow) {
            // Off at the old place, on at the new one, also when held at a bound.
            toggleZone(program, cursor);
            moveZoneCentre(cursor, move);
            toggleZone(program, cursor);
        }
        if (k == "-A") cursor.zoneStep = 1;
        if (k == "+A") cursor.zoneStep = 12;
        // Keys typed ahead or repeated while a key is held are dropped.
        for (int i = 0; i < 15; ++i) io.inkey();
    }
}

void enlargeChart(Program& program) {
    Platform& io = program.io;
    const Tables& tables = program.tables;
    const SharedState& s = program.shared;
    const int level = s.zoomLevel;
    const auto L = static_cast<std::size_t>(level);
    const double scale = tables.scale.horizontalScale;
    const double latitude = program.time.latitudeRad;
    const int firstNew = s.chartObjectCount - tables.zoomExtraObjects[L] + 1;
    const SymbolLimits symbols(tables, level);
    for (int i = 1; i <= s.chartObjectCount; ++i) {
        ChartObject& object = program.chart.objects[static_cast<std::size_t>(i)];
        // Never above the horizon at this latitude: no projection needed.
        if (object.declination < latitude - PI / 2 || object.declination > latitude + PI / 2) {
            object.chartX = kNotOnChart;
            continue;
        }
        const bool isNew = i >= firstNew;
        if (isNew) {
            projectObject(object.rightAscension, object.declination, program.time.siderealAngle,
                          latitude, object.chartX, object.chartY);
        }
        if (object.chartX == kNotOnChart) continue;
        // A new object is in whole-sky units and passes every zone chosen so
        // far; one of the chart before only this level's.
        if (!enlargeThroughZones(program.zoom, scale, isNew ? 1 : level, level, object.chartX,
                                 object.chartY)) {
            continue;
        }
        const ScreenPoint p = toScreen(object.chartX, object.chartY, scale);
        io.pset(p.x, p.y);
        if (i == 1 || i == 2) {
            drawSunMoonSymbol(program, i, p.x, p.y, false);
            continue;
        }
        drawStarSymbol(io, symbols.of(i), p.x, p.y);
    }
}

void zoomIntoZone(Program& program) {
    Platform& io = program.io;
    SharedState& s = program.shared;
    const double scale = program.tables.scale.horizontalScale;
    // The per-level tables end at level 10: a further enlargement is refused
    // with a beep, and the chart comes back as it was.
    if (s.zoomLevel >= kZoomLevels) {
        io.cls();
        io.putBlock(0, 0, s.savedChart);
        io.beep();
        return;
    }
    if (s.zoomLevel == 0 || !program.zoom.frameCaptured) {
        captureZoneFrame(program);
        io.cls();
        showHelpFileLines(program, "TEXTO4");
        io.waitKey();
    }
    io.cls();
    io.putBlock(0, 0, s.savedChart);
    s.zoomLevel += 1;
    const auto L = static_cast<std::size_t>(s.zoomLevel);

    ZoneCursor cursor;
    toggleZone(program, cursor);
    io.locate(25, 1);
    io.printText(kZoneInstruction);
    cursor.zoneStep = 1;
    moveZone(program, cursor);

    program.zoom.zoneCentreX[L] = zoneCentreFractionX(cursor.zoneX, scale);
    program.zoom.zoneCentreY[L] = zoneCentreFractionY(cursor.zoneY);
    s.chartObjectCount += program.tables.zoomExtraObjects[L];
    io.cls();
    enlargeChart(program);
}

}  // namespace nv
