// Option 2, identify the object under the circle: the user moves a small
// circle over the chart with the arrow keys and presses 0; the first object
// under it is named on row 25 with its magnitude, right ascension and
// declination, and its pixel blinks.
#include "options/Identify.h"

#include <algorithm>
#include <string_view>

#include "base/Numeric.h"
#include "chart/Symbols.h"
#include "help/HelpViewer.h"
#include "options/MainMenu.h"
#include "options/Options.h"
#include "screen/Numbers.h"

namespace nv {

namespace {

constexpr std::string_view kInstruction =
    "UNA VEZ SITUADO EL CIRCULO, PULSA LA TECLA  0  PARA OBTENER LOS DATOS DEL ASTRO";
constexpr std::string_view kSearching =
    "ESPERA, QUE LO ESTOY BUSCANDO                                                  ";
constexpr std::string_view kMoveBetter = "  SITUA MEJOR EL CIRCULO Y PULSA LA TECLA 0";
static_assert(kInstruction.size() == 79);
static_assert(kSearching.size() == 79);
static_assert(kMoveBetter.size() == 43);

constexpr double kTolerance = 9e-05;
// Before each change of the blinking pixel.
constexpr int kBlinkPauseMilliseconds = 30;

// The cursor picture: a circle of radius 5 with the default aspect, taken
// as the 11 x 5 block around its centre.
void captureCursorImage(Program& program, CircleCursor& cursor) {
    program.io.circle(10, 10, 5, 1);
    program.io.getBlock(5, 8, 15, 12, cursor.cursorImage);
}

// Shows the circle, or removes it and restores the chart beneath.
void toggleCircle(Program& program, const CircleCursor& cursor) {
    program.io.putBlock(cint(cursor.circleX - 5), cint(cursor.circleY - 2), cursor.cursorImage);
}

// Arrow keys move the circle, "+" and "-" choose the step, 0 ends.
void moveCircle(Program& program, CircleCursor& cursor) {
    Platform& io = program.io;
    cursor.moveStep = 1;
    for (;;) {
        const std::string k = io.waitKey() + "A";
        if (k == "0A") return;
        const int c = static_cast<unsigned char>(k[1]);
        if (c == scan::kDown || c == scan::kLeft || c == scan::kRight || c == scan::kUp) {
            toggleCircle(program, cursor);
            moveCircleBy(cursor, c);
            toggleCircle(program, cursor);
        }
        if (k == "-A") cursor.moveStep = 1;
        if (k == "+A") cursor.moveStep = 12;
        // Keys typed ahead or repeated by a held key are dropped.
        for (int i = 0; i < 15; ++i) io.inkey();
    }
}

// Prints the result line of object i on row 25; gives the column after it.
int printResultLine(Program& program, int i) {
    Platform& io = program.io;
    const auto index = static_cast<std::size_t>(i);
    const ResultLine line =
        formatResultLine(program.tables.astro[index], program.chart.objects[index], i);
    io.printAt(25, 1, std::string(79, ' '));
    if (line.glyph != 0) {
        drawGlyph(program, line.glyph, 0, 191);
        io.locate(25, 2);
    } else {
        io.locate(25, 1);
    }
    io.printText(line.text);
    return io.cursorRow() == 25 ? io.cursorColumn() : 81;
}

void blinkPixel(Program& program, int i) {
    const ChartObject& object = program.chart.objects[static_cast<std::size_t>(i)];
    const ScreenPoint p =
        toScreen(object.chartX, object.chartY, program.tables.scale.horizontalScale);
    for (int k = 2; k <= 13; ++k) {
        program.io.pause(kBlinkPauseMilliseconds);
        program.io.pset(p.x, p.y, k % 2);
    }
}

// The question after an identification; true for another one. It stands
// at column 70 of row 25, or right after a result line that reaches there;
// when the line leaves no room it goes on row 24, left of the help hint, in
// the panel's free corner. It never covers the answer.
bool askForAnother(Program& program, int lineEnd) {
    Platform& io = program.io;
    constexpr std::string_view kQuestion = " OTRO? ";
    constexpr int kQuestionColumn = 70;
    constexpr int kLastColumn = 79;  // column 80 would wrap the cursor
    constexpr int kRowAboveColumn = 61;
    const int column = std::max(kQuestionColumn, lineEnd);
    const bool onLine = column + static_cast<int>(kQuestion.size()) - 1 <= kLastColumn;
    io.printAt(24, 68, "Esc - Ayuda");
    program.shared.helpTopic = 5;
    if (onLine) {
        io.printAt(25, column, kQuestion);
    } else {
        io.printAt(24, kRowAboveColumn, kQuestion);
    }
    askYesNo(program);
    program.shared.helpTopic = 10;
    const int written = onLine ? column + static_cast<int>(kQuestion.size()) - 1 : lineEnd - 1;
    io.printAt(25, 1, std::string(static_cast<std::size_t>(std::clamp(written, 75, 80)), ' '));
    if (onLine) {
        io.printAt(24, 68, std::string(11, ' '));
    } else {
        io.printAt(24, kRowAboveColumn, std::string(18, ' '));
    }
    const std::string& answer = program.shared.editBuffer;
    return answer != "N" && answer != "n";
}

}  // namespace

void moveCircleBy(CirclePosition& cursor, int scanCode) {
    double& x = cursor.circleX;
    double& y = cursor.circleY;
    const double step = cursor.moveStep;
    switch (scanCode) {
        case scan::kDown:
            y = 190 - step > y ? y + step : 189;
            break;
        case scan::kLeft:
            x = step + 4 < x ? x - step : 5;
            break;
        case scan::kRight:
            x = 635 - step > x ? x + step : 634;
            break;
        case scan::kUp:
            y = step + 1 < y ? y - step : 2;
            break;
        default:
            break;
    }
}

int findObjectUnderCircle(const ChartObjects& objects, int count, double focusX, double focusY) {
    for (int i = 1; i <= count; ++i) {
        const ChartObject& object = objects[static_cast<std::size_t>(i)];
        if (object.chartX == kNotOnChart) continue;
        const double dx = object.chartX / 10000.0 - focusX;
        const double dy = object.chartY / 10000.0 - focusY;
        if (dx * dx + dy * dy < kTolerance) return i;
    }
    return 0;
}

ResultLine formatResultLine(const AstroObject& object, const ChartObject& place, int index) {
    ResultLine line;
    const std::string& name = object.objectName;
    std::string& t = line.text;
    // A star's name starts with a digit or with the code letter of a Greek
    // letter, "A" to "X"; any other first character is shown as it stands.
    if (index > 7 && !name.empty() && name[0] >= 'A' && name[0] < 'A' + kGlyphCount) {
        line.glyph = name[0] - 'A' + 1;
        t = name.substr(1);
    } else {
        t = name;
    }
    t += " " + object.aliasName + ",";
    if (index > 7) {
        t += " Magn.:" + formatUsing("##.##", object.magnitudeHundredths / 100.0) + ",";
    }

    // Right ascension in hours and minutes to the hundredth. Minutes that
    // round up to 60 are carried into the hour, so 5 h 59.999 m reads 6 h 0 m.
    const double h = 12 * place.rightAscension / PI;
    double wholeHours = basicInt(h);
    double minuteHundredths = basicInt((h - wholeHours) * 6000 + 0.5);
    if (minuteHundredths >= 6000) {
        minuteHundredths -= 6000;
        wholeHours = wholeHours >= 23 ? 0 : wholeHours + 1;
    }
    t += "Asc. Rec.:" + formatNumber(wholeHours) + "h.";
    t += formatNumber(minuteHundredths / 100) + "m.";

    // Declination in degrees (cut toward zero) and whole minutes. Minutes
    // that come out as 60 are carried into the degrees, so an exact -23
    // degrees reads -23 gr. 0 m. rather than -22 gr. 60 m.
    const double d = 180 * place.declination / PI;
    const double hundredths = basicInt((d - basicInt(d)) * 6000 + 0.5);
    double wholeDegrees = 0;
    int minutes = 0;
    if (d > 0) {
        wholeDegrees = basicInt(d);
        minutes = cint(hundredths / 100);
        if (minutes == 60) {
            wholeDegrees += 1;
            minutes = 0;
        }
    } else if (d < 0) {
        wholeDegrees = basicInt(d) + 1;  // toward zero
        minutes = cint(60 - hundredths / 100);
        if (minutes == 60) {
            wholeDegrees -= 1;
            minutes = 0;
        }
    }
    // A southern declination above -1 degree would print its degrees as a
    // bare 0; "-0" keeps the sign visible.
    const std::string degrees =
        d < 0 && wholeDegrees == 0 ? std::string("-0 ") : formatNumber(wholeDegrees);
    t += ",Dec:" + degrees + "gr." + formatNumber(minutes) + "m.";
    return line;
}

void identifyObject(Program& program) {
    Platform& io = program.io;
    SharedState& s = program.shared;
    CircleCursor cursor;
    captureCursorImage(program, cursor);

    io.cls();
    showHelpFileLines(program, "TEXTO5");
    io.waitKey();

    cursor.circleX = 319;
    cursor.circleY = 95;
    io.cls();
    io.putBlock(0, 0, s.savedChart);
    toggleCircle(program, cursor);

    for (;;) {
        io.printAt(25, 1, kInstruction);
        int found = 0;
        for (;;) {
            moveCircle(program, cursor);
            s.focusX = cursor.circleX / (10000 * program.tables.scale.horizontalScale);
            s.focusY = (190 - cursor.circleY) / 190;
            io.printAt(25, 1, kSearching);
            found = findObjectUnderCircle(program.chart.objects, s.chartObjectCount, s.focusX, s.focusY);
            if (found != 0) break;
            io.printAt(25, 1, kMoveBetter);
        }
        const int lineEnd = printResultLine(program, found);
        blinkPixel(program, found);
        if (!askForAnother(program, lineEnd)) {
            toggleCircle(program, cursor);
            return;
        }
    }
}

}  // namespace nv
