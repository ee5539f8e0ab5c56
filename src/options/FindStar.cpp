// Option 1, find a star by name (being written).
#include "options/Options.h"

namespace nv {
void findStarByName(Program&) {}
void showFindStarHelp(Program& program, bool) { program.io.cls(); }
void showGreekAlphabet(Program&) {}
}  // namespace nv
