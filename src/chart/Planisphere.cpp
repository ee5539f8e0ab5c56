// The planisphere on paper: its geometry, and the wheel, the holder and the
// assembled card drawn as SVG pages at true size.
#include "chart/Planisphere.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "catalogue/Catalogue.h"
#include "chart/Labels.h"
#include "chart/SvgText.h"
#include "text/CsvField.h"
#include "text/PrintfNumbers.h"
#include "text/SpanishCase.h"

namespace nv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2 * kPi;

double radians(double degrees) { return degrees * kPi / 180; }
double degreesOf(double radians) { return radians * 180 / kPi; }

struct Direction {
    double x = 0, y = 0;
};

// The wheel's direction of a right ascension, and the holder's of an hour
// angle. North: RA 0 hangs below the pole and grows clockwise on the page;
// the meridian's upper half (hour angle 0) is below the pole and the west
// on the right. South: the same seen with the pole below the zenith.
Direction wheelDirection(const PlanisphereGeometry& g, double rightAscension) {
    return g.south ? Direction{-std::sin(rightAscension), -std::cos(rightAscension)}
                   : Direction{-std::sin(rightAscension), std::cos(rightAscension)};
}

Direction holderDirection(const PlanisphereGeometry& g, double hourAngle) {
    return g.south ? Direction{std::sin(hourAngle), -std::cos(hourAngle)}
                   : Direction{std::sin(hourAngle), std::cos(hourAngle)};
}

}  // namespace

PlanisphereGeometry planisphereGeometry(double latitude, double starRadius) {
    PlanisphereGeometry g;
    g.latitude = latitude;
    g.south = latitude < 0;
    g.starRadius = starRadius;
    g.millimetresPerRadian = starRadius / (kPi - std::fabs(latitude));
    return g;
}

double polarDistance(const PlanisphereGeometry& g, double declination) {
    return g.south ? kPi / 2 + declination : kPi / 2 - declination;
}

double rimPolarDistance(const PlanisphereGeometry& g) { return kPi - std::fabs(g.latitude); }

bool onWheel(const PlanisphereGeometry& g, double declination) {
    return polarDistance(g, declination) <= rimPolarDistance(g);
}

KitPoint wheelPoint(const PlanisphereGeometry& g, double rightAscension, double declination) {
    const double r = g.millimetresPerRadian * polarDistance(g, declination);
    const Direction d = wheelDirection(g, rightAscension);
    return KitPoint{r * d.x, r * d.y};
}

KitPoint holderPoint(const PlanisphereGeometry& g, double hourAngle, double declination) {
    const double r = g.millimetresPerRadian * polarDistance(g, declination);
    const Direction d = holderDirection(g, hourAngle);
    return KitPoint{r * d.x, r * d.y};
}

double wheelTurnDegrees(const PlanisphereGeometry& g, double siderealAngle) {
    const double turn = std::fmod(degreesOf(siderealAngle), 360.0);
    return g.south ? turn : -turn;
}

KitPoint turned(const KitPoint& p, double degrees) {
    const double a = radians(degrees);
    const double c = std::cos(a);
    const double s = std::sin(a);
    return KitPoint{p.x * c - p.y * s, p.x * s + p.y * c};
}

Equatorial skyUnderHolder(const PlanisphereGeometry& g, const KitPoint& p, double siderealAngle) {
    const double r = std::hypot(p.x, p.y);
    const double distance = r / g.millimetresPerRadian;
    const double hourAngle = g.south ? std::atan2(p.x, -p.y) : std::atan2(p.x, p.y);
    Equatorial e;
    e.declination = g.south ? distance - kPi / 2 : kPi / 2 - distance;
    double ra = std::fmod(siderealAngle - hourAngle, kTurn);
    if (ra < 0) ra += kTurn;
    e.rightAscension = ra;
    return e;
}

KitPoint zenithPoint(const PlanisphereGeometry& g) { return holderPoint(g, 0, g.latitude); }

KitPoint horizonPoint(const PlanisphereGeometry& g, double azimuth) {
    // A point of altitude 0 in the equatorial frame: the pole is
    // cos(lat) north + sin(lat) up, the equator's meridian point
    // -sin(lat) north + cos(lat) up, the west point -east.
    const double phi = g.latitude;
    const double sinDec = std::clamp(std::cos(phi) * std::cos(azimuth), -1.0, 1.0);
    const double hourAngle = std::atan2(-std::sin(azimuth), -std::cos(azimuth) * std::sin(phi));
    return holderPoint(g, hourAngle, std::asin(sinDec));
}

