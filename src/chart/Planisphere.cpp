// The planisphere on paper: its geometry, and the wheel, the holder and the
// assembled card drawn as SVG pages at true size.
#include "chart/Planisphere.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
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
constexpr double kStripHalfWidth = 2;  // the meridian strip left in the window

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
                                     "\" stroke-width=\"0.35\"") + '\n';

    // Declination circles every 30 degrees, the equator dashed.
    out += std::string("<g class=\"grid\" fill=\"none\" stroke=\"") + kGrid +
           "\" stroke-width=\"0.15\">";
    for (int dec = -60; dec <= 60; dec += 30) {
        const double p = polarDistance(g, radians(dec));
        if (p >= rimPolarDistance(g)) continue;
        out += circle(cx, cy, k * p, dec == 0 ? "stroke-dasharray=\"1.2 0.8\"" : "");
    }
    // Hour circles of right ascension, from 10 degrees off the pole.
    for (int h = 0; h < 24; ++h) {
        out += radialLine(cx, cy, wheelDirection(g, kPi * h / 12), k * radians(10), rs);
    }
    out += "</g>\n";
    out += std::string("<g class=\"hours-of-ra\" fill=\"") + kGrid + "\">";
    for (int h = 0; h < 24; ++h) {
        out += ringText(cx, cy, wheelDirection(g, kPi * h / 12), rs - 2.6, std::to_string(h) + "h",
                        2.0);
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
           "\" fill=\"none\" stroke=\"" + kSoft + "\" stroke-width=\"0.25\" "
           "stroke-dasharray=\"2 0.6 0.4 0.6\"/>\n";

    // The rims: of the stars, and where the holder ends.
    out += circle(cx, cy, rs, std::string("fill=\"none\" stroke=\"") + kInk +
                                  "\" stroke-width=\"0.25\"") + '\n';
    out += circle(cx, cy, rs + kHourBand, std::string("fill=\"none\" stroke=\"") + kInk +
                                              "\" stroke-width=\"0.2\"") + '\n';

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
                            std::to_string(d), 1.9);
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
            LabelRequest{name, cx + sx / count, cy + sy / count, 0, 2.0, true, true});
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
    // The pole, where the pin goes through.
    out += std::string("<g class=\"pole\" stroke=\"") + kInk + "\" stroke-width=\"0.25\">" +
           "<line x1=\"" + mm(cx - 2) + "\" y1=\"" + mm(cy) + "\" x2=\"" + mm(cx + 2) +
           "\" y2=\"" + mm(cy) + "\"/><line x1=\"" + mm(cx) + "\" y1=\"" + mm(cy - 2) +
           "\" x2=\"" + mm(cx) + "\" y2=\"" + mm(cy + 2) + "\"/></g>\n";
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

