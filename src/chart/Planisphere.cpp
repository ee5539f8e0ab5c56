// The planisphere on paper: its geometry, and the wheel, the holder and the
// assembled card drawn as SVG pages at true size.
#include "chart/Planisphere.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>

#include "catalogue/Catalogue.h"
#include "catalogue/SkyAids.h"
#include "chart/Labels.h"
#include "chart/SvgText.h"
#include "text/CsvField.h"
#include "text/PrintfNumbers.h"
#include "text/SpanishCase.h"
#include "text/UtcOffset.h"

namespace nv {

namespace {

// Angles are in radians throughout the geometry; degrees appear only where text is written for SVG
// or CSV, and where a constant is easier to read that way.
constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2 * kPi;

double radians(double degrees) { return degrees * kPi / 180; }
double degreesOf(double radians) { return radians * 180 / kPi; }

// A unit vector on the page, with y growing downwards as in SVG. Callers multiply it by a distance
// in millimetres from the pole.
struct Direction {
    double x = 0, y = 0;
};

// The wheel's direction of a right ascension, and the holder's of an hour
// angle. North: RA 0 hangs below the pole and grows clockwise on the page;
// the meridian's upper half (hour angle 0) is below the pole and the west
// on the right. South: the same seen with the pole below the zenith.
Direction wheelDirection(const PlanisphereGeometry& g, double rightAscension) {
    // Example: right ascension 6h gives (-1, 0), left of the pole, in both hemispheres. Only the
    // sign of y differs, so the numbering runs clockwise on a northern wheel and counterclockwise
    // on a southern one.
    return g.south ? Direction{-std::sin(rightAscension), -std::cos(rightAscension)}
                   : Direction{-std::sin(rightAscension), std::cos(rightAscension)};
}

// The x sign is opposite to wheelDirection's because hour angle grows westwards while right
// ascension grows eastwards. With the wheel turned by wheelTurnDegrees, a star's wheel direction
// falls on the holder's direction for its hour angle.
Direction holderDirection(const PlanisphereGeometry& g, double hourAngle) {
    return g.south ? Direction{std::sin(hourAngle), -std::cos(hourAngle)}
                   : Direction{std::sin(hourAngle), std::cos(hourAngle)};
}

}  // namespace

// Takes the latitude in radians and the stars' rim radius in millimetres. The equator counts as
// north, since only a negative latitude sets south.
PlanisphereGeometry planisphereGeometry(double latitude, double starRadius) {
    PlanisphereGeometry g;
    g.latitude = latitude;
    g.south = latitude < 0;
    g.starRadius = starRadius;
    // Distance from the pole is drawn in proportion to polar distance, so one scale serves the
    // whole disc. At latitude 40 degrees the rim stands 140 degrees from the pole; a star radius
    // of 70 mm would then give 0.5 mm for a degree.
    g.millimetresPerRadian = starRadius / (kPi - std::fabs(latitude));
    return g;
}

// Measured from the pole at the wheel's centre: the north pole, or the south pole when g.south is
// set. Declination -90 degrees gives 0 on a southern wheel and 180 degrees on a northern one.
double polarDistance(const PlanisphereGeometry& g, double declination) {
    return g.south ? kPi / 2 + declination : kPi / 2 - declination;
}

// The polar distance of the horizon's farthest point, where it crosses the meridian on the side
// away from the pole. Anything farther from the pole stays below the horizon all day, so the wheel
// ends here: declination -50 degrees for latitude 40.
double rimPolarDistance(const PlanisphereGeometry& g) { return kPi - std::fabs(g.latitude); }

// A star exactly on the rim counts as on the wheel. drawWheel and starsInWindow both ask here, so
// the drawn stars and the listed ones follow one rule.
bool onWheel(const PlanisphereGeometry& g, double declination) {
    return polarDistance(g, declination) <= rimPolarDistance(g);
}

// The result is in millimetres from the pole with the wheel unturned; callers add the page centre
// themselves. It does not check the rim, so test onWheel first when the point is to be drawn.
KitPoint wheelPoint(const PlanisphereGeometry& g, double rightAscension, double declination) {
    const double r = g.millimetresPerRadian * polarDistance(g, declination);
    const Direction d = wheelDirection(g, rightAscension);
    return KitPoint{r * d.x, r * d.y};
}

// The same scale as wheelPoint, but in the holder's fixed frame. A wheel point turned by
// wheelTurnDegrees(s) coincides with the holder point of hour angle s minus its right ascension.
KitPoint holderPoint(const PlanisphereGeometry& g, double hourAngle, double declination) {
    const double r = g.millimetresPerRadian * polarDistance(g, declination);
    const Direction d = holderDirection(g, hourAngle);
    return KitPoint{r * d.x, r * d.y};
}

// Brings the right ascension equal to the sidereal angle onto the meridian. For 90 degrees on a
// northern wheel, the 6h direction (-1, 0) turned by -90 becomes (0, 1), the holder's hour angle
// 0. The southern wheel is numbered the other way round and needs the opposite sign.
double wheelTurnDegrees(const PlanisphereGeometry& g, double siderealAngle) {
    const double turn = std::fmod(degreesOf(siderealAngle), 360.0);
    return g.south ? turn : -turn;
}

// Positive degrees turn clockwise on the page because y points down: (1, 0) by 90 gives (0, 1).
// SVG's rotate() has the same sense, so one angle serves both the drawing and the star test.
KitPoint turned(const KitPoint& p, double degrees) {
    const double a = radians(degrees);
    const double c = std::cos(a);
    const double s = std::sin(a);
    return KitPoint{p.x * c - p.y * s, p.x * s + p.y * c};
}

// Undoes holderPoint and then the wheel's turn. Distance from the pole gives the declination,
// direction gives the hour angle, and right ascension is the sidereal angle minus the hour angle.
// The point is not compared with the rim; that is left to the caller.
Equatorial skyUnderHolder(const PlanisphereGeometry& g, const KitPoint& p, double siderealAngle) {
    const double r = std::hypot(p.x, p.y);
    const double distance = r / g.millimetresPerRadian;
    const double hourAngle = g.south ? std::atan2(p.x, -p.y) : std::atan2(p.x, p.y);
    Equatorial e;
    e.declination = g.south ? distance - kPi / 2 : kPi / 2 - distance;
    // fmod keeps the sign of its first operand, so the remainder may be negative and is lifted by
    // one turn. A sidereal angle of 1h and an hour angle of 3h give -2h, which becomes 22h.
    double ra = std::fmod(siderealAngle - hourAngle, kTurn);
    if (ra < 0) ra += kTurn;
    e.rightAscension = ra;
    return e;
}

// The zenith lies on the meridian with a declination equal to the latitude. For latitude 40
// degrees it is 50 degrees from the pole, below it on the northern card and above it on the
// southern one.
KitPoint zenithPoint(const PlanisphereGeometry& g) { return holderPoint(g, 0, g.latitude); }

// Azimuth is in radians from north through east: 0 is north, a quarter turn is east. At latitude
// 40 degrees, azimuth 0 gives declination 50 and hour angle 180 degrees, above the pole; due south
// gives declination -50 and hour angle 0, exactly on the stars' rim.
KitPoint horizonPoint(const PlanisphereGeometry& g, double azimuth) {
    // A point of altitude 0 in the equatorial frame: the pole is
    // cos(lat) north + sin(lat) up, the equator's meridian point
    // -sin(lat) north + cos(lat) up, the west point -east.
    const double phi = g.latitude;
    // The component of the horizon point along the pole. The clamp keeps rounding from pushing the
    // value past 1, where asin would return NaN.
    const double sinDec = std::clamp(std::cos(phi) * std::cos(azimuth), -1.0, 1.0);
    // atan2 of the westward component over the one towards the equator's meridian point, so the
    // quadrant comes out right all the way round. Due east gives -90 degrees, which
    // holderDirection puts on the left.
    const double hourAngle = std::atan2(-std::sin(azimuth), -std::cos(azimuth) * std::sin(phi));
    return holderPoint(g, hourAngle, std::asin(sinDec));
}

// Corners at equal steps of azimuth, starting at north. Fewer than 3 requested points are raised
// to 3 so that the outline encloses an area. The first corner is not repeated at the end:
// insideWindow and windowPath close the outline themselves.
std::vector<KitPoint> horizonWindow(const PlanisphereGeometry& g, int points) {
    std::vector<KitPoint> out;
    out.reserve(static_cast<std::size_t>(std::max(points, 3)));
    for (int i = 0; i < std::max(points, 3); ++i) {
        out.push_back(horizonPoint(g, kTurn * i / std::max(points, 3)));
    }
    return out;
}

// Counts the edges crossed by a ray going right from p; an odd count means inside. An empty window
// gives false, because the loop is not entered and the wrapped value of n - 1 goes unused.
bool insideWindow(const std::vector<KitPoint>& window, const KitPoint& p) {
    bool inside = false;
    const std::size_t n = window.size();
    // j trails i by one and starts at the last corner, which brings in the closing edge.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const KitPoint& a = window[i];
        const KitPoint& b = window[j];
        // The strict comparison on both ends counts a corner lying exactly at p's height for one
        // side only, so a ray through a corner is not counted twice. It also skips level edges,
        // which keeps the division below from having a zero divisor.
        if ((a.y > p.y) != (b.y > p.y) &&
            p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

namespace {

constexpr int kBridgeEndSteps = 24;  // segments of the bridge's round end

// Where the window's edge meets the sides of the bridge: walking from the
// polar edge's point on the meridian (index near) one way round the window,
// the first point at kBridgeHalfWidth from the meridian, between corners
// last (inside the band) and last + step (outside it).
struct Crossing {
    KitPoint point;
    std::size_t inside = 0;   // the last corner inside the band
    std::size_t outside = 0;  // the first corner outside it
};

Crossing bandCrossing(const std::vector<KitPoint>& window, std::size_t near, bool forward) {
    const std::size_t n = window.size();
    std::size_t last = near;
    for (std::size_t step = 1; step < n; ++step) {
        const std::size_t next = forward ? (near + step) % n : (near + n - step % n) % n;
        const KitPoint& a = window[last];
        const KitPoint& b = window[next];
        if (std::fabs(b.x) >= kBridgeHalfWidth) {
            const double side = b.x < 0 ? -kBridgeHalfWidth : kBridgeHalfWidth;
            const double t = b.x == a.x ? 1 : std::clamp((side - a.x) / (b.x - a.x), 0.0, 1.0);
            return Crossing{KitPoint{side, a.y + t * (b.y - a.y)}, last, next};
        }
        last = next;
    }
    return Crossing{window[near], near, near};
}

// The corner of the window on the meridian at its polar edge.
std::size_t polarEdgeCorner(const PlanisphereGeometry& g, const std::vector<KitPoint>& window) {
    const KitPoint edge = horizonPoint(g, g.south ? kPi : 0);
    std::size_t best = 0;
    for (std::size_t i = 1; i < window.size(); ++i) {
        if (std::hypot(window[i].x - edge.x, window[i].y - edge.y) <
            std::hypot(window[best].x - edge.x, window[best].y - edge.y)) {
            best = i;
        }
    }
    return best;
}

// The bridge's round end beyond the pole, from the side at x = from.x to
// the other one, through the point kBridgeHalfWidth from the pole on the
// meridian away from the polar edge (below the pole in the north).
void appendBridgeEnd(const PlanisphereGeometry& g, double fromX, std::vector<KitPoint>& out) {
    const double away = g.south ? -1 : 1;
    for (int i = 0; i <= kBridgeEndSteps; ++i) {
        const double t = kPi * i / kBridgeEndSteps;
        out.push_back(KitPoint{fromX * std::cos(t), away * kBridgeHalfWidth * std::sin(t)});
    }
}

}  // namespace

std::vector<KitPoint> holderBridge(const PlanisphereGeometry& g,
                                   const std::vector<KitPoint>& window) {
    const std::size_t n = window.size();
    const std::size_t near = polarEdgeCorner(g, window);
    const Crossing ahead = bandCrossing(window, near, true);
    const Crossing behind = bandCrossing(window, near, false);
    std::vector<KitPoint> out{behind.point};
    for (std::size_t i = behind.inside; i != ahead.outside; i = (i + 1) % n) {
        out.push_back(window[i]);
    }
    out.push_back(ahead.point);
    appendBridgeEnd(g, ahead.point.x, out);
    return out;
}

std::vector<KitPoint> holderOpening(const PlanisphereGeometry& g,
                                    const std::vector<KitPoint>& window) {
    const std::size_t n = window.size();
    const std::size_t near = polarEdgeCorner(g, window);
    const Crossing ahead = bandCrossing(window, near, true);
    const Crossing behind = bandCrossing(window, near, false);
    std::vector<KitPoint> out{ahead.point};
    for (std::size_t i = ahead.outside; i != behind.inside; i = (i + 1) % n) {
        out.push_back(window[i]);
    }
    out.push_back(behind.point);
    appendBridgeEnd(g, behind.point.x, out);
    return out;
}

double distanceToEdge(const std::vector<KitPoint>& polygon, const KitPoint& p) {
    double best = std::numeric_limits<double>::infinity();
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const KitPoint& a = polygon[j];
        const KitPoint& b = polygon[i];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = dx * dx + dy * dy;
        const double t =
            length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

// The mean sun moves evenly through 365 days, and half a turn is added because the date mark is
// the right ascension on the meridian at solar midnight. At 0 days the mark is at 12h; set against
// the 18h mark, it puts the sidereal angle at 12h + 18h, which is 6h.
double dateRightAscension(double equinoxDays) { return kTurn * equinoxDays / 365 + kPi; }

// Zero hours falls on the upper meridian, since date marks stand opposite the sun. Hours run with
// the hour angle: 6h is a quarter turn to the west, on the right of the card.
double solarTimeHourAngle(double solarHours) { return kPi * solarHours / 12; }

// Width and height in millimetres, upright. A value other than Letter gets the A4 size.
PaperSize paperSize(Paper paper) {
    return paper == Paper::Letter ? PaperSize{215.9, 279.4} : PaperSize{210, 297};
}

namespace {

// The bands around the stars, mm beyond the stars' rim: the holder's ring of
// hours, then the wheel's ring of dates.
constexpr double kHourBand = 9;
constexpr double kDateBand = 13;
constexpr double kTitleHeight = 9;   // below the top margin
// The holder's ring of hours, mm beyond the stars' rim: the baseline of the
// hours' names (their tops outwards), their size, the hour's tick (ending on
// the holder's edge) and the far cardinal letter's gap from the rim.
constexpr double kHourNameRadius = 3.3;
constexpr double kHourNameSize = 2.9;
constexpr double kHourTick = 2.6;
constexpr double kFarLetterGap = 0.9;
constexpr double kNotesHeight = 50;  // the instructions under the wheel
constexpr int kWindowCorners = 720;
constexpr double kZenithRing = 1.0;  // mm, the zenith's ring of dots
constexpr double kPinDot = 0.6;      // mm, the black dots the pin goes through
// The lines of the kit: continuous to cut, dashed to fold, dotted for
// neither; the printed key draws its samples with these.
constexpr double kCutWidth = 0.35;
const char* const kDashed = " stroke-width=\"0.3\" stroke-dasharray=\"2.5 1.5\"";
const char* const kDotted =
    " stroke-width=\"0.3\" stroke-linecap=\"round\" stroke-dasharray=\"0.01 0.7\"";

const char* const kInk = "#000000";
const char* const kGrid = "#8c8c8c";
const char* const kSoft = "#505050";
const char* const kFont = "DejaVu Sans, Verdana, sans-serif";

std::string mm(double v) { return svgNumber(v); }
// Used for the window's corners and the wheel's rotation, where neighbouring values lie close
// together; other lengths go through mm.
std::string fine(double v) { return svgNumber(v, 3); }

constexpr std::array<const char*, 12> kMonthNames = {
    "ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO",
    "JULIO", "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
// February has 28 days, matching the 365-day year in dateRightAscension; the ring has no mark for
// 29 February.
constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// A star's dot on the card, mm.
double dotRadius(int magnitudeHundredths) {
    // Magnitude 4 and fainter give the smallest dot, 0.25 mm, and each whole magnitude brighter
    // adds 0.25 mm. Magnitude 2 gives 0.75 mm, and the upper limit of 1.6 mm is reached at -1.4.
    return std::clamp(0.25 + 0.25 * (4.0 - magnitudeHundredths / 100.0), 0.25, 1.6);
}

// The page header: the sheet in millimetres.
std::string pageStart(const PaperSize& paper, const std::string& title) {
    // The viewBox repeats the paper's size in millimetres, so one drawing unit is one millimetre
    // and the other functions write lengths unscaled. The svg element is left open; the caller
    // appends its closing tag.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + mm(paper.width) +
           "mm\" height=\"" + mm(paper.height) + "mm\" viewBox=\"0 0 " + mm(paper.width) + ' ' +
           mm(paper.height) + "\" font-family=\"" + kFont + "\">\n";
    out += "<title>" + svgEscaped(title) + "</title>\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + mm(paper.width) + "\" height=\"" + mm(paper.height) +
           "\" fill=\"#ffffff\"/>\n";
    out += "<text class=\"title\" x=\"" + mm(paper.width / 2) + "\" y=\"" + mm(kKitMargin + 5) +
           "\" font-size=\"4.2\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" + kInk +
           "\">" + svgEscaped(title) + "</text>\n";
    return out;
}

// A text written along the circle about (cx, cy) at the direction d, centred
// on it, the tops of the letters outwards.
std::string ringText(double cx, double cy, const Direction& d, double radius,
                     const std::string& text, double size, const char* extra = "") {
    // The point on the circle is the text's anchor and also the centre of its rotation. The angle
    // is 0 for a direction straight up, 90 for right and 180 for below, so labels under the pole
    // stand upside down. The extra text goes into the tag as it is and must start with a space;
    // only the label is escaped.
    const double x = cx + radius * d.x;
    const double y = cy + radius * d.y;
    const double angle = degreesOf(std::atan2(d.x, -d.y));
    return "<text x=\"" + mm(x) + "\" y=\"" + mm(y) + "\" font-size=\"" + mm(size) +
           "\" text-anchor=\"middle\" transform=\"rotate(" + mm(angle) + ' ' + mm(x) + ' ' +
           mm(y) + ")\"" + extra + ">" + svgEscaped(text) + "</text>";
}

std::string radialLine(double cx, double cy, const Direction& d, double r0, double r1) {
    return "<line x1=\"" + mm(cx + r0 * d.x) + "\" y1=\"" + mm(cy + r0 * d.y) + "\" x2=\"" +
           mm(cx + r1 * d.x) + "\" y2=\"" + mm(cy + r1 * d.y) + "\"/>";
}

// The attributes are inserted unescaped, so callers pass finished SVG text. An empty string leaves
// the style to the enclosing group.
std::string circle(double cx, double cy, double r, const std::string& attributes) {
    return "<circle cx=\"" + mm(cx) + "\" cy=\"" + mm(cy) + "\" r=\"" + mm(r) + "\" " +
           attributes + "/>";
}

// A point of the sky (degrees) on the wheel about (cx, cy).
KitPoint onCard(const PlanisphereGeometry& g, double cx, double cy, const SkyPoint& s) {
    const KitPoint p = wheelPoint(g, radians(s.rightAscension), radians(s.declination));
    return KitPoint{cx + p.x, cy + p.y};
}

// The path of a line of the sky through points (degrees), each stretch
// followed along its great circle in steps of `step` degrees at most, as the
// wheel draws it, to `decimals` of a millimetre; closed, a ring.
std::string skyPath(const PlanisphereGeometry& g, double cx, double cy,
                    const std::vector<SkyPoint>& points, bool closed, double step, int decimals) {
    auto unit = [](const SkyPoint& s) {
        const double a = radians(s.rightAscension);
        const double d = radians(s.declination);
        return std::array<double, 3>{std::cos(d) * std::cos(a), std::cos(d) * std::sin(a),
                                     std::sin(d)};
    };
    std::string d;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const KitPoint p = onCard(g, cx, cy, points[i]);
        d += (i == 0 ? "M " : " L ") + fixedDecimals(p.x, decimals) + ' ' + fixedDecimals(p.y, decimals);
        if (i + 1 == n && !closed) break;
        const std::array<double, 3> a = unit(points[i]);
        const std::array<double, 3> b = unit(points[(i + 1) % n]);
        const double cosine = std::clamp(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], -1.0, 1.0);
        const double angle = std::acos(cosine);
        const int steps = static_cast<int>(std::ceil(degreesOf(angle) / step));
        for (int k = 1; k < steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const double wa = std::sin((1 - t) * angle) / std::sin(angle);
            const double wb = std::sin(t * angle) / std::sin(angle);
            const double x = wa * a[0] + wb * b[0];
            const double y = wa * a[1] + wb * b[1];
            const double z = wa * a[2] + wb * b[2];
            double ra = degreesOf(std::atan2(y, x));
            if (ra < 0) ra += 360;
            const KitPoint q = onCard(g, cx, cy, SkyPoint{ra, degreesOf(std::asin(std::clamp(z, -1.0, 1.0)))});
            d += " L " + fixedDecimals(q.x, decimals) + ' ' + fixedDecimals(q.y, decimals);
        }
    }
    return closed ? d + " Z" : d;
}

// A box about a point, half a side each way.
LabelBox around(double x, double y, double half) {
    return LabelBox{x - half, y - half, x + half, y + half};
}

// The deep-sky objects the wheel shows: those of magnitude 6 or brighter.
constexpr double kDeepSkyMagnitude = 6.0;

// A deep-sky object's symbol about the origin, and its half width.
struct DeepSkySymbol {
    std::string shapes;
    double half = 0;
};

DeepSkySymbol deepSkySymbol(DeepSkyKind kind) {
    switch (kind) {
        case DeepSkyKind::Galaxy:
            return {"<ellipse cx=\"0\" cy=\"0\" rx=\"1.30\" ry=\"0.60\" transform=\"rotate(-30)\"/>",
                    1.15};
        case DeepSkyKind::GlobularCluster:
            return {"<circle cx=\"0\" cy=\"0\" r=\"0.90\"/><path d=\"M -0.90 0 H 0.90 M 0 -0.90 V 0.90\"/>",
                    0.9};
        case DeepSkyKind::Nebula:
        case DeepSkyKind::Remnant:
            return {"<rect x=\"-0.80\" y=\"-0.80\" width=\"1.60\" height=\"1.60\"/>", 0.8};
        case DeepSkyKind::PlanetaryNebula:
            return {"<circle cx=\"0\" cy=\"0\" r=\"0.55\"/><path d=\"M -1.00 0 H -0.55 M 0.55 0 H 1.00 "
                    "M 0 -1.00 V -0.55 M 0 0.55 V 1.00\"/>",
                    1.0};
        case DeepSkyKind::OpenCluster:
        case DeepSkyKind::Stars:
            break;
    }
    return {"<circle cx=\"0\" cy=\"0\" r=\"0.90\"/><circle cx=\"0\" cy=\"0\" r=\"0.30\"/>", 0.9};
}

const char* deepSkyKindName(DeepSkyKind kind) {
    switch (kind) {
        case DeepSkyKind::Galaxy: return "GALAXIA";
        case DeepSkyKind::GlobularCluster: return "CÚMULO GLOBULAR";
        case DeepSkyKind::Nebula: return "NEBULOSA";
        case DeepSkyKind::Remnant: return "RESTO DE SUPERNOVA";
        case DeepSkyKind::PlanetaryNebula: return "NEBULOSA PLANETARIA";
        case DeepSkyKind::OpenCluster: return "CÚMULO ABIERTO";
        case DeepSkyKind::Stars: return "GRUPO DE ESTRELLAS";
    }
    return "";
}

const char* const kAid = "#9a9a9a";       // the constellations' lines
const char* const kMilkyFaint = "#ececec";  // the Milky Way's edge
const char* const kMilkyBright = "#dedede";

// The text of a declination's figure: +30, 0, −30 (a true minus sign).
std::string declinationFigure(int dec) {
    if (dec == 0) return "0";
    return (dec > 0 ? "+" : "\xE2\x88\x92") + std::to_string(std::abs(dec));
}

// The star wheel about (cx, cy): its disc; the Milky Way, the grid, the
// constellations' lines, the ecliptic with the Sun's place at the start of
// each month; the ring of dates; the deep-sky objects, the stars and the
// names of all of them and of the constellations.
std::string drawWheel(const Tables& tables, const PlanisphereGeometry& g, double cx, double cy) {
    const double rs = g.starRadius;
    const double k = g.millimetresPerRadian;
    const double outer = rs + kHourBand + kDateBand;
    const SkyAids* aids = tables.skyAids.get();
    std::string out;
    out += circle(cx, cy, outer, std::string("class=\"cut\" fill=\"#ffffff\" stroke=\"") + kInk +
                                     "\" stroke-width=\"" + mm(kCutWidth) + "\"") + '\n';
    // The map's aids stop at the stars' rim.
    out += "<clipPath id=\"star-rim\">" + circle(cx, cy, rs, "") + "</clipPath>\n";

    // What no name may cover: the pole's mark, the figures of the grid and
    // (below) the dots brighter than magnitude 3; what a name keeps clear
    // of if it can: the dots to magnitude 3.5 and the deep-sky symbols.
    std::vector<LabelBox> hard{around(cx, cy, 2.1)};
    std::vector<LabelBox> soft;

    // The Milky Way under everything, its faint edge, then its brighter
    // parts, each step one path filled by the even-odd rule.
    if (aids != nullptr) {
        out += "<g id=\"milky-way\" clip-path=\"url(#star-rim)\" stroke=\"none\" fill-rule=\"evenodd\">";
        for (int step = 1; step <= 2; ++step) {
            std::string d;
            for (const MilkyWayRing& ring : aids->milkyWay) {
                if (ring.step == step) d += (d.empty() ? "" : " ") + skyPath(g, cx, cy, ring.points, true, 3, 1);
            }
            if (d.empty()) continue;
            out += "<path class=\"milky-way-" + std::to_string(step) + "\" d=\"" + d + "\" fill=\"" +
                   (step == 1 ? kMilkyFaint : kMilkyBright) + "\"/>";
        }
        out += "</g>\n";
    }

    // Declination circles every 30 degrees, the equator thicker. The map's
    // lines are grey and thin and the ecliptic dotted: the kit's black
    // continuous lines are to cut and its dashed one to fold.
    out += std::string("<g class=\"grid\" fill=\"none\" stroke=\"") + kGrid +
           "\" stroke-width=\"0.15\">";
    for (int dec = -60; dec <= 60; dec += 30) {
        const double p = polarDistance(g, radians(dec));
        if (p >= rimPolarDistance(g)) continue;
        out += circle(cx, cy, k * p,
                      dec == 0 ? "class=\"equator\" stroke-width=\"0.3\"" : "class=\"parallel\"");
    }
    // Hour circles of right ascension, from 10 degrees off the pole.
    for (int h = 0; h < 24; ++h) {
        out += radialLine(cx, cy, wheelDirection(g, kPi * h / 12), k * radians(10), rs);
    }
    out += "</g>\n";

    // The constellations' lines, thin and grey, each constellation's one path.
    if (aids != nullptr) {
        out += std::string("<g id=\"constellation-lines\" clip-path=\"url(#star-rim)\" fill=\"none\" "
                           "stroke=\"") + kAid + "\" stroke-width=\"0.2\" stroke-linejoin=\"round\">\n";
        std::size_t i = 0;
        while (i < aids->lines.size()) {
            const std::string& abbreviation = aids->lines[i].constellation;
            std::string d;
            for (; i < aids->lines.size() && aids->lines[i].constellation == abbreviation; ++i) {
                d += (d.empty() ? "" : " ") + skyPath(g, cx, cy, aids->lines[i].points, false, 4, 2);
            }
            out += "<path data-constellation=\"" + abbreviation + "\" d=\"" + d + "\"/>\n";
        }
        out += "</g>\n";
    }

    out += std::string("<g class=\"hours-of-ra\" fill=\"") + kGrid + "\">";
    for (int h = 0; h < 24; ++h) {
        const Direction d = wheelDirection(g, kPi * h / 12);
        const std::string text = std::to_string(h) + "h";
        out += ringText(cx, cy, d, rs - 2.6, text, 2.1);
        const double middle = rs - 2.6 + 0.37 * 2.1;
        hard.push_back(around(cx + middle * d.x, cy + middle * d.y,
                              std::max(sansTextWidth(text, 2.1), 2.1) / 2));
    }
    out += "</g>\n";

    // The declinations' figures along the meridian of 0 h, beside it.
    out += std::string("<g class=\"declinations\" font-size=\"2.1\" fill=\"") + kGrid + "\">";
    for (int dec = -60; dec <= 60; dec += 30) {
        const double p = polarDistance(g, radians(dec));
        if (p >= rimPolarDistance(g) || k * p < 6) continue;
        const KitPoint at = wheelPoint(g, 0, radians(dec));
        const double x = cx + at.x + 0.5;
        const double y = cy + at.y - 0.45;
        const std::string text = declinationFigure(dec);
        out += "<text x=\"" + mm(x) + "\" y=\"" + mm(y) + "\">" + text + "</text>";
        hard.push_back(LabelBox{x - 0.1, y - 0.75 * 2.1, x + sansTextWidth(text, 2.1), y + 0.25 * 2.1});
    }
    out += "</g>\n";

    // The ecliptic, where it is on the wheel.
    const double eps = radians(23.44);
    std::string path;
    bool drawing = false;
    for (int i = 0; i <= 360; ++i) {
        const double lambda = radians(i);
        const double ra = std::atan2(std::sin(lambda) * std::cos(eps), std::cos(lambda));
        const double dec = std::asin(std::sin(eps) * std::sin(lambda));
        if (!onWheel(g, dec)) {
            drawing = false;
            continue;
        }
        const KitPoint p = wheelPoint(g, ra, dec);
        path += (drawing ? " L " : " M ") + mm(cx + p.x) + ' ' + mm(cy + p.y);
        drawing = true;
    }
    out += "<path class=\"ecliptic\" d=\"" + path.substr(1) +
           "\" fill=\"none\" stroke=\"" + kSoft + "\"" + kDotted + "/>\n";

    // The Sun's place on the ecliptic at the start of each month, by the
    // rule the ring of dates follows (its right ascension one turn in 365
    // days from 21 March): a short tick across the ecliptic, the month's
    // number beside it (placed with the names).
    struct Named {
        std::string name;  // data-name of the mark
        std::string text;
        KitPoint at;
        double clearance = 0;
        double reach = 0;  // from its centre, its edge as the distances to names count it
    };
    std::vector<Named> months;
    out += std::string("<g class=\"sun-months\" stroke=\"") + kSoft + "\" stroke-width=\"0.25\">";
    for (int m = 0; m < 12; ++m) {
        const double alpha = dateRightAscension(tables.monthTable[static_cast<std::size_t>(m + 1)] + 1) - kPi;
        const double lambda = std::atan2(std::sin(alpha), std::cos(alpha) * std::cos(eps));
        const double ra = std::atan2(std::sin(lambda) * std::cos(eps), std::cos(lambda));
        const double dec = std::asin(std::sin(eps) * std::sin(lambda));
        if (!onWheel(g, dec) || polarDistance(g, dec) > rimPolarDistance(g) - 0.02) continue;
        const KitPoint p = wheelPoint(g, ra, dec);
        // Across the ecliptic: the normal of its direction there.
        const KitPoint ahead = wheelPoint(g, std::atan2(std::sin(lambda + 0.01) * std::cos(eps), std::cos(lambda + 0.01)),
                                          std::asin(std::sin(eps) * std::sin(lambda + 0.01)));
        const double tx = ahead.x - p.x;
        const double ty = ahead.y - p.y;
        const double length = std::hypot(tx, ty);
        const double nx = -ty / length * 0.7;
        const double ny = tx / length * 0.7;
        const std::string name = kMonthNames[static_cast<std::size_t>(m)];
        out += "<line class=\"sun-month\" data-name=\"" + name + "\" x1=\"" + mm(cx + p.x - nx) +
               "\" y1=\"" + mm(cy + p.y - ny) + "\" x2=\"" + mm(cx + p.x + nx) + "\" y2=\"" +
               mm(cy + p.y + ny) + "\"/>";
        months.push_back(Named{name, std::to_string(m + 1), KitPoint{cx + p.x, cy + p.y}, 0.7, 0.7});
        soft.push_back(around(cx + p.x, cy + p.y, 0.7));
    }
    out += "</g>\n";

    // The rims, grey: of the stars, and where the holder ends.
    out += circle(cx, cy, rs, std::string("fill=\"none\" stroke=\"") + kGrid +
                                  "\" stroke-width=\"0.25\"") + '\n';
    out += circle(cx, cy, rs + kHourBand, std::string("fill=\"none\" stroke=\"") + kGrid +
                                              "\" stroke-width=\"0.25\"") + '\n';

    // The dates: a tick every day, longer every five days and at the
    // start of each month, the day numbers 5..30 and the months' names. The
    // ticks start on the holder's edge, where its hours' ticks end.
    const double band = rs + kHourBand;
    out += std::string("<g class=\"dates\" stroke=\"") + kInk + "\" stroke-width=\"0.15\">";
    for (int m = 0; m < 12; ++m) {
        const double offset = tables.monthTable[static_cast<std::size_t>(m + 1)];
        for (int d = 1; d <= kMonthDays[static_cast<std::size_t>(m)]; ++d) {
            const Direction dir = wheelDirection(g, dateRightAscension(offset + d));
            const double length = d == 1 ? 5.5 : d % 5 == 0 ? 2.6 : 1.5;
            out += radialLine(cx, cy, dir, band, band + length);
        }
    }
    out += "</g>\n";
    out += std::string("<g class=\"date-names\" fill=\"") + kInk + "\">";
    for (int m = 0; m < 12; ++m) {
        const double offset = tables.monthTable[static_cast<std::size_t>(m + 1)];
        for (int d = 5; d <= kMonthDays[static_cast<std::size_t>(m)]; d += 5) {
            out += ringText(cx, cy, wheelDirection(g, dateRightAscension(offset + d)), band + 4.6,
                            std::to_string(d), 2.1);
        }
        const double middle = offset + (kMonthDays[static_cast<std::size_t>(m)] + 1) / 2.0;
        out += ringText(cx, cy, wheelDirection(g, dateRightAscension(middle)), band + 9.6,
                        kMonthNames[static_cast<std::size_t>(m)], 3.2, " font-weight=\"bold\"");
    }
    out += "</g>\n";

    // The deep-sky objects of magnitude 6 or brighter, grey, by kind.
    std::vector<Named> deepSky;
    if (aids != nullptr) {
        out += std::string("<g class=\"deep-sky\" fill=\"none\" stroke=\"") + kSoft +
               "\" stroke-width=\"0.18\">\n";
        for (const MessierObject& m : aids->messier) {
            if (m.magnitude > kDeepSkyMagnitude || !onWheel(g, radians(m.place.declination))) continue;
            const KitPoint p = onCard(g, cx, cy, m.place);
            if (std::hypot(p.x - cx, p.y - cy) > rs - 1.2) continue;
            const DeepSkySymbol s = deepSkySymbol(m.kind);
            const std::string name = "M" + std::to_string(m.number);
            out += "<g class=\"messier\" data-name=\"" + name + "\" data-kind=\"" +
                   deepSkyKindName(m.kind) + "\" transform=\"translate(" + mm(p.x) + ' ' + mm(p.y) +
                   ")\">" + s.shapes + "</g>\n";
            deepSky.push_back(Named{name, name, p, s.half, 0.8});
            soft.push_back(around(p.x, p.y, s.half + 0.1));
        }
        out += "</g>\n";
    }

    // The stars, and obstacles for the names.
    std::vector<std::array<double, 3>> brightDiscs;
    out += std::string("<g class=\"stars\" fill=\"") + kInk + "\">\n";
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const AstroObject& o = tables.astro[static_cast<std::size_t>(i)];
        if (!onWheel(g, o.declination)) continue;
        const KitPoint p = wheelPoint(g, o.rightAscension, o.declination);
        const double r = dotRadius(o.magnitudeHundredths);
        out += "<circle class=\"star\" data-object=\"" + std::to_string(i) + "\" data-name=\"" +
               svgEscaped(o.objectName) + "\" cx=\"" + mm(cx + p.x) + "\" cy=\"" + mm(cy + p.y) +
               "\" r=\"" + mm(r) + "\"/>\n";
        // The bright dots as they are, the others to magnitude 3.5 by their
        // boxes.
        if (o.magnitudeHundredths < 300) {
            brightDiscs.push_back({cx + p.x, cy + p.y, r + 0.05});
        } else if (o.magnitudeHundredths < 350) {
            soft.push_back(around(cx + p.x, cy + p.y, r + 0.1));
        }
    }
    out += "</g>\n";

    // Names beside what they name: first the bright named stars, brightest
    // first, each within 3 mm of its dot's edge, clear of every mark it could
    // hide if it can, else of the hard ones only (it may then cover a faint
    // dot). Then the constellations at the middle of their stars on the
    // wheel, or failing room there beside one of their stars. Last the
    // deep-sky objects' numbers and the months', as the stars' names. None
    // over another name or a hard mark; one with no room is left out.
    struct Request {
        LabelRequest label;
        std::string name;  // what it names: the mark's data-name
        const char* cls;
        bool constellation = false;
    };
    std::vector<Request> requests;
    constexpr double kNameGap = 0.2;  // between a name and its mark, at least
    constexpr double kNear = 2.95;  // under 3 mm as printed, to the hundredth
    constexpr double kConstellationNear = 5.0;  // a crowded constellation's name from its nearest star
    constexpr double kNameSize = 2.1;
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const AstroObject& o = tables.astro[static_cast<std::size_t>(i)];
        if (o.aliasName.empty() || o.magnitudeHundredths > 200 || !onWheel(g, o.declination)) {
            continue;
        }
        const KitPoint p = wheelPoint(g, o.rightAscension, o.declination);
        LabelRequest q{o.aliasName, cx + p.x, cy + p.y, dotRadius(o.magnitudeHundredths), kNameSize,
                       false};
        q.maxDistance = q.clearance + kNear;
        q.width = sansTextWidth(q.text, kNameSize);
        requests.push_back(Request{q, o.objectName, "star-name"});
    }
    LabelBounds bounds;
    bounds.box = LabelBox{cx - rs, cy - rs, cx + rs, cy + rs};
    bounds.circleX = cx;
    bounds.circleY = cy;
    bounds.circleRadius = rs - 0.3;
    bounds.discs = brightDiscs;
    std::vector<PlacedLabel> placed;
    std::vector<LabelBox> taken = hard;  // the hard marks and the names placed
    // The requests from first on, near their marks: all that can, clear of
    // the soft marks too, then the rest clear of the hard ones only. Those
    // left out, in a crowd, are then put first and all placed again, a few
    // times; the order that leaves out the fewest is kept.
    auto placeNearTheirMarks = [&](std::size_t first) {
        std::vector<std::size_t> order;
        for (std::size_t r = first; r < requests.size(); ++r) order.push_back(r);
        const std::vector<PlacedLabel> placedBefore = placed;
        const std::vector<LabelBox> takenBefore = taken;
        std::vector<PlacedLabel> bestPlaced;
        std::vector<LabelBox> bestTaken;
        std::size_t fewestLeft = order.size() + 1;
        for (int round = 0; round < 8 && fewestLeft > 0; ++round) {
            placed = placedBefore;
            taken = takenBefore;
            std::vector<LabelBox> all = taken;
            all.insert(all.end(), soft.begin(), soft.end());
            std::vector<LabelRequest> asked;
            for (const std::size_t r : order) asked.push_back(requests[r].label);
            std::vector<bool> done(asked.size(), false);
            for (const PlacedLabel& l : placeLabels(asked, all, bounds, kNameGap)) {
                done[l.request] = true;
                placed.push_back(PlacedLabel{order[l.request], l.x, l.y, l.box});
                taken.push_back(l.box);
            }
            std::vector<std::size_t> left;
            for (std::size_t i = 0; i < asked.size(); ++i) {
                if (done[i]) continue;
                const std::vector<PlacedLabel> one = placeLabels({asked[i]}, taken, bounds, kNameGap);
                if (one.empty()) {
                    left.push_back(order[i]);
                    continue;
                }
                placed.push_back(PlacedLabel{order[i], one[0].x, one[0].y, one[0].box});
                taken.push_back(one[0].box);
            }
            if (left.size() < fewestLeft) {
                fewestLeft = left.size();
                bestPlaced = placed;
                bestTaken = taken;
            }
            std::vector<std::size_t> next = left;
            for (const std::size_t r : order) {
                if (std::find(left.begin(), left.end(), r) == left.end()) next.push_back(r);
            }
            order = next;
        }
        placed = bestPlaced;
        taken = bestTaken;
        // A name still left out, in a crowd: it and the names placed beside
        // it are placed again together, each trying its free places (those
        // clear of everything else) in turn, until all of them have one.
        for (std::size_t r = first; r < requests.size(); ++r) {
            if (std::any_of(placed.begin(), placed.end(),
                            [&](const PlacedLabel& l) { return l.request == r; })) {
                continue;
            }
            const LabelRequest& q = requests[r].label;
            const double reach = 2 * (q.maxDistance + q.width);
            std::vector<std::size_t> group{placed.size()};  // the one left out, then its neighbours
            for (std::size_t other = 0; other < placed.size(); ++other) {
                const LabelRequest& o = requests[placed[other].request].label;
                if (o.maxDistance > 0 && placed[other].request >= first &&
                    std::hypot(o.anchorX - q.anchorX, o.anchorY - q.anchorY) <= reach) {
                    group.push_back(other);
                }
            }
            auto away = [&](std::size_t m) {
                const LabelRequest& o = requests[placed[m].request].label;
                return std::hypot(o.anchorX - q.anchorX, o.anchorY - q.anchorY);
            };
            std::stable_sort(group.begin() + 1, group.end(),
                      [&](std::size_t a, std::size_t b) { return away(a) < away(b); });
            if (group.size() > 16) group.resize(16);
            std::vector<LabelBox> rest;
            for (const LabelBox& b : taken) {
                const bool moving = std::any_of(group.begin() + 1, group.end(), [&](std::size_t m) {
                    const LabelBox& p = placed[m].box;
                    return b.left == p.left && b.top == p.top && b.right == p.right && b.bottom == p.bottom;
                });
                if (!moving) rest.push_back(b);
            }
            std::vector<std::size_t> who;  // request of each member
            std::vector<std::vector<PlacedLabel>> choices;
            for (const std::size_t m : group) {
                who.push_back(m == placed.size() ? r : placed[m].request);
                // Places a little apart from each other, the nearest first.
                std::vector<PlacedLabel> apart;
                for (const PlacedLabel& p : freePlaces(requests[who.back()].label, rest, bounds, kNameGap)) {
                    if (apart.size() < 1000 &&
                        std::all_of(apart.begin(), apart.end(), [&](const PlacedLabel& o) {
                            return std::fabs(o.x - p.x) >= 0.2 || std::fabs(o.y - p.y) >= 0.2;
                        })) {
                        apart.push_back(p);
                    }
                }
                choices.push_back(apart);
            }
            // The members with the fewest places first.
            {
                std::vector<std::size_t> by(group.size());
                for (std::size_t i = 0; i < by.size(); ++i) by[i] = i;
                std::stable_sort(by.begin(), by.end(), [&](std::size_t a, std::size_t b) {
                    return choices[a].size() < choices[b].size();
                });
                std::vector<std::size_t> g2, w2;
                std::vector<std::vector<PlacedLabel>> c2;
                for (const std::size_t i : by) {
                    g2.push_back(group[i]);
                    w2.push_back(who[i]);
                    c2.push_back(choices[i]);
                }
                group = g2;
                who = w2;
                choices = c2;
            }
            std::vector<std::size_t> chosen(group.size(), 0);
            long nodes = 0;
            std::function<bool(std::size_t)> search = [&](std::size_t i) {
                if (i == group.size()) return true;
                for (std::size_t c = 0; c < choices[i].size() && ++nodes < 2000000; ++c) {
                    bool free = true;
                    for (std::size_t j = 0; free && j < i; ++j) {
                        free = !boxesOverlap(choices[i][c].box, choices[j][chosen[j]].box);
                    }
                    if (!free) continue;
                    chosen[i] = c;
                    if (search(i + 1)) return true;
                }
                return false;
            };
            const bool found = search(0);
            if (!found) continue;
            taken = rest;
            for (std::size_t i = 0; i < group.size(); ++i) {
                const PlacedLabel& c = choices[i][chosen[i]];
                const PlacedLabel now{who[i], c.x, c.y, c.box};
                if (group[i] == placed.size()) placed.push_back(now);
                else placed[group[i]] = now;
                taken.push_back(c.box);
            }
        }
    };
    placeNearTheirMarks(0);
    for (int n = 1; n <= kConstellationCount; ++n) {
        const std::string& abbreviation = tables.constellations[static_cast<std::size_t>(n)];
        double sx = 0;
        double sy = 0;
        std::vector<std::pair<int, KitPoint>> members;
        for (int i = kFirstStar; i <= kObjectCount; ++i) {
            const AstroObject& o = tables.astro[static_cast<std::size_t>(i)];
            if (!belongsToConstellation(o.objectName, abbreviation) || !onWheel(g, o.declination)) {
                continue;
            }
            const KitPoint p = wheelPoint(g, o.rightAscension, o.declination);
            sx += p.x;
            sy += p.y;
            members.emplace_back(o.magnitudeHundredths, KitPoint{cx + p.x, cy + p.y});
        }
        if (members.empty()) continue;
        const double count = static_cast<double>(members.size());
        const std::string text = constellationLabel(abbreviation);
        // At the middle of its stars if it is among them (a place within
        // 3 mm of one of them), else beside one of them, brightest first
        // (within 3 mm of its dot's edge, or 5 in a crowd).
        std::vector<LabelRequest> tries{
            LabelRequest{text, cx + sx / count, cy + sy / count, 0, kNameSize, true, false}};
        tries[0].width = sansTextWidth(text, kNameSize);
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const double within : {kNear, kConstellationNear}) {
            for (const auto& [magnitude, p] : members) {
                LabelRequest q{text, p.x, p.y, dotRadius(magnitude), kNameSize, false};
                q.maxDistance = q.clearance + within;
                q.width = sansTextWidth(text, kNameSize);
                tries.push_back(q);
            }
        }
        for (const LabelRequest& q : tries) {
            std::vector<PlacedLabel> one = placeLabels({q}, taken, bounds, kNameGap);
            if (!one.empty() && q.centred) {
                const bool among = std::any_of(members.begin(), members.end(), [&](const auto& m) {
                    const LabelBox& b = one[0].box;
                    return std::hypot(std::max({b.left - m.second.x, 0.0, m.second.x - b.right}),
                                      std::max({b.top - m.second.y, 0.0, m.second.y - b.bottom})) <= kNear;
                });
                if (!among) one.clear();
            }
            if (one.empty()) continue;
            requests.push_back(Request{q, abbreviation, "constellation", true});
            placed.push_back(PlacedLabel{requests.size() - 1, one[0].x, one[0].y, one[0].box});
            taken.push_back(one[0].box);
            break;
        }
    }
    const std::size_t marksFrom = requests.size();
    for (const std::vector<Named>* marks : {&deepSky, &months}) {
        for (const Named& n : *marks) {
            LabelRequest q{n.text, n.at.x, n.at.y, n.clearance, kNameSize, false};
            q.maxDistance = n.reach + kNear;
            q.width = sansTextWidth(q.text, kNameSize);
            requests.push_back(Request{q, n.name, marks == &deepSky ? "deep-sky-name" : "sun-month-name"});
        }
    }
    placeNearTheirMarks(marksFrom);
    // A name on the left of its mark ends at its box's right edge, so that
    // the text, a little narrower in most faces than its box, ends as near
    // the mark as the box does.
    out += std::string("<g class=\"names\">\n");
    for (const PlacedLabel& l : placed) {
        const Request& r = requests[l.request];
        const bool leftOfIt = !r.label.centred && l.box.right <= r.label.anchorX;
        out += "<text class=\"" + std::string(r.cls) + "\" data-label-for=\"" + svgEscaped(r.name) +
               "\" x=\"" + mm(leftOfIt ? l.box.right : l.x) + "\" y=\"" + mm(l.y) + "\" font-size=\"" +
               mm(r.label.fontSize) + "\"" + (leftOfIt ? " text-anchor=\"end\"" : "") + " fill=\"" +
               (std::string(r.cls) == "star-name" ? kInk : kSoft) +
               "\"" + (r.constellation ? " font-style=\"italic\"" : "") + ">" +
               svgEscaped(r.label.text) + "</text>\n";
    }
    out += "</g>\n";
    // The pole, where the pin goes through: a black dot on a grey cross.
    out += std::string("<g class=\"pole\" stroke=\"") + kGrid + "\" stroke-width=\"0.25\">" +
           "<line x1=\"" + mm(cx - 2) + "\" y1=\"" + mm(cy) + "\" x2=\"" + mm(cx + 2) +
           "\" y2=\"" + mm(cy) + "\"/><line x1=\"" + mm(cx) + "\" y1=\"" + mm(cy - 2) +
           "\" x2=\"" + mm(cx) + "\" y2=\"" + mm(cy + 2) + "\"/>" +
           circle(cx, cy, kPinDot, std::string("fill=\"") + kInk + "\" stroke=\"none\"") +
           "</g>\n";
    return out;
}

// The keys to the wheel's marks, in the sheet's upper corners beside it:
// the dots by magnitude on the left, the deep-sky objects' symbols by kind
// on the right; top is the first baseline.
std::string wheelKeys(const PaperSize& paper, double top) {
    const double left = kKitMargin + 2;
    std::string out = std::string("<g id=\"magnitude-key\" fill=\"") + kInk + "\">";
    out += "<text x=\"" + mm(left) + "\" y=\"" + mm(top) +
           "\" font-size=\"2.4\" font-weight=\"bold\">MAGNITUD</text>";
    for (int m = -1; m <= 4; ++m) {
        const double x = left + 1.6 + (m + 1) * 4.6;
        out += circle(x, top + 3.4, dotRadius(m * 100), "class=\"key-star\"");
        out += "<text x=\"" + mm(x) + "\" y=\"" + mm(top + 7.6) +
               "\" font-size=\"2.1\" text-anchor=\"middle\">" + (m < 0 ? "\xE2\x88\x92" : "") +
               std::to_string(std::abs(m)) + "</text>";
    }
    out += "</g>\n";
    const double right = paper.width - kKitMargin - 2;
    out += std::string("<g id=\"deep-sky-key\" fill=\"") + kInk + "\">";
    out += "<text x=\"" + mm(right) + "\" y=\"" + mm(top) +
           "\" font-size=\"2.4\" font-weight=\"bold\" text-anchor=\"end\">OBJETOS MESSIER</text>";
    double y = top + 3.6;
    for (const DeepSkyKind kind : {DeepSkyKind::Galaxy, DeepSkyKind::OpenCluster,
                                   DeepSkyKind::GlobularCluster, DeepSkyKind::Nebula}) {
        out += "<g transform=\"translate(" + mm(right - 1.3) + ' ' + mm(y - 0.75) +
               ")\" fill=\"none\" stroke=\"" + kSoft + "\" stroke-width=\"0.18\">" +
               deepSkySymbol(kind).shapes + "</g>";
        out += "<text x=\"" + mm(right - 3.4) + "\" y=\"" + mm(y) +
               "\" font-size=\"2.1\" text-anchor=\"end\">" + svgEscaped(deepSkyKindName(kind)) +
               "</text>";
        y += 3.3;
    }
    out += "</g>\n";
    return out;
}

// The window as one path of straight segments about (cx, cy).
std::string windowPath(const std::vector<KitPoint>& window, double cx, double cy) {
    // Starts a path at the first corner and ends it with Z, which draws the closing edge. The
    // corners are relative to the pole, so the centre is added here.
    std::string d;
    for (std::size_t i = 0; i < window.size(); ++i) {
        d += (i == 0 ? "M " : " L ") + fine(cx + window[i].x) + ' ' + fine(cy + window[i].y);
    }
    return d + " Z";
}

// The holder about (cx, cy): its disc with the window, the bridge that
// holds the pole, the zenith, the cardinal points and the ring of hours.
// assembled: drawn over the wheel, the card opaque around the window and
// the bridge translucent over the stars about the pole. On the kit's page
// the lines say what to do with them: continuous lines are cut (the disc's
// edge, the opening's), dotted ones are neither cut nor folded (the
// bridge's root, where the window's edge runs on across it, and the zenith,
// which goes with what is cut out).
std::string drawHolder(const PlanisphereGeometry& g, double cx, double cy, bool assembled,
                       double clockShift) {
    const double rs = g.starRadius;
    const double rh = rs + kHourBand;
    const std::vector<KitPoint> window = horizonWindow(g, kWindowCorners);
    const std::vector<KitPoint> bridge = holderBridge(g, window);
    const std::vector<KitPoint> opening = holderOpening(g, window);
    const std::string windowD = windowPath(window, cx, cy);
    const std::string card = assembled ? "#f2f2f2" : "#ffffff";
    std::string out;
    const std::string disc = "M " + mm(cx - rh) + ' ' + mm(cy) + " A " + mm(rh) + ' ' + mm(rh) +
                             " 0 1 0 " + mm(cx + rh) + ' ' + mm(cy) + " A " + mm(rh) + ' ' +
                             mm(rh) + " 0 1 0 " + mm(cx - rh) + ' ' + mm(cy) + " Z";
    // The card: the disc less the window, with the bridge laid over it.
    out += "<path class=\"holder\" d=\"" + disc + ' ' + windowD + "\" fill=\"" + card +
           "\" fill-rule=\"evenodd\" stroke=\"none\"/>\n";
    out += "<path id=\"bridge\" d=\"" + windowPath(bridge, cx, cy) + "\" fill=\"" + card + "\"" +
           (assembled ? " fill-opacity=\"0.55\"" : "") + " stroke=\"none\"/>\n";
    // The window's edge is the horizon. On the card set to a moment it is
    // drawn whole; on the kit its cut is the opening's edge below, and only
    // the piece across the bridge's root is left, dotted.
    out += "<path id=\"window\" class=\"horizon\" d=\"" + windowD + "\" fill=\"none\" stroke=\"" +
           (assembled ? std::string(kInk) + "\" stroke-width=\"0.35\"" : std::string("none\"")) +
           "/>\n";
    if (!assembled) {
        std::string root;
        for (std::size_t i = 0; i + kBridgeEndSteps + 1 < bridge.size(); ++i) {
            root += (i == 0 ? "M " : " L ") + fine(cx + bridge[i].x) + ' ' + fine(cy + bridge[i].y);
        }
        out += "<path class=\"uncut\" d=\"" + root + "\" fill=\"none\" stroke=\"" + kInk + "\"" +
               kDotted + "/>\n";
    }
    // What is cut: the disc's edge and the opening, the window less the
    // bridge (on the set card only the opening, the bridge's sides and end
    // over the sky).
    out += "<path id=\"opening\" class=\"cut\" d=\"" + (assembled ? std::string() : disc + ' ') +
           windowPath(opening, cx, cy) + "\" fill=\"none\" stroke=\"" + kInk +
           "\" stroke-width=\"" + (assembled ? std::string("0.25") : mm(kCutWidth)) + "\"/>\n";

    // The zenith on the open sky: a ring of dots with its name beyond it,
    // away from the pole; the pole a black dot on the bridge's end, where
    // the pin goes through.
    const KitPoint z = zenithPoint(g);
    out += "<g class=\"zenith\">" +
           circle(cx + z.x, cy + z.y, kZenithRing,
                  std::string("class=\"uncut\" fill=\"none\" stroke=\"") + kInk + "\"" +
                      kDotted) +
           "</g>\n";
    const double labelY = cy + z.y + (g.south ? -(kZenithRing + 2.4) : kZenithRing + 2.4);
    out += "<text class=\"zenith-name\" x=\"" + mm(cx + z.x) + "\" y=\"" + mm(labelY) +
           "\" font-size=\"2.2\" text-anchor=\"middle\" dominant-baseline=\"central\" fill=\"" +
           kInk + "\">CENIT</text>\n";
    out += "<g class=\"pole\">" + circle(cx, cy, kPinDot, std::string("fill=\"") + kInk + "\"") +
           "</g>\n";

    // The cardinal points as the chart has them: north up, east on the left.
    out += std::string("<g class=\"cardinal\" font-size=\"4\" font-weight=\"bold\" "
                       "text-anchor=\"middle\" dominant-baseline=\"central\" fill=\"") +
           kInk + "\">";
    const std::array<std::pair<const char*, double>, 4> points = {
        {{"N", 0}, {"E", kPi / 2}, {"S", kPi}, {"O", 3 * kPi / 2}}};
    for (const auto& [letter, azimuth] : points) {
        const KitPoint p = horizonPoint(g, azimuth);
        const double r = std::hypot(p.x, p.y);
        const bool far = (g.south ? azimuth == 0 : azimuth == kPi);
        if (far) {
            // The far edge lies on the stars' rim: the letter goes on the
            // ring of hours, between the rim and the midnight's name, its
            // baseline placed (the glyph 0.73 em high) as every viewer
            // places it.
            constexpr double kSize = 2.4;
            const double baseline = g.south ? -(rs + kFarLetterGap)
                                            : rs + kFarLetterGap + 0.73 * kSize;
            out += "<text x=\"" + mm(cx) + "\" y=\"" + mm(cy + baseline) + "\" font-size=\"" +
                   mm(kSize) + "\" dominant-baseline=\"auto\">" + letter + "</text>";
            continue;
        }
        // Outside the window.
        const double along = r + 3.2;
        out += "<text x=\"" + mm(cx + p.x / r * along) + "\" y=\"" + mm(cy + p.y / r * along) +
               "\">" + letter + "</text>";
    }
    out += "</g>\n";

    // The hours, a tick every ten minutes, on the holder's edge: they end
    // where the wheel's dates begin, so that a date is set against an hour
    // across no text. Their names inside the ticks. Local mean solar time,
    // or a zone's clock time shifted by its offset from the longitude's.
    out += std::string("<g class=\"hours\" stroke=\"") + kInk + "\" stroke-width=\"0.18\">";
    for (int tick = 0; tick < 24 * 6; ++tick) {
        const Direction d = holderDirection(g, solarTimeHourAngle(tick / 6.0 + clockShift));
        out += radialLine(cx, cy, d, rh - (tick % 6 == 0 ? kHourTick : tick % 3 == 0 ? 2 : 1.3), rh);
    }
    out += "</g>\n";
    out += std::string("<g class=\"hour-names\" fill=\"") + kInk + "\">";
    for (int h = 0; h < 24; ++h) {
        out += ringText(cx, cy, holderDirection(g, solarTimeHourAngle(h + clockShift)),
                        rs + kHourNameRadius, std::to_string(h) + "h", kHourNameSize,
                        " font-weight=\"bold\"");
    }
    out += "</g>\n";
    return out;
}

// The pin's reinforcement: a strip cut out and folded in two along its
// middle, put under the wheel at the pole, where the pin goes through both
// halves (the dots meet when it is folded). Its top edge at y.
constexpr double kReinforcementHalfWidth = 25;
constexpr double kReinforcementHeight = 22;

std::string reinforcement(double cx, double y) {
    constexpr double kPinFromFold = 12.5;
    const double middle = y + kReinforcementHeight / 2;
    std::string out = std::string("<g class=\"reinforcement\" fill=\"none\" stroke=\"") + kInk +
                      "\">";
    out += "<rect class=\"cut\" x=\"" + mm(cx - kReinforcementHalfWidth) + "\" y=\"" + mm(y) +
           "\" width=\"" + mm(2 * kReinforcementHalfWidth) + "\" height=\"" +
           mm(kReinforcementHeight) + "\" rx=\"3\" stroke-width=\"" + mm(kCutWidth) + "\"/>";
    out += "<line class=\"fold\" x1=\"" + mm(cx) + "\" y1=\"" + mm(y) + "\" x2=\"" + mm(cx) +
           "\" y2=\"" + mm(y + kReinforcementHeight) + "\"" + kDashed + "/>";
    for (double x : {cx - kPinFromFold, cx + kPinFromFold}) {
        out += circle(x, middle, kPinDot, std::string("class=\"pin\" fill=\"") + kInk +
                                              "\" stroke=\"none\"");
    }
    out += "</g>\n";
    out += "<text class=\"notes\" x=\"" + mm(cx) + "\" y=\"" + mm(y + kReinforcementHeight + 4) +
           "\" font-size=\"2.6\" text-anchor=\"middle\" fill=\"" + kInk +
           "\">REFUERZO DEL POLO</text>\n";
    return out;
}

// The key to the kit's lines, each drawn as the kit draws it beside what
// to do with it; the first line's baseline at y.
constexpr double kKeyStep = 4.8;

std::string lineKey(double x, double y) {
    struct Kind {
        const char* name;
        std::string stroke;
        const char* text;
    };
    const Kind kinds[] = {
        {"cut", " stroke-width=\"" + mm(kCutWidth) + "\"", "línea negra continua: recorta por ella"},
        {"fold", kDashed, "línea de trazos: dóblala"},
        {"uncut", kDotted, "línea de puntos: ni la cortes ni la dobles"},
    };
    std::string out = "<g class=\"line-key\">\n";
    for (const Kind& k : kinds) {
        out += "<line class=\"" + std::string(k.name) + "\" x1=\"" + mm(x) + "\" y1=\"" +
               mm(y - 1.1) + "\" x2=\"" + mm(x + 12) + "\" y2=\"" + mm(y - 1.1) + "\" stroke=\"" +
               kInk + "\"" + k.stroke + "/>";
        out += "<text x=\"" + mm(x + 15) + "\" y=\"" + mm(y) + "\" font-size=\"3.2\" fill=\"" +
               kInk + "\">" + svgEscaped(k.text) + "</text>\n";
        y += kKeyStep;
    }
    return out + "</g>\n";
}

// How the kit is made and used, step by step, for the hemisphere's sky.
std::vector<std::string> kitSteps(bool south, bool clock) {
    const std::string facing = south ? "sur" : "norte";
    return {
        "1. Recorta por las líneas negras continuas la rueda de estrellas, el soporte, la ventana del",
        "   soporte y el refuerzo. El puente que va del borde de la ventana al polo queda unido al soporte.",
        "2. Dobla el refuerzo por su línea de trazos.",
        "3. Pon el soporte encima de la rueda y el refuerzo doblado debajo, polo sobre polo. Pincha",
        "   los puntos negros con un encuadernador y ábrelo por detrás: la rueda ya gira.",
        clock ? "4. Gira la rueda hasta que la fecha de hoy quede frente a la hora del reloj (ver abajo)."
              : "4. Gira la rueda hasta que la fecha de hoy quede frente a la hora solar de ahora.",
        "5. De noche, mira hacia el " + facing +
            " y sostenlo sobre la cabeza, con las estrellas hacia ti y la N",
        "   apuntando al norte: por la ventana ves el cielo de ese momento; su borde es el horizonte.",
    };
}

// What the holder's hours are when they are a zone's clock's.
std::vector<std::string> clockNotes(const KitClock& c) {
    std::vector<std::string> lines = {
        "Las horas del soporte son las del reloj en " + c.zone +
            (c.summerOffset ? ", en horario de invierno (" : " (") + utcOffsetLabel(c.standardOffset) + "),",
        "para la longitud " + c.longitudeText + ".",
    };
    if (c.summerOffset) {
        const int ahead = (*c.summerOffset - c.standardOffset) / 60;
        const std::string by = ahead % 60 == 0 ? std::to_string(ahead / 60) + " h"
                                               : std::to_string(ahead) + " min";
        lines.back() += " Con horario de verano (" + utcOffsetLabel(*c.summerOffset) +
                        "), pon la rueda a la hora del reloj";
        lines.push_back("menos " + by + ": las 23h del reloj son las " +
                        std::to_string((23 * 60 - ahead) / 60) + "h del soporte.");
    } else {
        lines.back() += " La zona no cambia la hora en verano.";
    }
    return lines;
}

// The sheet, the scale and the pole's position on the page, derived once from the settings so that
// the printable kit and the assembled card use the same measures.
struct KitLayout {
    PaperSize paper;
    PlanisphereGeometry geometry;
    double centreX = 0;
    double centreY = 0;
};

KitLayout kitLayout(const KitSettings& kit) {
    KitLayout l;
    l.paper = paperSize(kit.paper);
    l.geometry = planisphereGeometry(kit.latitude, kitStarRadius(kit.paper));
    l.centreX = l.paper.width / 2;
    // Puts the wheel's top edge directly under the title band: from the centre up to that edge are
    // the star radius and both rings.
    l.centreY = kKitMargin + kTitleHeight + kitStarRadius(kit.paper) + kHourBand + kDateBand;
    return l;
}

std::string textLines(double x, double y, double step, double size,
                      const std::vector<std::string>& lines) {
    std::string out = std::string("<g class=\"notes\" font-size=\"") + mm(size) + "\" fill=\"" +
                      kInk + "\">\n";
    for (const std::string& line : lines) {
        // "#" makes a heading; leading blanks indent the line (SVG would
        // fold them away) by a step's number's width.
        const bool heading = !line.empty() && line[0] == '#';
        const std::size_t blanks = std::min(line.find_first_not_of(' '), line.size());
        const double indent = blanks > 0 ? 1.2 * size : 0;
        out += "<text x=\"" + mm(x + indent) + "\" y=\"" + mm(y) + "\"" +
               (heading ? " font-weight=\"bold\"" : "") + ">" +
               svgEscaped(heading ? line.substr(1) : line.substr(blanks)) + "</text>\n";
        y += step;
    }
    return out + "</g>\n";
}

}  // namespace

