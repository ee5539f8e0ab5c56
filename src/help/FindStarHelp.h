// The help pages of option 1, find a star by name.
#pragma once

#include "state/Program.h"

namespace nv {

// Lines 1..23 of the option's help text (from line 7 without the
// introduction), then, if Esc is pressed, the Greek alphabet; ends with the
// screen cleared.
void showFindStarHelp(Program& program, bool withIntroduction);
// The 24 Greek letters with the key that types each, and the text of TEXTO7.
void showGreekAlphabet(Program& program);

}  // namespace nv
