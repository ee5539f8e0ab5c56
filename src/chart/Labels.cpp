// Greedy placement of labels: a ring of candidate places per label, first
// free one wins.
#include "chart/Labels.h"

#include <algorithm>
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
    for (const auto& d : bounds.discs) {
        const double dx = std::max({box.left - d[0], 0.0, d[0] - box.right});
        const double dy = std::max({box.top - d[1], 0.0, d[1] - box.bottom});
        if (dx * dx + dy * dy <= d[2] * d[2]) return false;
    }
    if (bounds.circleRadius <= 0) return true;
    const double r2 = bounds.circleRadius * bounds.circleRadius;
    bool inside = true;
    for (double x : {box.left, box.right}) {
        for (double y : {box.top, box.bottom}) {
            const double dx = x - bounds.circleX;
            const double dy = y - bounds.circleY;
            if (dx * dx + dy * dy > r2) inside = false;
        }
    }
    if (inside || !bounds.outsideToo) return inside;
    // Wholly outside: the box's nearest point to the centre beyond the circle.
    const double dx = std::max({box.left - bounds.circleX, 0.0, bounds.circleX - box.right});
    const double dy = std::max({box.top - bounds.circleY, 0.0, bounds.circleY - box.bottom});
    return dx * dx + dy * dy > r2;
}

double labelWidth(const std::string& text, double fontSize) {
    return 0.72 * fontSize * static_cast<double>(characterCount(text));
}

double sansTextWidth(const std::string& text, double fontSize) {
    // Advances in thousandths of an em.
    static constexpr int kCapitals[26] = {684, 686, 698, 770, 632, 575, 775, 752, 295,
                                          295, 656, 557, 863, 748, 787, 603, 787, 695,
                                          635, 611, 732, 684, 989, 685, 611, 685};
    double ems = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::string one(1, text[i]);
        std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        one = text.substr(i, length);
        i += length;
        if (c >= 'A' && c <= 'Z') ems += kCapitals[c - 'A'] / 1000.0;
        else if (c >= '0' && c <= '9') ems += 0.636;
        else if (one == " " || one == "." || one == "\xC2\xB7") ems += 0.318;
        else if (one == "+" || one == "\xE2\x88\x92") ems += 0.838;
        else if (one == "-") ems += 0.361;
        else if (one == "'") ems += 0.275;
        else if (one == "\xC3\x81") ems += 0.684;                      // Á
        else if (one == "\xC3\x89") ems += 0.632;                      // É
        else if (one == "\xC3\x8D") ems += 0.295;                      // Í
        else if (one == "\xC3\x93") ems += 0.787;                      // Ó
        else if (one == "\xC3\x9A" || one == "\xC3\x9C") ems += 0.732;  // Ú Ü
        else if (one == "\xC3\x91") ems += 0.748;                      // Ñ
        else ems += 0.72;
    }
    return 1.05 * ems * fontSize;
}

namespace {

// The box of a text whose baseline starts at (x, y): capitals rise 0.75 em
// above it, descenders go 0.25 em below.
LabelBox textBox(double x, double y, double width, double fontSize) {
    return LabelBox{x, y - 0.75 * fontSize, x + width, y + 0.25 * fontSize};
}

// The distance from a point to a box (0 inside it).
double distanceToBox(double x, double y, const LabelBox& box) {
    const double dx = std::max({box.left - x, 0.0, x - box.right});
    const double dy = std::max({box.top - y, 0.0, y - box.bottom});
    return std::hypot(dx, dy);
}

// The places tried in each ring around a symbol.
constexpr std::size_t kRingPlaces = 24;

// Whether no symbol but the label's own lies as near its box.
bool nearestItsOwn(const LabelRequest& q, const LabelBox& box, const LabelBounds& bounds) {
    if (q.centred) return true;
    const double own = distanceToBox(q.anchorX, q.anchorY, box);
    for (const auto& p : bounds.symbols) {
        // Its own, or one on its own symbol (a pair the drawing cannot part).
        const bool onItsOwn = std::hypot(p[0] - q.anchorX, p[1] - q.anchorY) <= q.clearance;
        if (!onItsOwn && distanceToBox(p[0], p[1], box) <= own) return false;
    }
    return true;
}

// The places of a label that must stay near its symbol: every box on a
// fine grid whose nearest point lies between the symbol's edge (and the gap)
// and maxDistance from its centre, nearest first; at one distance on the
// right, then the left, then above and below, each as level with the symbol
// as it can be.
void placeNear(const LabelRequest& q, std::size_t r, double width, double height,
               const std::vector<LabelBox>& obstacles, const LabelBounds& bounds, double gap,
               std::vector<PlacedLabel>& placed, bool every = false) {
    constexpr double kStep = 0.2;
    struct Place {
        double key[3];
        LabelBox box;
    };
    std::vector<Place> places;
    const double nearest = q.clearance + gap;
    const int across = static_cast<int>(std::ceil((2 * q.maxDistance + width) / kStep));
    const int down = static_cast<int>(std::ceil((2 * q.maxDistance + height) / kStep));
    for (int i = 0; i <= across; ++i) {
        const double left = q.anchorX - q.maxDistance - width + i * kStep;
        for (int j = 0; j <= down; ++j) {
            const double top = q.anchorY - q.maxDistance - height + j * kStep;
            const LabelBox box{left, top, left + width, top + height};
            const double d = distanceToBox(q.anchorX, q.anchorY, box);
            if (d < nearest || d > q.maxDistance) continue;
            const double side = box.left >= q.anchorX ? 0 : box.right <= q.anchorX ? 1 : 2;
            // Keys in whole steps, and a sort that keeps the grid's order
            // between equals: the same places in the same order whatever the
            // last bits of the anchor and whichever library sorts them (the
            // page's kit must be the exporter's).
            const double level = std::round(std::fabs((box.top + box.bottom) / 2 - q.anchorY) / kStep);
            places.push_back(Place{{std::round(d / (2 * kStep)), side, level}, box});
        }
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::lexicographical_compare(a.key, a.key + 3, b.key, b.key + 3);
    });
    const std::size_t before = placed.size();
    for (const Place& p : places) {
        if (!boxAllowed(p.box, bounds) || !nearestItsOwn(q, p.box, bounds)) continue;
        bool free = true;
        for (std::size_t k = 0; free && k < obstacles.size(); ++k) {
            free = !boxesOverlap(p.box, obstacles[k]);
        }
        for (std::size_t k = 0; free && k < before; ++k) {
            free = !boxesOverlap(p.box, placed[k].box);
        }
        if (free) {
            placed.push_back(PlacedLabel{r, p.box.left, p.box.top + 0.75 * height, p.box});
            if (!every) return;
        }
    }
}

}  // namespace