std::string constellationLabel(const std::string& abbreviation) {
    const char* name = constellationName(abbreviation);
    return name != nullptr ? spanishCapitals(name) : abbreviation;
}

// The largest whole-millimetre star radius for which the wheel with its two rings fits the sheet.
// With margin m on A4, the width allows 82 - m and the height 97 - m, so the width decides.
// Rounding down keeps the wheel within both limits.
double kitStarRadius(Paper paper) {
    const PaperSize p = paperSize(paper);
    const double byWidth = (p.width - 2 * kKitMargin) / 2 - 1 - kHourBand - kDateBand;
    const double byHeight =
        (p.height - 2 * kKitMargin - kTitleHeight - kNotesHeight) / 2 - kHourBand - kDateBand;
    return std::floor(std::min(byWidth, byHeight));
}

std::vector<std::string> planisphereKitSvg(const Tables& tables, const KitSettings& kit) {
    const KitLayout l = kitLayout(kit);
    const PlanisphereGeometry& g = l.geometry;
    const double outer = g.starRadius + kHourBand + kDateBand;
    const double left = kKitMargin + 2;
    std::vector<std::string> pages;

    std::string wheel = pageStart(l.paper, "NOCTIVISORA \xC2\xB7 PLANISFERIO PARA " +
                                               kit.latitudeText + " \xC2\xB7 RUEDA DE ESTRELLAS");
    wheel += drawWheel(tables, g, l.centreX, l.centreY);
    wheel += wheelKeys(l.paper, kKitMargin + kTitleHeight + 3);
    std::vector<std::string> notes = {"#Cómo se usa (la clave de las líneas está en la hoja del soporte)"};
    for (const std::string& step : kitSteps(g.south, kit.clock.has_value())) notes.push_back(step);
    wheel += textLines(left, l.centreY + outer + 7, 4.6, 3.0, notes);
    wheel += "</svg>\n";
    pages.push_back(wheel);

    // The holder, then below it the key to its lines with the reinforcement
    // beside it, the steps and what its hours are.
    std::string holder = pageStart(l.paper, "NOCTIVISORA \xC2\xB7 PLANISFERIO PARA " +
                                                kit.latitudeText + " \xC2\xB7 SOPORTE" +
                                                (kit.clock ? " \xC2\xB7 HORA DE " + kit.clock->zone : ""));
    const double holderY = l.centreY - kDateBand;
    const double shift = kit.clock ? kit.clock->shiftHours() : 0;
    holder += drawHolder(g, l.centreX, holderY, false, shift);
    const double notesTop = holderY + g.starRadius + kHourBand + 8;
    holder += textLines(left, notesTop, 4.6, 3.2, {"#Cómo se usa"});
    holder += lineKey(left, notesTop + 5.2);
    holder += reinforcement(l.paper.width - kKitMargin - 1 - kReinforcementHalfWidth,
                            notesTop - 3);
    const double stepsTop = notesTop + 5.2 + 3 * kKeyStep + 5.6;
    std::vector<std::string> steps = kitSteps(g.south, kit.clock.has_value());
    const std::vector<std::string> hours = kit.clock ? clockNotes(*kit.clock) : std::vector<std::string>{
        "Las horas son de hora solar local media: a las 12 el Sol pasa por el meridiano del lugar. Desde",
        "el reloj, quita la hora de verano si rige y el adelanto del huso sobre UTC, y suma 4 minutos por",
        "grado de longitud al este (réstalos al oeste). En Madrid (3° 41′ O), a las 23:00 de julio:",
        "23:00 − 1 h de verano − 1 h de huso (UTC+1) − 15 min = 20:45 de hora solar.",
    };
    holder += textLines(left, stepsTop, 4.2, 3.0, steps);
    holder += textLines(left, stepsTop + 4.2 * static_cast<double>(steps.size()) + 1.8, 3.4, 2.6,
                        hours);
    holder += "</svg>\n";
    pages.push_back(holder);
    return pages;
}