std::vector<KitPoint> horizonWindow(const PlanisphereGeometry& g, int points) {
    std::vector<KitPoint> out;
    out.reserve(static_cast<std::size_t>(std::max(points, 3)));
    for (int i = 0; i < std::max(points, 3); ++i) {
        out.push_back(horizonPoint(g, kTurn * i / std::max(points, 3)));
    }
    return out;
}

bool insideWindow(const std::vector<KitPoint>& window, const KitPoint& p) {
    bool inside = false;
    const std::size_t n = window.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const KitPoint& a = window[i];
        const KitPoint& b = window[j];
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

double dateRightAscension(double equinoxDays) { return kTurn * equinoxDays / 365 + kPi; }

double solarTimeHourAngle(double solarHours) { return kPi * solarHours / 12; }

PaperSize paperSize(Paper paper) {
    return paper == Paper::Letter ? PaperSize{215.9, 279.4} : PaperSize{210, 297};
}

namespace {

// The bands around the stars, mm beyond the stars' rim: the holder's ring of
// hours, then the wheel's ring of dates.
constexpr double kHourBand = 9;
constexpr double kDateBand = 13;
constexpr double kTitleHeight = 9;   // below the top margin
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
std::string fine(double v) { return svgNumber(v, 3); }

constexpr std::array<const char*, 12> kMonthNames = {
    "ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO",
    "JULIO", "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// A star's dot on the card, mm.
double dotRadius(int magnitudeHundredths) {
    return std::clamp(0.25 + 0.25 * (4.0 - magnitudeHundredths / 100.0), 0.25, 1.6);
}

// The page header: the sheet in millimetres.
std::string pageStart(const PaperSize& paper, const std::string& title) {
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

std::string circle(double cx, double cy, double r, const std::string& attributes) {
    return "<circle cx=\"" + mm(cx) + "\" cy=\"" + mm(cy) + "\" r=\"" + mm(r) + "\" " +
           attributes + "/>";
}

// The star wheel about (cx, cy): its disc, the grid, the ecliptic, the
// ring of dates, the stars and their names.
std::string drawWheel(const Tables& tables, const PlanisphereGeometry& g, double cx, double cy) {
    const double rs = g.starRadius;
    const double k = g.millimetresPerRadian;
    const double outer = rs + kHourBand + kDateBand;
    std::string out;
    out += circle(cx, cy, outer, std::string("class=\"cut\" fill=\"#ffffff\" stroke=\"") + kInk +
                                     "\" stroke-width=\"" + mm(kCutWidth) + "\"") + '\n';

    // Declination circles every 30 degrees, the equator thicker. The map's
    // lines are grey and the ecliptic dotted: the kit's black continuous
    // lines are to cut and its dashed one to fold.
    out += std::string("<g class=\"grid\" fill=\"none\" stroke=\"") + kGrid +
           "\" stroke-width=\"0.15\">";
    for (int dec = -60; dec <= 60; dec += 30) {
        const double p = polarDistance(g, radians(dec));
        if (p >= rimPolarDistance(g)) continue;
        out += circle(cx, cy, k * p, dec == 0 ? "stroke-width=\"0.3\"" : "");
    }
    // Hour circles of right ascension, from 10 degrees off the pole.
    for (int h = 0; h < 24; ++h) {
        out += radialLine(cx, cy, wheelDirection(g, kPi * h / 12), k * radians(10), rs);
    }
    out += "</g>\n";
    out += std::string("<g class=\"hours-of-ra\" fill=\"") + kGrid + "\">";
    for (int h = 0; h < 24; ++h) {
        out += ringText(cx, cy, wheelDirection(g, kPi * h / 12), rs - 2.6, std::to_string(h) + "h",
                        2.1);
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

    // The rims, grey: of the stars, and where the holder ends.
    out += circle(cx, cy, rs, std::string("fill=\"none\" stroke=\"") + kGrid +
                                  "\" stroke-width=\"0.25\"") + '\n';
    out += circle(cx, cy, rs + kHourBand, std::string("fill=\"none\" stroke=\"") + kGrid +
                                              "\" stroke-width=\"0.25\"") + '\n';

    // The dates: a tick every day, longer every five days and at the
    // start of each month, the day numbers 5..30 and the months' names.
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

    // The stars, and obstacles for the names.
    std::vector<LabelBox> dots;
    std::vector<LabelBox> brightDots;
    out += std::string("<g class=\"stars\" fill=\"") + kInk + "\">\n";
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const AstroObject& o = tables.astro[static_cast<std::size_t>(i)];
        if (!onWheel(g, o.declination)) continue;
        const KitPoint p = wheelPoint(g, o.rightAscension, o.declination);
        const double r = dotRadius(o.magnitudeHundredths);
        out += "<circle class=\"star\" data-object=\"" + std::to_string(i) + "\" data-name=\"" +
               svgEscaped(o.objectName) + "\" cx=\"" + mm(cx + p.x) + "\" cy=\"" + mm(cy + p.y) +
               "\" r=\"" + mm(r) + "\"/>\n";
        const LabelBox box{cx + p.x - r - 0.15, cy + p.y - r - 0.15, cx + p.x + r + 0.15,
                           cy + p.y + r + 0.15};
        if (o.magnitudeHundredths < 350) dots.push_back(box);
        if (o.magnitudeHundredths < 300) brightDots.push_back(box);
    }
    out += "</g>\n";

    // Names: the bright named stars, brightest first, clear of the dots
    // brighter than magnitude 3.5 (a name may cover the faintest);
    // then the constellations at the middle of their stars on the wheel,
    // clear of the names and if they can of the dots brighter than
    // magnitude 3.
    std::vector<LabelRequest> requests;
    std::vector<LabelRequest> constellations;
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const AstroObject& o = tables.astro[static_cast<std::size_t>(i)];
        if (o.aliasName.empty() || o.magnitudeHundredths > 200 || !onWheel(g, o.declination)) {
            continue;
        }
        const KitPoint p = wheelPoint(g, o.rightAscension, o.declination);
        requests.push_back(LabelRequest{o.aliasName, cx + p.x, cy + p.y,
                                        dotRadius(o.magnitudeHundredths), 2.1, false});
    }
    for (int n = 1; n <= kConstellationCount; ++n) {
        const std::string& abbreviation = tables.constellations[static_cast<std::size_t>(n)];
        double sx = 0;
        double sy = 0;
        int count = 0;
        for (int i = kFirstStar; i <= kObjectCount; ++i) {
            const AstroObject& o = tables.astro[static_cast<std::size_t>(i)];
            if (!belongsToConstellation(o.objectName, abbreviation) || !onWheel(g, o.declination)) {
                continue;
            }
            const KitPoint p = wheelPoint(g, o.rightAscension, o.declination);
            sx += p.x;
            sy += p.y;
            ++count;
        }
        if (count == 0) continue;
        const std::string name = constellationLabel(abbreviation);
        constellations.push_back(
            LabelRequest{name, cx + sx / count, cy + sy / count, 0, 2.1, true, true});
    }
    LabelBounds bounds;
    bounds.box = LabelBox{cx - rs, cy - rs, cx + rs, cy + rs};
    bounds.circleX = cx;
    bounds.circleY = cy;
    bounds.circleRadius = rs - 0.3;
    const std::vector<PlacedLabel> names = placeLabels(requests, dots, bounds, 0.35);
    std::vector<LabelBox> clear = brightDots;
    for (const PlacedLabel& l : names) clear.push_back(l.box);
    const std::vector<PlacedLabel> areas = placeLabels(constellations, clear, bounds, 0.35);
    out += std::string("<g class=\"names\">\n");
    for (std::size_t n = 0; n < names.size() + areas.size(); ++n) {
        const bool constellation = n >= names.size();
        const PlacedLabel& l = constellation ? areas[n - names.size()] : names[n];
        const LabelRequest& q = constellation ? constellations[l.request] : requests[l.request];
        out += "<text class=\"" + std::string(constellation ? "constellation" : "star-name") +
               "\" x=\"" + mm(l.x) + "\" y=\"" + mm(l.y) + "\" font-size=\"" + mm(q.fontSize) +
               "\" fill=\"" + (constellation ? kSoft : kInk) + "\"" +
               (constellation ? " font-style=\"italic\"" : "") + ">" + svgEscaped(q.text) +
               "</text>\n";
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

// The window as one path of straight segments about (cx, cy).
std::string windowPath(const std::vector<KitPoint>& window, double cx, double cy) {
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
std::string drawHolder(const PlanisphereGeometry& g, double cx, double cy, bool assembled) {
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
            // ring of hours, between the midnight's name and the card's edge,
            // its baseline placed (the glyph 0.73 em high) as every viewer
            // places it.
            constexpr double kSize = 2.4;
            const double baseline = g.south ? -(rs + 6.6) : rs + 6.6 + 0.73 * kSize;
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

    // The hours of local mean solar time, a tick every ten minutes.
    out += std::string("<g class=\"hours\" stroke=\"") + kInk + "\" stroke-width=\"0.18\">";
    for (int tick = 0; tick < 24 * 6; ++tick) {
        const Direction d = holderDirection(g, solarTimeHourAngle(tick / 6.0));
        out += radialLine(cx, cy, d, rs, rs + (tick % 6 == 0 ? 2.8 : tick % 3 == 0 ? 2 : 1.3));
    }
    out += "</g>\n";
    out += std::string("<g class=\"hour-names\" fill=\"") + kInk + "\">";
    for (int h = 0; h < 24; ++h) {
        out += ringText(cx, cy, holderDirection(g, solarTimeHourAngle(h)), rs + 4.2,
                        std::to_string(h) + "h", 2.9, " font-weight=\"bold\"");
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
std::vector<std::string> kitSteps(bool south) {
    const std::string facing = south ? "sur" : "norte";
    return {
        "1. Recorta por las líneas negras continuas la rueda de estrellas, el soporte, la ventana del",
        "   soporte y el refuerzo. El puente que va del borde de la ventana al polo queda unido al soporte.",
        "2. Dobla el refuerzo por su línea de trazos.",
        "3. Pon el soporte encima de la rueda y el refuerzo doblado debajo, polo sobre polo. Pincha",
        "   los puntos negros con un encuadernador y ábrelo por detrás: la rueda ya gira.",
        "4. Gira la rueda hasta que la fecha de hoy quede frente a la hora solar de ahora.",
        "5. De noche, mira hacia el " + facing +
            " y sostenlo sobre la cabeza, con las estrellas hacia ti y la N",
        "   apuntando al norte: por la ventana ves el cielo de ese momento; su borde es el horizonte.",
    };
}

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
    std::vector<std::string> notes = {"#Cómo se usa (la clave de las líneas está en la hoja del soporte)"};
    for (const std::string& step : kitSteps(g.south)) notes.push_back(step);
    wheel += textLines(left, l.centreY + outer + 7, 4.6, 3.0, notes);
    wheel += "</svg>\n";
    pages.push_back(wheel);

    // The holder, then below it the key to its lines with the reinforcement
    // beside it, the steps and what its hours are.
    std::string holder = pageStart(l.paper, "NOCTIVISORA \xC2\xB7 PLANISFERIO PARA " +
                                                kit.latitudeText + " \xC2\xB7 SOPORTE");
    const double holderY = l.centreY - kDateBand;
    holder += drawHolder(g, l.centreX, holderY, false);
    const double notesTop = holderY + g.starRadius + kHourBand + 8;
    holder += textLines(left, notesTop, 4.6, 3.2, {"#Cómo se usa"});
    holder += lineKey(left, notesTop + 5.2);
    holder += reinforcement(l.paper.width - kKitMargin - 1 - kReinforcementHalfWidth,
                            notesTop - 3);
    const double stepsTop = notesTop + 5.2 + 3 * kKeyStep + 5.6;
    std::vector<std::string> steps = kitSteps(g.south);
    const std::vector<std::string> hours = {
        "Las horas del soporte son de hora solar local media, la que se escribe en noctivisora: el",
        "mediodía es el paso del Sol por el meridiano del lugar.",
    };
    holder += textLines(left, stepsTop, 4.2, 3.0, steps);
    holder += textLines(left, stepsTop + 4.2 * static_cast<double>(steps.size()) + 1.8, 4.2, 3.0,
                        hours);
    holder += "</svg>\n";
    pages.push_back(holder);
    return pages;
}

std::vector<WindowStar> starsInWindow(const Tables& tables, const PlanisphereGeometry& g,
                                      double siderealAngle) {
    const std::vector<KitPoint> window = horizonWindow(g, kWindowCorners);
    const double turn = wheelTurnDegrees(g, siderealAngle);
    std::vector<WindowStar> out;
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const AstroObject& o = tables.astro[static_cast<std::size_t>(i)];
        if (!onWheel(g, o.declination)) continue;
        if (!insideWindow(window, turned(wheelPoint(g, o.rightAscension, o.declination), turn))) {
            continue;
        }
        out.push_back(WindowStar{i, o.objectName, o.aliasName, o.magnitudeHundredths,
                                 o.rightAscension, o.declination});
    }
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
    out += drawHolder(g, l.centreX, l.centreY, true);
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
