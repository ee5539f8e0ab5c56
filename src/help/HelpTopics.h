// The help topics shown by Esc while a value or an answer is typed, with
// their drawings of the celestial sphere.
#pragma once

#include "state/Program.h"

namespace nv {

// Clears the screen, shows the pages of shared.helpTopic, returns with the
// screen cleared.
void showHelpTopic(Program& program);
// Waits for any key (discarded), then clears the screen.
void waitKeyAndClear(Program& program);

// The common pieces of the sphere drawings, around (cx, cy).
void sphereOutline(Program& program, double cx, double cy);
void frontEquator(Program& program, double cx, double cy);
void dashedBackEquator(Program& program, double cx, double cy);

void drawEquatorAngleDiagram(Program& program, double centreRow);
void drawMeridianDiagram(Program& program);
void drawVernalPointDiagram(Program& program);
void drawConstellationDiagram(Program& program);

}  // namespace nv
