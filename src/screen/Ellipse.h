// Ellipse and arc geometry for the emulated screen: which pixels, as offsets
// from the centre, make up an ellipse's outline, and which angles an arc
// covers. Pure functions of the half-axes and the angles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// One byte of a packed raster (rows of bytes, each pixel a field of bits,
// the leftmost pixel in the highest bits) and the bits an outline covers in it.
struct RasterBits {
    std::size_t byte;
    std::uint8_t mask;
    bool operator==(const RasterBits& o) const = default;
};

// An outline with the largest |dx| and |dy| of its points and, once placed
// wholly inside a packed raster, the bytes its pixels fall in, each once in
// increasing order, for the last centre and raster layout it was placed at.
struct EllipseShape {
    std::vector<EllipsePoint> points;
    int reachX = 0;
    int reachY = 0;

    void place(int centreX, int centreY, int rowBytes, int bitsPerPixel);
    int placedX = -1;
    int placedY = -1;
    int placedRowBytes = -1;
    int placedBitsPerPixel = -1;
    std::vector<RasterBits> placedBits;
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
