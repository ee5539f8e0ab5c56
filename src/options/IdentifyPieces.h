// Identify the object under the circle: the pieces that can be tested
// without a screen.
#pragma once

#include <string>

#include "catalogue/Tables.h"

namespace nv {

// The movable circle's centre in pixels and the step of the arrow keys.
struct CirclePosition {
    double circleX = 319;
    double circleY = 95;
    double moveStep = 1;
};

// One arrow key's move (scan code 72 up, 75 left, 77 right, 80 down), held
// within 5..634 across and 2..189 down; other codes leave the circle alone.
void moveCircleBy(CirclePosition& cursor, int scanCode);

// The first object 1..count, in table order, on the chart and within 9e-05
// (normalised units squared) of (focusX, focusY); 0 when there is none.
int findObjectUnderCircle(const ChartObjects& objects, int count, double focusX, double focusY);

// The result line of object i on row 25: the Greek glyph to draw in column 1
// (0 for none) and the text that follows it (from column 2 after a glyph,
// else from column 1): the catalogue's name, alias and magnitude, and the
// right ascension and declination of its place on the chart.
struct ResultLine {
    int glyph = 0;
    std::string text;
};
ResultLine formatResultLine(const AstroObject& object, const ChartObject& place, int index);

}  // namespace nv