// Repeats the card's action in numbers: it turns each star's wheel point by the sidereal angle, in
// radians, and keeps those inside the window polygon. The result is ordered from brightest to
// faintest.
std::vector<WindowStar> starsInWindow(const Tables& tables, const PlanisphereGeometry& g,
                                      double siderealAngle) {
    const std::vector<KitPoint> window = horizonWindow(g, kWindowCorners);
    const double turn = wheelTurnDegrees(g, siderealAngle);
    std::vector<WindowStar> out;
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const AstroObject& o = tables.astro[static_cast<std::size_t>(i)];
        // Stars beyond the rim do not rise at this latitude, so they are dropped before the
        // costlier test against all the window's corners.
        if (!onWheel(g, o.declination)) continue;
        if (!insideWindow(window, turned(wheelPoint(g, o.rightAscension, o.declination), turn))) {
            continue;
        }
        out.push_back(WindowStar{i, o.objectName, o.aliasName, o.magnitudeHundredths,
                                 o.rightAscension, o.declination});
    }
    // The stable sort leaves stars of equal magnitude in catalogue order, which keeps the output
    // the same from run to run.
    std::stable_sort(out.begin(), out.end(), [](const WindowStar& a, const WindowStar& b) {
        return a.magnitudeHundredths < b.magnitudeHundredths;
    });
    return out;
}