std::vector<PlacedLabel> freePlaces(const LabelRequest& request,
                                    const std::vector<LabelBox>& obstacles,
                                    const LabelBounds& bounds, double gap) {
    std::vector<PlacedLabel> places;
    if (request.maxDistance <= 0) return places;
    placeNear(request, 0, request.width > 0 ? request.width : labelWidth(request.text, request.fontSize),
              request.fontSize, obstacles,
              bounds, gap, places, true);
    return places;
}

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
        const double width = q.width > 0 ? q.width : labelWidth(q.text, q.fontSize);
        const double height = q.fontSize;
        std::vector<std::array<double, 2>> starts;  // baseline starts to try
        if (q.maxDistance > 0 && !q.centred) {
            placeNear(q, r, width, height, obstacles, bounds, gap, placed);
            continue;
        }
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
            // Above and below, slid by a quarter and three quarters of the box.
            for (const double dx : {-slideX / 2, slideX / 2, -1.5 * slideX, 1.5 * slideX}) {
                starts.push_back({q.anchorX - width / 2 + dx, q.anchorY - d - 0.25 * height});
                starts.push_back({q.anchorX - width / 2 + dx, q.anchorY + d + height * 0.75});
            }
        }
        // Ring by ring, nearest first: a place nearer its own symbol than
        // any other, else (in a crowd of symbols) any free place of the
        // ring, rather than a place further out. Names of areas, when asked,
        // then take the first place clear of the other labels.
        const std::size_t first = q.centred ? 1 : 0;
        auto fits = [&](std::size_t i, bool nearest, bool overObstacles) {
            const LabelBox box = textBox(starts[i][0], starts[i][1], width, height);
            if (!boxAllowed(box, bounds) || (nearest && !nearestItsOwn(q, box, bounds))) return false;
            for (std::size_t k = 0; !overObstacles && k < obstacles.size(); ++k) {
                if (boxesOverlap(box, obstacles[k])) return false;
            }
            for (const PlacedLabel& other : placed) {
                if (boxesOverlap(box, other.box)) return false;
            }
            placed.push_back(PlacedLabel{r, starts[i][0], starts[i][1], box});
            return true;
        };
        bool done = false;
        const std::size_t rings = (starts.size() - first) / kRingPlaces;
        // Ring 0 holds the centred place too, when there is one.
        auto ringFrom = [&](std::size_t ring) { return ring == 0 ? 0 : first + ring * kRingPlaces; };
        auto ringTo = [&](std::size_t ring) {
            return std::min(starts.size(), first + (ring + 1) * kRingPlaces);
        };
        for (std::size_t ring = 0; !done && ring < rings; ++ring) {
            // A place that keeps the rule one ring further out is still
            // better than one of this ring that breaks it.
            for (std::size_t i = ringFrom(ring); !done && i < ringTo(std::min(ring + 1, rings - 1)); ++i) {
                done = fits(i, true, false);
            }
            if (bounds.symbols.empty()) continue;
            for (std::size_t i = ringFrom(ring); !done && i < ringTo(ring); ++i) done = fits(i, false, false);
        }
        for (std::size_t i = 0; !done && q.overObstacles && i < starts.size(); ++i) {
            done = fits(i, false, true);
        }
    }
    return placed;
}

}  // namespace nv
