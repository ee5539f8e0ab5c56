/*
 * Works out which pixels an ellipse outline covers and whether an angle falls on an arc. Outlines
 * are computed as offsets from the centre and kept in a small cache keyed by the half-axes. A
 * cached shape is then placed at a centre, which turns its offsets into pixel and tile indices
 * that are reused while the placement stays the same. The angle functions share no state with the
 * outlines.
 */
#include "platform/Ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace nv {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kAngleSlack = 1e-5;

int roundHalfUp(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

}  // namespace

std::vector<EllipsePoint> ellipseOutline(double rx, double ry) {
    std::vector<EllipsePoint> quadrant;
    const int columns = static_cast<int>(std::floor(rx));
    const int rows = static_cast<int>(std::floor(ry));
    quadrant.reserve(static_cast<std::size_t>(columns + rows + 2));
    for (int dx = 0; dx <= columns; ++dx) {
        // A zero half-axis would divide by zero; t = 0 then leaves a straight line along the other
        // axis.
        const double t = rx > 0 ? dx / rx : 0.0;
        quadrant.push_back({dx, roundHalfUp(ry * std::sqrt(std::max(0.0, 1.0 - t * t)))});
    }
    for (int dy = 0; dy <= rows; ++dy) {
        const double t = ry > 0 ? dy / ry : 0.0;
        quadrant.push_back({roundHalfUp(rx * std::sqrt(std::max(0.0, 1.0 - t * t))), dy});
    }
    std::vector<EllipsePoint> all;
    all.reserve(quadrant.size() * 4);
    for (const EllipsePoint& o : quadrant) {
        all.push_back({o.dx, o.dy});
        all.push_back({-o.dx, o.dy});
        all.push_back({o.dx, -o.dy});
        all.push_back({-o.dx, -o.dy});
    }
    // Mirroring repeats points on the axes and the two passes overlap; unique drops only
    // neighbouring equals, so the sort must come first.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

double arcAngleSize(double a) {
    double v = std::fabs(a);
    // Exactly one full turn is kept, not wrapped to 0; -7 gives about 0.717.
    if (v > kTwoPi) {
        v = std::fmod(v, kTwoPi);
    }
    return v;
}

bool angleInArc(double theta, double start, double end) {
    if (start <= end) {
        // The neighbouring turns let an angle just under 2 pi match an arc that starts at 0.
        for (double t : {theta - kTwoPi, theta, theta + kTwoPi}) {
            if (t >= start - kAngleSlack && t <= end + kAngleSlack) {
                return true;
            }
        }
        return false;
    }
    return theta >= start - kAngleSlack || theta <= end + kAngleSlack;
}

void EllipseShape::place(int centreX, int centreY, int rasterWidth) {
    if (placedX == centreX && placedY == centreY && placedWidth == rasterWidth) return;
    placedX = centreX;
    placedY = centreY;
    placedWidth = rasterWidth;
    pixelIndices.clear();
    tileIndices.clear();
    for (const EllipsePoint& p : points) {
        const int x = centreX + p.dx;
        const int y = centreY + p.dy;
        // The shape must fit the raster, as a negative index would wrap to a huge one; reachX and
        // reachY allow that check beforehand.
        pixelIndices.push_back(static_cast<std::size_t>(y * rasterWidth + x));
        tileIndices.push_back(static_cast<std::size_t>((y / 8) * 80 + x / 8));
    }
    std::sort(tileIndices.begin(), tileIndices.end());
    tileIndices.erase(std::unique(tileIndices.begin(), tileIndices.end()), tileIndices.end());
}

EllipseShape& EllipseOutlines::outline(double rx, double ry) {
    for (Entry& e : entries_) {
        if (e.rx == rx && e.ry == ry) return e.shape;
    }
    // Slots are reused in turn, so a fifth distinct ellipse overwrites the oldest entry, however
    // recently it was used.
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    e.rx = rx;
    e.ry = ry;
    // A fresh shape also resets the placement, without which place could keep the previous
    // ellipse's indices.
    e.shape = EllipseShape{};
    e.shape.points = ellipseOutline(rx, ry);
    e.shape.reachX = 0;
    e.shape.reachY = 0;
    for (const EllipsePoint& p : e.shape.points) {
        e.shape.reachX = std::max(e.shape.reachX, std::abs(p.dx));
        e.shape.reachY = std::max(e.shape.reachY, std::abs(p.dy));
    }
    return e.shape;
}

}  // namespace nv
