// Names set beside the symbols of a drawing without covering each other or
// any symbol: each label in turn, most important first, takes the first of a
// ring of places around its anchor that is free; one with no free place is
// left out.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace nv {

// A rectangle in drawing units, y down.
struct LabelBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};
bool boxesOverlap(const LabelBox& a, const LabelBox& b);
bool boxInside(const LabelBox& inner, const LabelBox& outer);

// The box a text of this many characters takes at a font size, from the
// width of the widest common capitals of a sans-serif face (0.72 em) and a
// height of one em; generous, so that the real glyphs stay inside it.
double labelWidth(const std::string& text, double fontSize);

// The width of a text in DejaVu Sans (the face the kit names first), from
// its glyphs' advances: capitals, accented capitals, figures, the blank and
// the signs + − - ' . ·; any other character counts 0.72 em. A twentieth
// more than the advances, for the rasteriser's rounding.
double sansTextWidth(const std::string& text, double fontSize);

struct LabelRequest {
    std::string text;
    double anchorX = 0, anchorY = 0;  // the symbol's centre
    double clearance = 0;             // the symbol's radius: the label starts beyond it
    double fontSize = 0;
    bool centred = false;             // try the anchor itself first (names of areas)
    // With no place clear of the obstacles, take the first clear of the
    // other labels (names of areas, which may lie over faint symbols).
    bool overObstacles = false;
    // Above 0 (beside a symbol): the label must come within this distance of
    // its anchor (the nearest point of its box, mm or drawing units), and
    // every free place up to it is tried, nearest first; with none free it
    // is left out.
    double maxDistance = 0;
    // Above 0: the text's width, for labelWidth's.
    double width = 0;
};

struct PlacedLabel {
    std::size_t request = 0;  // index into the requests
    double x = 0, y = 0;      // start of the text's baseline
    LabelBox box;
};

// Where labels may go: inside the box and, when circleRadius is above 0,
// inside that circle as well (or wholly outside it, when outsideToo).
struct LabelBounds {
    LabelBox box;
    double circleX = 0, circleY = 0, circleRadius = 0;
    // Wholly outside the circle is allowed too: a box may lie on either side
    // of its line but never across it.
    bool outsideToo = false;
    // When given, the centres of the drawing's symbols: a label beside a
    // symbol (not centred) must lie nearer its own symbol than any other
    // (those on its own symbol, within its clearance, aside), so that it
    // cannot be read as another's name.
    std::vector<std::array<double, 2>> symbols;
    // Discs (x, y, radius) no label may touch.
    std::vector<std::array<double, 3>> discs;
};
bool boxAllowed(const LabelBox& box, const LabelBounds& bounds);

// Every free place of a request with a maxDistance, nearest first (as
// placeLabels tries them), each with the request's index 0.
std::vector<PlacedLabel> freePlaces(const LabelRequest& request,
                                    const std::vector<LabelBox>& obstacles,
                                    const LabelBounds& bounds, double gap);

// Places the requests in their order. A label may not overlap a placed label,
// nor any obstacle (the symbols; a label's own symbol is one of them), and
// must lie inside the bounds. gap: the room left between a symbol and its
// label.
std::vector<PlacedLabel> placeLabels(const std::vector<LabelRequest>& requests,
                                     const std::vector<LabelBox>& obstacles,
                                     const LabelBounds& bounds, double gap);

}  // namespace nv
