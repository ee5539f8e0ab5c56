// Greedy placement of labels: a ring of candidate places per label, first
// free one wins.
#include "chart/Labels.h"

#include <array>
#include <cmath>

#include "text/Utf8.h"

namespace nv {

bool boxesOverlap(const LabelBox& a, const LabelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool boxInside(const LabelBox& inner, const LabelBox& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool boxAllowed(const LabelBox& box, const LabelBounds& bounds) {
    if (!boxInside(box, bounds.box)) return false;
    if (bounds.circleRadius <= 0) return true;
    const double r2 = bounds.circleRadius * bounds.circleRadius;
    for (double x : {box.left, box.right}) {
        for (double y : {box.top, box.bottom}) {
            const double dx = x - bounds.circleX;
            const double dy = y - bounds.circleY;
            if (dx * dx + dy * dy > r2) return false;
        }
    }
    return true;
}

double labelWidth(const std::string& text, double fontSize) {
    return 0.72 * fontSize * static_cast<double>(characterCount(text));
}

namespace {

// The box of a text whose baseline starts at (x, y): capitals rise 0.75 em
// above it, descenders go 0.25 em below.
LabelBox textBox(double x, double y, double width, double fontSize) {
    return LabelBox{x, y - 0.75 * fontSize, x + width, y + 0.25 * fontSize};
}

}  // namespace

std::vector<PlacedLabel> placeLabels(const std::vector<LabelRequest>& requests,
                                     const std::vector<LabelBox>& obstacles,
                                     const LabelBounds& bounds, double gap) {
    std::vector<PlacedLabel> placed;
    // Right, left, above, below, then the four corners, then the same ring
    // further out (four times, or seven for the name of an area): (dx, dy)
    // tell on which side of the symbol the box lies.
    constexpr std::array<std::array<int, 2>, 8> kSides = {
        {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}}};
    for (std::size_t r = 0; r < requests.size(); ++r) {
        const LabelRequest& q = requests[r];
        const double width = labelWidth(q.text, q.fontSize);
        const double height = q.fontSize;
        std::vector<std::array<double, 2>> starts;  // baseline starts to try
        if (q.centred) {
            starts.push_back({q.anchorX - width / 2, q.anchorY + 0.25 * height});
        }
        for (int ring = 0; ring < (q.centred ? 8 : 5); ++ring) {
            const double d = q.clearance + gap + ring * 0.6 * height;
            for (const auto& side : kSides) {
                double left = 0;
                double top = 0;
                if (side[0] > 0) left = q.anchorX + d;
                else if (side[0] < 0) left = q.anchorX - d - width;
                else left = q.anchorX - width / 2;
                if (side[1] > 0) top = q.anchorY + d;
                else if (side[1] < 0) top = q.anchorY - d - height;
                else top = q.anchorY - height / 2;
                starts.push_back({left, top + 0.75 * height});
            }
            // Beside or above and below, slid along by half the box.
            const double slideY = height / 2 + d / 2;
            const double slideX = width / 2;
            for (const double dy : {-slideY, slideY}) {
                starts.push_back({q.anchorX + d, q.anchorY + dy + 0.25 * height});
                starts.push_back({q.anchorX - d - width, q.anchorY + dy + 0.25 * height});
            }
            for (const double dx : {-slideX, slideX}) {
                starts.push_back({q.anchorX - width / 2 + dx, q.anchorY - d - 0.25 * height});
                starts.push_back({q.anchorX - width / 2 + dx, q.anchorY + d + height * 0.75});
            }
        }
        for (int pass = 0; pass < (q.overObstacles ? 2 : 1); ++pass) {
            bool done = false;
            for (const auto& start : starts) {
                const LabelBox box = textBox(start[0], start[1], width, height);
                if (!boxAllowed(box, bounds)) continue;
                bool free = true;
                for (std::size_t k = 0; pass == 0 && free && k < obstacles.size(); ++k) {
                    if (boxesOverlap(box, obstacles[k])) free = false;
                }
                for (std::size_t k = 0; free && k < placed.size(); ++k) {
                    if (boxesOverlap(box, placed[k].box)) free = false;
                }
                if (!free) continue;
                placed.push_back(PlacedLabel{r, start[0], start[1], box});
                done = true;
                break;
            }
            if (done) break;
        }
    }
    return placed;
}

}  // namespace nv
