// Ellipse and arc geometry for the emulated screen: which pixels, as offsets
// from the centre, make up an ellipse's outline, and which angles an arc
// covers. Pure functions of the half-axes and the angles.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace nv {

struct EllipsePoint {
    int dx;
    int dy;  // screen direction: positive is down
    bool operator<(const EllipsePoint& o) const { return dx != o.dx ? dx < o.dx : dy < o.dy; }
    bool operator==(const EllipsePoint& o) const = default;
};

// The outline of an ellipse with half-axes rx and ry (pixels, >= 0) around
// (0, 0), each point once, sorted by dx then dy. One quadrant is sampled once
// per column (where the curve is flat) and once per row (where it is steep);
// the union has no gaps, and mirroring it makes the outline symmetric about
// both axes.
std::vector<EllipsePoint> ellipseOutline(double rx, double ry);

// An arc's end angle in radians: a negative value counts by its size; a size
// beyond a full turn wraps.
double arcAngleSize(double a);

// Whether theta (radians, 0..2 pi) lies on the arc from start to end
// (counter-clockwise, both 0..2 pi; start > end runs through 0). Angles
// within 1e-5 of an end count as inside, so arcs given with a short value of
// pi still reach the axes.
bool angleInArc(double theta, double start, double end);

// An outline with the largest |dx| and |dy| of its points and, once placed
// wholly inside a raster, the indices of its pixels and of the 8 x 8 tiles
// they fall in for the last centre and raster width it was placed at.
struct EllipseShape {
    std::vector<EllipsePoint> points;
    int reachX = 0;
    int reachY = 0;

    void place(int centreX, int centreY, int rasterWidth);
    int placedX = -1;
    int placedY = -1;
    int placedWidth = -1;
    std::vector<std::size_t> pixelIndices;  // y * rasterWidth + x
    std::vector<std::size_t> tileIndices;   // (y / 8) * 80 + x / 8, each once
};

// The last few outlines computed, by their half-axes: the same ellipses are
// drawn again and again (the horizon at every chart, a cursor ring).
class EllipseOutlines {
public:
    // Valid until the next call.
    EllipseShape& outline(double rx, double ry);

private:
    struct Entry {
        double rx = -1;
        double ry = -1;
        EllipseShape shape;
    };
    std::array<Entry, 4> entries_{};
    std::size_t next_ = 0;
};

}  // namespace nv
