// The screen-aspect calibration: three ellipses of the same height and
// different widths; the one the user finds roundest gives the screen scale,
// which is kept in "ESCL" for later runs.
#include "startup/Calibration.h"

#include <array>
#include <string>
#include <string_view>

#include "entry/LineEditor.h"
#include "help/HelpViewer.h"
#include "platform/Errors.h"
#include "screen/Numbers.h"

namespace nv {

namespace {

struct CalibrationCircle {
    double x, y, radius, aspect, horizontalScale;
};

constexpr std::array<CalibrationCircle, 3> kCalibrationCircles = {{
    {135, 130, 65, 0.403, 0.047},
    {308, 130, 59, 0.44, 0.043},
    {485, 130, 53, 0.495, 0.0384},
}};

constexpr std::string_view kNotSaved =
    "NO HE PODIDO GUARDAR LA ESCALA (ESCL); VALE PARA ESTA SESION. PULSA UNA TECLA";
static_assert(kNotSaved.size() <= 79);

}  // namespace

void calibrateScreen(Program& program) {
    Platform& io = program.io;
    ScreenScale& scale = program.tables.scale;
    io.setScreen(2);
    io.cls();
    showHelpFileLines(program, "T9");
    // Marks of one, two and three pixels to compare with the ellipses.
    for (int x : {550, 560, 561, 570, 571, 572}) io.pset(x, 69, 1);
    for (const CalibrationCircle& c : kCalibrationCircles) {
        io.circle(c.x, c.y, c.radius, 1, std::nullopt, std::nullopt, c.aspect);
    }
    io.locate(21, 17);
    io.printText("1                     2                     3");
    io.newLine();
    io.locate(25, 1);
    io.printText("ESCRIBE EL NUMERO DEL CIRCULO MAS PERFECTO: ");
    editLine(program);
    const double choice = textToNumber(program.shared.editBuffer);
    for (std::size_t i = 0; i < kCalibrationCircles.size(); ++i) {
        if (choice == static_cast<double>(i + 1)) {
            scale.horizontalScale = kCalibrationCircles[i].horizontalScale;
            scale.circleAspect = kCalibrationCircles[i].aspect;
        }
    }
    try {
        io.openFile('O', 1, "ESCL");
        io.writeNumber(1, scale.horizontalScale);
        io.writeComma(1);
        io.writeNumber(1, scale.circleAspect);
        io.writeLineEnd(1);
        io.closeAll();
    } catch (const ProgramError& error) {
        // The old file stays whole; the new scale serves this session, and
        // the user is told before the data entry clears the screen.
        io.output().logEvent("cannot write ESCL: " + error.message);
        io.printAt(25, 1, std::string(79, ' '));
        io.printAt(25, 1, kNotSaved);
        io.waitKey();
    }
}

}  // namespace nv
