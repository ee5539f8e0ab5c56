// The key-by-key line editor with its "_" cursor.
#include "entry/LineEditor.h"

#include "help/HelpTopics.h"

namespace nv {

namespace {

// Where the last character of the buffer starts: the scan code of an
// extended key is one character (its zero byte another), a typed letter such
// as "ñ" is one character of several bytes.
std::size_t lastCharacterStart(const std::string& buffer) {
    std::size_t cut = buffer.size() - 1;
    if (cut > 0 && buffer[cut - 1] == '\0') return cut;
    while (cut > 0 && (static_cast<unsigned char>(buffer[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

}  // namespace

void editLine(Program& program) {
    Platform& io = program.io;
    std::string& buffer = program.shared.editBuffer;
    io.printText("_");
    buffer.clear();
    for (;;) {
        const std::string k = io.waitKey();
        const auto code = static_cast<unsigned char>(k[0]);
        if (code == 27) {
            // Help: keep the screen and the cursor, show the topic, put both back.
            const int row = io.cursorRow();
            const int column = io.cursorColumn();
            io.getBlock(0, 0, 639, 199, program.shared.savedScreen);
            showHelpTopic(program);
            io.putBlock(0, 0, program.shared.savedScreen);
            io.locate(row, column);
        } else if (code == 13) {
            io.locate(io.cursorRow(), io.cursorColumn() - 1);
            io.printText(" ");
            return;
        } else if (code == 8) {
            if (buffer.empty()) continue;
            io.locate(io.cursorRow(), io.cursorColumn() - 1);
            io.printText(" ");
            io.locate(io.cursorRow(), io.cursorColumn() - 2);
            buffer.erase(lastCharacterStart(buffer));
            io.printText("_");
        } else {
            io.locate(io.cursorRow(), io.cursorColumn() - 1);
            io.printText(k);
            buffer += k;
            io.printText("_");
        }
    }
}

}  // namespace nv
