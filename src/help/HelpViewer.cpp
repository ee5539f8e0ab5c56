// Help text screens: the line form prints each line with a line end, the
// page form prints the lines back to back so that 80-character lines fill
// one row each.
#include "help/HelpViewer.h"

#include "catalogue/DataChecks.h"

namespace nv {

namespace {

void readHelpLines(Program& program, int count, std::size_t width) {
    Platform& io = program.io;
    const std::vector<std::string> lines = readTextPage(io, 1, count, width);
    for (int i = 1; i <= count; ++i) {
        program.shared.helpLines[static_cast<std::size_t>(i)] =
            lines[static_cast<std::size_t>(i - 1)];
    }
    io.closeAll();
}

}  // namespace

void showHelpLines(Program& program) {
    readHelpLines(program, 23, kLineFormWidth);
    for (int i = 1; i <= 23; ++i) {
        program.io.printText(program.shared.helpLines[i]);
        program.io.newLine();
    }
}

void showHelpPage(Program& program) {
    readHelpLines(program, 24, kPageFormWidth);
    for (int i = 1; i <= 24; ++i) program.io.printText(program.shared.helpLines[i]);
}

void showHelpFileLines(Program& program, const char* fileName) {
    program.io.openFile('I', 1, fileName);
    showHelpLines(program);
}

void showHelpFilePage(Program& program, const char* fileName) {
    program.io.openFile('I', 1, fileName);
    showHelpPage(program);
}

}  // namespace nv
