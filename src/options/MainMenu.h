// The idle prompt, the menu of options and the S/N question.
#pragma once

#include "state/Program.h"

namespace nv {

enum class MenuExit { Restart, Quit };

// The idle prompt on row 25 under the chart.
void printIdlePrompt(Platform& io);

// Idle prompt, menu, option, and again, until option 5 (Restart) or 6 (Quit).
MenuExit mainMenu(Program& program);

// Waits for S, s, N or n and leaves it in shared.editBuffer; with help topic 5
// Esc shows the help topic first.
void askYesNo(Program& program);

}  // namespace nv