std::string windowStarsCsv(const std::vector<WindowStar>& stars) {
    std::string out = "index,name,alias,magnitude,ra_hours,dec_degrees\n";
    for (const WindowStar& s : stars) {
        out += std::to_string(s.index) + ',' + csvField(s.name) + ',' + csvField(s.alias) + ',' +
               fixedDecimals(s.magnitudeHundredths / 100.0, 2) + ',' +
               fixedDecimals(s.rightAscension * 12 / kPi, 4) + ',' +
               fixedDecimals(degreesOf(s.declination), 3) + '\n';
    }
    return out;
}

std::string planisphereSetSvg(const Tables& tables, const KitSettings& kit, double siderealAngle,
                              double solarHours, const std::string& title) {
    const KitLayout l = kitLayout(kit);
    const PlanisphereGeometry& g = l.geometry;
    std::string out = pageStart(l.paper, title);
    out += "<g id=\"wheel\" transform=\"rotate(" + fine(wheelTurnDegrees(g, siderealAngle)) + ' ' +
           fine(l.centreX) + ' ' + fine(l.centreY) + ")\">\n";
    out += drawWheel(tables, g, l.centreX, l.centreY);
    out += "</g>\n";
    out += drawHolder(g, l.centreX, l.centreY, true, kit.clock ? kit.clock->shiftHours() : 0);
    out += wheelKeys(l.paper, kKitMargin + kTitleHeight + 3);
    // The hour the wheel is set to, pointed at on the holder's ring.
    const Direction d = holderDirection(g, solarTimeHourAngle(solarHours));
    const double r0 = g.starRadius + kHourBand - 0.5;
    const double r1 = g.starRadius + kHourBand + kDateBand;
    out += std::string("<g class=\"setting\" stroke=\"#c00000\" stroke-width=\"0.4\">") +
           radialLine(l.centreX, l.centreY, d, r0, r1) + "</g>\n";
    const double outer = g.starRadius + kHourBand + kDateBand;
    out += textLines(kKitMargin + 2, l.centreY + outer + 8, 4.6, 3.2,
                     {"La rueda girada hasta la fecha frente a la hora (la raya roja): por la",
                      "ventana se ven las estrellas que hay sobre el horizonte en ese momento."});
    out += "</svg>\n";
    return out;
}

}  // namespace nv
