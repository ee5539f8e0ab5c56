/*
 * Works out an ellipse's pixels as offsets, tests angles against arcs, and turns offsets into byte
 * masks for a packed raster. EllipseOutlines hands out a shape whose points come from
 * ellipseOutline; place must then run before its placedBits are read. Both steps keep their
 * results, so repeating an ellipse at the same centre and layout costs only comparisons.
 */
#include "screen/Ellipse.h"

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
        // A zero half-axis takes t = 0, which avoids 0/0 and leaves a straight line or a single
        // point.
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
    // Mirroring repeats points on the axes, and the two samplings overlap; unique drops only
    // neighbours, so the sort must come first.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

double arcAngleSize(double a) {
    double v = std::fabs(a);
    // Exactly one turn is kept, so a full circle does not shrink to 0.
    if (v > kTwoPi) {
        v = std::fmod(v, kTwoPi);
    }
    return v;
}

bool angleInArc(double theta, double start, double end) {
    if (start <= end) {
        // The shifted copies let theta = 0 match an arc ending just under a full turn.
        for (double t : {theta - kTwoPi, theta, theta + kTwoPi}) {
            if (t >= start - kAngleSlack && t <= end + kAngleSlack) {
                return true;
            }
        }
        return false;
    }
    return theta >= start - kAngleSlack || theta <= end + kAngleSlack;
}

void EllipseShape::place(int centreX, int centreY, int rowBytes, int bitsPerPixel) {
    // The points are not compared, so a shape given new points must also have its placement reset.
    if (placedX == centreX && placedY == centreY && placedRowBytes == rowBytes &&
        placedBitsPerPixel == bitsPerPixel) {
        return;
    }
    placedX = centreX;
    placedY = centreY;
    placedRowBytes = rowBytes;
    placedBitsPerPixel = bitsPerPixel;
    placedBits.clear();
    const int perByte = 8 / bitsPerPixel;
    const unsigned field = (1u << bitsPerPixel) - 1;
    for (const EllipsePoint& p : points) {
        const int x = centreX + p.dx;
        const int y = centreY + p.dy;
        // With 2 bits per pixel, x = 5 is the second pixel of byte 1: shift 4, mask 0x30.
        const auto shift = static_cast<unsigned>(8 - bitsPerPixel * (x % perByte + 1));
        placedBits.push_back(RasterBits{static_cast<std::size_t>(y * rowBytes + x / perByte),
                                        static_cast<std::uint8_t>(field << shift)});
    }
    std::sort(placedBits.begin(), placedBits.end(),
              [](const RasterBits& a, const RasterBits& b) { return a.byte < b.byte; });
    // Pixels sharing a byte become one entry.
    std::size_t kept = 0;
    // Merges in place: kept never passes the entry being read.
    for (const RasterBits& b : placedBits) {
        if (kept > 0 && placedBits[kept - 1].byte == b.byte) {
            RasterBits& last = placedBits[kept - 1];
            last.mask = static_cast<std::uint8_t>(last.mask | b.mask);
        } else {
            placedBits[kept++] = b;
        }
    }
    placedBits.resize(kept);
}

EllipseShape& EllipseOutlines::outline(double rx, double ry) {
    for (Entry& e : entries_) {
        if (e.rx == rx && e.ry == ry) return e.shape;
    }
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    e.rx = rx;
    e.ry = ry;
    // A fresh shape also forgets the old placement, which would otherwise pass for the new
    // ellipse's.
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
