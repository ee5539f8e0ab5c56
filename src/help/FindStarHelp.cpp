// The help pages of option 1: how a name is typed, and the Greek alphabet
// with the key for each letter. Shown by the option itself and by the help
// topic on star names.
#include "help/FindStarHelp.h"

#include <cstddef>

#include "catalogue/DataChecks.h"
#include "chart/Symbols.h"

namespace nv {

void showFindStarHelp(Program& program, bool withIntroduction) {
    Platform& io = program.io;
    for (int i = withIntroduction ? 1 : 7; i <= 23; ++i) {
        io.printText(program.shared.helpLines[static_cast<std::size_t>(i)]);
        io.newLine();
    }
    if (io.waitKey()[0] == 27) showGreekAlphabet(program);
    io.cls();
}

void showGreekAlphabet(Program& program) {
    Platform& io = program.io;
    io.cls();
    io.printText("ALFABETO GRIEGO Y TECLA QUE HAY QUE PULSAR PARA OBTENER CADA LETRA:");
    io.newLine();
    io.printText("  a, b, c, d, e, q, g, h, i, k, l, m, n, j, o, p, r, s, t, v, f, x, u, w");
    io.newLine();
    for (int i = 1; i <= 24; ++i) {
        drawGlyph(program, program.tables.greekOrderToGlyph[static_cast<std::size_t>(i)],
                  24 * i - 17, 7);
    }
    io.openFile('I', 1, "TEXTO7");
    io.locate(3, 1);
    auto& lines = program.shared.greekScreenLines;
    const std::vector<std::string> read = readTextPage(io, 1, 21, kLineFormWidth);
    for (int i = 1; i <= 21; ++i)
        lines[static_cast<std::size_t>(i)] = read[static_cast<std::size_t>(i - 1)];
    io.closeAll();
    for (int i = 1; i <= 21; ++i) {
        io.printText(lines[static_cast<std::size_t>(i)]);
        io.newLine();
    }
    drawGlyph(program, 1, 574, 175);
    io.printAt(25, 20, "PULSA UNA TECLA PARA CONTINUAR");
    io.waitKey();
}

}  // namespace nv
