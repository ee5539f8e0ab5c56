// Reads one line key by key on the graphics screen with a "_" cursor.
#pragma once

#include "state/Program.h"

namespace nv {

// Leaves the text in shared.editBuffer; Esc shows the current help topic and
// comes back to the typing exactly where it was.
void editLine(Program& program);

}  // namespace nv