// The holder about (cx, cy): its disc with the window, the meridian strip
// with the zenith, the cardinal points and the ring of hours. assembled:
// drawn over the wheel, the card opaque around the window.
std::string drawHolder(const PlanisphereGeometry& g, double cx, double cy, bool assembled) {
    const double rs = g.starRadius;
    const double rh = rs + kHourBand;
    const std::vector<KitPoint> window = horizonWindow(g, kWindowCorners);
    const std::string windowD = windowPath(window, cx, cy);
    std::string out;
    const std::string disc = "M " + mm(cx - rh) + ' ' + mm(cy) + " A " + mm(rh) + ' ' + mm(rh) +
                             " 0 1 0 " + mm(cx + rh) + ' ' + mm(cy) + " A " + mm(rh) + ' ' +
                             mm(rh) + " 0 1 0 " + mm(cx - rh) + ' ' + mm(cy) + " Z";
    // The card: the disc less the window.
    out += "<path class=\"holder cut\" d=\"" + disc + ' ' + windowD +
           "\" fill=\"" + (assembled ? "#f2f2f2" : "#ffffff") +
           "\" fill-rule=\"evenodd\" stroke=\"" + kInk + "\" stroke-width=\"0.35\"/>\n";
    out += "<path id=\"window\" class=\"cut\" d=\"" + windowD + "\" fill=\"none\" stroke=\"" +
           kInk + "\" stroke-width=\"0.35\"/>\n";

    // The meridian strip across the window, from its edge nearest the pole
    // to the far one; left uncut, it holds the pole and marks the zenith.
    const KitPoint nearEdge = horizonPoint(g, g.south ? kPi : 0);
    const KitPoint farEdge = horizonPoint(g, g.south ? 0 : kPi);
    const double top = cy + std::min(nearEdge.y, farEdge.y) - 0.6;
    const double bottom = cy + std::max(nearEdge.y, farEdge.y) + 0.6;
    out += "<rect class=\"strip\" x=\"" + mm(cx - kStripHalfWidth) + "\" y=\"" + mm(top) +
           "\" width=\"" + mm(2 * kStripHalfWidth) + "\" height=\"" + mm(bottom - top) +
           "\" fill=\"" + (assembled ? "#f2f2f2" : "#ffffff") + "\"" +
           (assembled ? " fill-opacity=\"0.55\"" : "") + "/>\n";
    out += std::string("<g class=\"fold-free\" stroke=\"") + kInk +
           "\" stroke-width=\"0.2\" stroke-dasharray=\"0.5 0.7\">";
    for (double x : {cx - kStripHalfWidth, cx + kStripHalfWidth}) {
        out += "<line x1=\"" + mm(x) + "\" y1=\"" + mm(top) + "\" x2=\"" + mm(x) + "\" y2=\"" +
               mm(bottom) + "\"/>";
    }
    out += "</g>\n";
    const KitPoint z = zenithPoint(g);
    out += std::string("<g class=\"zenith\" stroke=\"") + kInk + "\" stroke-width=\"0.3\">" +
           "<line x1=\"" + mm(cx - kStripHalfWidth) + "\" y1=\"" + mm(cy + z.y) + "\" x2=\"" +
           mm(cx + kStripHalfWidth) + "\" y2=\"" + mm(cy + z.y) + "\"/>" +
           circle(cx + z.x, cy + z.y, 0.7, "fill=\"none\"") + "</g>\n";
    // CENIT written along the strip, on the pole's side of the mark.
    const double labelY = cy + z.y + (g.south ? 4.5 : -4.5);
    out += "<text class=\"zenith-name\" x=\"" + mm(cx) + "\" y=\"" + mm(labelY) +
           "\" font-size=\"2.2\" text-anchor=\"middle\" dominant-baseline=\"central\" "
           "transform=\"rotate(-90 " + mm(cx) + ' ' + mm(labelY) + ")\" fill=\"" + kInk +
           "\">CENIT</text>\n";
    out += std::string("<g class=\"pole\" stroke=\"") + kInk + "\" stroke-width=\"0.25\">" +
           circle(cx, cy, 1.0, "fill=\"none\"") + "<line x1=\"" + mm(cx - 1.6) + "\" y1=\"" +
           mm(cy) + "\" x2=\"" + mm(cx + 1.6) + "\" y2=\"" + mm(cy) + "\"/></g>\n";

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
        // Outside the window, or on the strip at the far edge, which lies
        // on the stars' rim.
        const double along = far ? r - 4.5 : r + 3.2;
        out += "<text x=\"" + mm(cx + p.x / r * along) + "\" y=\"" + mm(cy + p.y / r * along) +
               "\"" + (far ? " font-size=\"3\"" : "") + ">" + letter + "</text>";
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
// halves (the marks meet when it is folded). Its top edge at y.
std::string reinforcement(double cx, double y) {
    constexpr double kHalfWidth = 25;
    constexpr double kHeight = 22;
    constexpr double kPinFromFold = 12.5;
    const double middle = y + kHeight / 2;
    std::string out = std::string("<g class=\"reinforcement\" fill=\"none\" stroke=\"") + kInk +
                      "\" stroke-width=\"0.3\">";
    out += "<rect class=\"cut\" x=\"" + mm(cx - kHalfWidth) + "\" y=\"" + mm(y) + "\" width=\"" +
           mm(2 * kHalfWidth) + "\" height=\"" + mm(kHeight) + "\" rx=\"3\"/>";
    out += "<line class=\"fold\" x1=\"" + mm(cx) + "\" y1=\"" + mm(y) + "\" x2=\"" + mm(cx) +
           "\" y2=\"" + mm(y + kHeight) + "\" stroke-dasharray=\"2.5 1.5\"/>";
    for (double x : {cx - kPinFromFold, cx + kPinFromFold}) {
        out += circle(x, middle, 1.0, "") + "<line x1=\"" + mm(x - 1.8) + "\" y1=\"" +
               mm(middle) + "\" x2=\"" + mm(x + 1.8) + "\" y2=\"" + mm(middle) + "\"/>";
    }
    out += "</g>\n";
    out += "<text class=\"notes\" x=\"" + mm(cx) + "\" y=\"" + mm(y + kHeight + 5) +
           "\" font-size=\"3\" text-anchor=\"middle\" fill=\"" + kInk +
           "\">REFUERZO DEL POLO: recórtalo, dóblalo por la línea de trazos y ponlo bajo la "
           "rueda</text>\n";
    return out;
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
        const bool heading = !line.empty() && line[0] == '#';
        out += "<text x=\"" + mm(x) + "\" y=\"" + mm(y) + "\"" +
               (heading ? " font-weight=\"bold\"" : "") + ">" +
               svgEscaped(heading ? line.substr(1) : line) + "</text>\n";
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
    const bool south = g.south;
    const std::string facing = south ? "norte" : "sur";
    std::vector<std::string> pages;

    std::string wheel = pageStart(l.paper, "NOCTIVISORA \xC2\xB7 PLANISFERIO PARA " +
                                               kit.latitudeText + " \xC2\xB7 RUEDA DE ESTRELLAS");
    wheel += drawWheel(tables, g, l.centreX, l.centreY);
    const std::vector<std::string> notes = {
        "#Cómo se monta",
        "1. Recorta la rueda por su borde exterior, y el soporte (la otra hoja) por su círculo.",
        "2. Recorta la ventana del soporte por su línea continua; deja entera la tira del",
        "   meridiano, entre las dos líneas de puntos: sujeta el polo y marca el cenit.",
        "3. Pon el soporte sobre la rueda, polo sobre polo (las cruces), y debajo el refuerzo",
        "   doblado; atraviesa las capas con un encuadernador para que la rueda gire entre ellas.",
        "#Cómo se usa",
        "4. Gira la rueda hasta que la fecha quede frente a la hora solar local del soporte.",
        "5. Sostenlo sobre la cabeza mirando al " + facing +
            ", con la N hacia el norte: la ventana es el cielo",
        "   de ese momento, su borde el horizonte, la tira el meridiano.",
    };
    wheel += textLines(kKitMargin + 2, l.centreY + outer + 7, 4.6, 3.2, notes);
    wheel += "</svg>\n";
    pages.push_back(wheel);

    std::string holder = pageStart(l.paper, "NOCTIVISORA \xC2\xB7 PLANISFERIO PARA " +
                                                kit.latitudeText + " \xC2\xB7 SOPORTE");
    holder += drawHolder(g, l.centreX, l.centreY - kDateBand, false);
    const std::vector<std::string> holderNotes = {
        "Recorta el círculo y la ventana por las líneas continuas; no cortes las de puntos.",
        "Las horas son de hora solar local media, la que se escribe en noctivisora: el mediodía",
        "es el paso del Sol por el meridiano del lugar.",
    };
    const double notesTop = l.centreY - kDateBand + g.starRadius + kHourBand + 9;
    holder += textLines(kKitMargin + 2, notesTop, 4.6, 3.2, holderNotes);
    holder += reinforcement(l.centreX, notesTop + 3 * 4.6 + 6);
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
