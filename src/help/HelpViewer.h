// Whole screens of help text from the help files, already open as file 1.
#pragma once

#include "state/Program.h"

namespace nv {

// 23 lines into helpLines, closes all files, prints each with a line end.
void showHelpLines(Program& program);
// 24 lines into helpLines, closes all files, prints them back to back.
void showHelpPage(Program& program);
// Opens a help file as file 1 and shows it in line or page form.
void showHelpFileLines(Program& program, const char* fileName);
void showHelpFilePage(Program& program, const char* fileName);

}  // namespace nv
