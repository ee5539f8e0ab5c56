// Help topics (being written): for now every topic only clears the screen.
#include "help/HelpTopics.h"

namespace nv {
void showHelpTopic(Program& program) { program.io.cls(); }
void waitKeyAndClear(Program& program) {
    while (program.io.inkey().empty()) {
    }
    program.io.cls();
}
void drawEquatorAngleDiagram(Program&, double) {}
void drawMeridianDiagram(Program&) {}
void drawVernalPointDiagram(Program&) {}
void drawConstellationDiagram(Program&) {}
}  // namespace nv
