// The help topics: one to three pages of text from the help files, some with
// a line drawing of the celestial sphere over the space the text leaves free.
// The outlines use the calibrated circle aspect A, so that a radius of 40 / A
// with aspect A looks like a circle 40 pixels high.
#include "help/HelpTopics.h"

#include "base/Numeric.h"
#include "chart/Symbols.h"
#include "help/FindStarHelp.h"
#include "help/HelpViewer.h"

namespace nv {

namespace {

double aspectOf(const Program& program) { return program.tables.scale.circleAspect; }

// The vertical axis through the centre of the last circle drawn.
void axis(Program& program) { program.io.draw("U40D80"); }

}  // namespace

// The sphere's outline around (cx, cy).
void sphereOutline(Program& program, double cx, double cy) {
    const double a = aspectOf(program);
    program.io.circle(cx, cy, 40 / a, std::nullopt, std::nullopt, std::nullopt, a);
}

// The near half of the equator, an ellipse 10 pixels high in radius.
void frontEquator(Program& program, double cx, double cy) {
    const double a = aspectOf(program);
    program.io.circle(cx, cy, 40 / a, 1, PI, 2 * PI, a / 4);
}

// The far half of the equator in 18 segments, every other one drawn.
void dashedBackEquator(Program& program, double cx, double cy) {
    const double a = aspectOf(program);
    for (int k = 1; k <= 18; ++k) {
        program.io.circle(cx, cy, 40 / a, k % 2, PI * k / 18 - PI / 18, PI * k / 18, a / 4);
    }
}

void waitKeyAndClear(Program& program) {
    program.io.waitKey();
    program.io.cls();
}

void drawEquatorAngleDiagram(Program& program, double centreRow) {
    Platform& io = program.io;
    const double a = aspectOf(program);
    const double c = centreRow;
    sphereOutline(program, 120, c);
    frontEquator(program, 120, c);
    dashedBackEquator(program, 120, c);
    // A radius to the point at angle 0.7 alone (equal angles give one point).
    io.circle(120, c, 20 / a, std::nullopt, -0.7, -0.7, 2 * a);
    // A radius to the equator's front and the arc from there to the top.
    io.circle(120, c, 20 / a, std::nullopt, -6.07, PI / 2, 2 * a);
    // The double arc marking the angle between the two radii.
    io.circle(120, c, 19 / a, std::nullopt, 6.07, 0.7, 2 * a);
    io.circle(120, c, 19.5 / a, std::nullopt, 6.07, 0.7, 2 * a);
}

void drawMeridianDiagram(Program& program) {
    Platform& io = program.io;
    const double a = aspectOf(program);
    frontEquator(program, 120, 78);
    dashedBackEquator(program, 120, 78);
    // The left half of a narrow meridian.
    io.circle(120, 78, 40, std::nullopt, PI / 2, 3 * PI / 2, 3 * a);
    // A wider meridian: its front half, then its back half dashed.
    io.circle(120, 78, 20 / a, std::nullopt, 3 * PI / 2, PI / 2, 2 * a);
    for (int k = 9; k <= 27; ++k) {
        io.circle(120, 78, 20 / a, k % 2, PI * k / 18 - PI / 18, PI * k / 18, 2 * a);
    }
    sphereOutline(program, 120, 78);
    axis(program);
    // A flat sector 20 pixels above the centre, filled with nested arcs.
    io.circle(120, 58, 20 / a, std::nullopt, -4.05, -5.9, a / 3);
    for (int r = 1; r <= 17; ++r) io.circle(120, 59, r / a, std::nullopt, 4.1, 5.9, a / 3);
}

void drawVernalPointDiagram(Program& program) {
    Platform& io = program.io;
    const double a = aspectOf(program);
    drawGlyph(program, 3, 312, 24);
    drawGlyph(program, 3, 150, 119);
    frontEquator(program, 120, 110);
    dashedBackEquator(program, 120, 110);
    // A meridian as two half-ellipses of different widths.
    io.circle(120, 110, 40, std::nullopt, PI / 2, 3 * PI / 2, 3 * a);
    io.circle(120, 110, 40, std::nullopt, 3 * PI / 2, PI / 2, 3.7 * a);
    sphereOutline(program, 120, 110);
    axis(program);
    // A flat disc 19 pixels above the centre, open at the front.
    for (int step = 2; step <= 34; ++step) {
        io.circle(120, 91, (step / 2.0) / a, std::nullopt, 5.3, 3.9, a / 3);
    }
    io.draw("L35R70");
}

void drawConstellationDiagram(Program& program) {
    Platform& io = program.io;
    const double a = aspectOf(program);
    // The dome of the sky, open at the bottom, over the horizon.
    io.circle(100, 132, 40 / a, std::nullopt, 1.85 * PI, 1.15 * PI, a);
    frontEquator(program, 100, 136);
    dashedBackEquator(program, 100, 136);
    // The observer and the lines of sight to seven stars.
    io.pset(100, 136);
    io.draw("NM34,90NM42,66NM82,44NM133,55NM146,79NM169,68NM199,66");
    constexpr double kStars[][2] = {{34, 90},   {42, 66},   {82, 44},   {133, 55},  {146, 79},
                                    {169, 68},  {199, 66},  {61, 109},  {75, 106},  {94, 106},
                                    {112, 107}, {119, 112}, {135, 102}, {138, 109}};
    for (const auto& star : kStars) io.circle(star[0], star[1], 2);
}

void showHelpTopic(Program& program) {
    program.io.cls();
    switch (program.shared.helpTopic) {
        case 1:
        case 2:
            showHelpFileLines(program, program.shared.helpTopic == 1 ? "T1" : "T2");
            waitKeyAndClear(program);
            break;
        case 3:
            showHelpFileLines(program, "T3");
            drawEquatorAngleDiagram(program, 68);
            waitKeyAndClear(program);
            break;
        case 4:
            showHelpFilePage(program, "T4");
            drawMeridianDiagram(program);
            waitKeyAndClear(program);
            break;
        case 5:
            showHelpFilePage(program, "T5");
            waitKeyAndClear(program);
            showHelpFilePage(program, "T6");
            drawEquatorAngleDiagram(program, 132);
            waitKeyAndClear(program);
            showHelpFileLines(program, "T7");
            drawVernalPointDiagram(program);
            waitKeyAndClear(program);
            break;
        case 6:
            showFindStarHelp(program, false);
            break;
        case 8:
            showHelpFilePage(program, "T8");
            drawConstellationDiagram(program);
            waitKeyAndClear(program);
            break;
        default:
            // Topics without pages (0, 10 and any other) only clear the screen.
            break;
    }
}

}  // namespace nv
