// The key-by-key line editor with its "_" cursor.
#include "entry/LineEditor.h"

#include <algorithm>

#include "help/HelpTopics.h"
#include "text/Utf8.h"

namespace nv {

namespace {

// Where the last character of the buffer starts: the scan code of an
// extended key is one character (its zero byte another), a typed letter such
// as "ñ" is one character of several bytes.
std::size_t lastCharacterStart(const std::string& buffer) {
    const std::size_t cut = buffer.size() - 1;
    if (cut > 0 && buffer[cut - 1] == '\0') return cut;
    return lastCharacterOffset(buffer);
}

// Columns the echo of a key takes: an extended key shows its zero byte and
// its scan code, a letter of several bytes is one character.
int echoWidth(const std::string& key) {
    if (key[0] == '\0') return static_cast<int>(key.size());
    const auto n = static_cast<int>(characterCount(key));
    return n > 0 ? n : 1;
}

}  // namespace

void editLine(Program& program) {
    Platform& io = program.io;
    std::string& buffer = program.shared.editBuffer;
    // The echo stays on the row it starts on: the editor keeps the mark's
    // place itself, and a key whose echo would pass the last column is
    // refused with a beep, so the row always shows what the buffer holds.
    const int row = io.cursorRow();
    int mark = io.cursorColumn();
    const int lastColumn = io.screen().columns();
    const auto showMark = [&io, row, lastColumn](int column) {
        io.locate(row, column);
        io.printText("_");
        // The cursor waits after the mark, without wrapping at the edge.
        io.locate(row, std::min(column + 1, lastColumn));
    };
    showMark(mark);
    buffer.clear();
    for (;;) {
        const std::string k = io.waitKey();
        const auto code = static_cast<unsigned char>(k[0]);
        if (code == 27) {
            // Help: keep the screen and the cursor, show the topic, put both back.
            const int cursorRow = io.cursorRow();
            const int cursorColumn = io.cursorColumn();
            io.getBlock(0, 0, 639, 199, program.shared.savedScreen);
            showHelpTopic(program);
            io.putBlock(0, 0, program.shared.savedScreen);
            io.locate(cursorRow, cursorColumn);
        } else if (code == 13) {
            io.locate(row, mark);
            io.printText(" ");
            io.locate(row, std::min(mark + 1, lastColumn));
            return;
        } else if (code == 8) {
            if (buffer.empty()) continue;
            io.locate(row, mark);
            io.printText(" ");
            buffer.erase(lastCharacterStart(buffer));
            showMark(--mark);
        } else if (mark + echoWidth(k) > lastColumn) {
            io.beep();
        } else {
            io.locate(row, mark);
            io.printText(k);
            buffer += k;
            mark += echoWidth(k);
            showMark(mark);
        }
    }
}

}  // namespace nv
