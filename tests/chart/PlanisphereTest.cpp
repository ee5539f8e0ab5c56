// The planisphere kit against the program: what its window shows, set by the
// kit's own geometry, is what the chart of the same moment draws above the
// horizon; the zenith mark, the rings of dates and hours, the window's
// corners, the paper, and the arguments the command refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "base/Numeric.h"
#include "chart/Export.h"
#include "chart/Planisphere.h"
#include "startup/ChartCommand.h"
#include "startup/PlanisphereCommand.h"
#include "support/ChartCommandRun.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

double typedValue(double v) { return static_cast<float>(v); }

// An observation as the data entry leaves it; latitude and longitude in
// signed degrees and minutes (longitude east positive, as people write it).
Observation observation(int day, int month, int year, int hour, int minute, int latDegrees,
                        int latMinutes, int lonDegrees, int lonMinutes) {
    Observation o;
    o.day = day;
    o.month = month;
    o.year = year;
    o.hour = hour;
    o.minute = minute;
    const bool south = latDegrees < 0 || (latDegrees == 0 && latMinutes < 0);
    o.latitudeDegrees = latDegrees;
    o.latitudeMinutes = typedValue(south ? -std::abs(latMinutes) : std::abs(latMinutes));
    // The program takes west positive, the minutes with the degrees' sign.
    const bool west = lonDegrees < 0 || (lonDegrees == 0 && lonMinutes < 0);
    const double degrees = std::abs(lonDegrees) * (west ? 1 : -1);
    o.longitudeMinutes = std::abs(lonMinutes) * (west ? 1 : -1);
    o.longitude = typedValue(degrees + o.longitudeMinutes / 60);
    return o;
}

struct Moment {
    double siderealAngle = 0;
    double latitude = 0;
    double solarHours = 0;
    double equinoxDays = 0;
};

Moment momentOf(const Observation& o, const MonthTable& months) {
    Moment m;
    m.equinoxDays = computeEquinoxDays(o, months);
    m.solarHours = mergeSolarTime(o);
    m.siderealAngle = computeSiderealAngle(m.equinoxDays, m.solarHours);
    m.latitude = computeLatitudeRad(o);
    return m;
}

double angleBetween(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 2 * kPi);
    return std::min(d, 2 * kPi - d);
}

class PlanisphereGeometryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        harness_ = new Harness("");
        harness_->loadTables();
    }
    static void TearDownTestSuite() {
        delete harness_;
        harness_ = nullptr;
    }
    static const Tables& tables() { return harness_->program().tables; }
    static Harness* harness_;
};

Harness* PlanisphereGeometryTest::harness_ = nullptr;

// 2000 seeded moments and places in both hemispheres: every catalogue star
// more than 1.5 degrees from the horizon is in the window exactly when the
// chart's projection puts it on the chart; and the point under the zenith
// mark is the latitude's declination at the chart's sidereal angle.
TEST_F(PlanisphereGeometryTest, WindowShowsWhatTheChartDrawsForTwoThousandMoments) {
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> year(1900, 2100), month(1, 12), day(1, 28), hour(0, 23),
        minute(0, 59), latitude(10, 84), arcMinute(0, 59), longitude(-179, 179);
    const MonthTable months = tables().monthTable;
    int compared = 0;
    int southern = 0;
    for (int n = 0; n < 2000; ++n) {
        const int sign = n % 2 == 0 ? 1 : -1;
        const Observation o =
            observation(day(random), month(random), year(random), hour(random), minute(random),
                        sign * latitude(random), arcMinute(random), longitude(random),
                        arcMinute(random));
        const Moment m = momentOf(o, months);
        const PlanisphereGeometry g = planisphereGeometry(m.latitude, kitStarRadius(Paper::A4));
        southern += g.south;
        std::set<int> seen;
        for (const WindowStar& s : starsInWindow(tables(), g, m.siderealAngle)) {
            seen.insert(s.index);
        }
        for (int i = kFirstStar; i <= kObjectCount; ++i) {
            const AstroObject& star = tables().astro[static_cast<std::size_t>(i)];
            const HorizontalPlace place = horizontalPlace(star.rightAscension, star.declination,
                                                          m.siderealAngle, m.latitude);
            if (std::fabs(place.altitude) < 1.5 * kDegree) continue;
            int x = 0;
            int y = 0;
            projectObject(star.rightAscension, star.declination, m.siderealAngle, m.latitude, x,
                          y);
            const bool onChart = x != kNotOnChart;
            ASSERT_EQ(seen.count(i) == 1, onChart)
                << "case " << n << ", star " << i << " " << star.objectName << ": altitude "
                << place.altitude / kDegree << ", latitude " << m.latitude / kDegree;
            ++compared;
        }

        const Equatorial zenith = skyUnderHolder(g, zenithPoint(g), m.siderealAngle);
        ASSERT_NEAR(zenith.declination, m.latitude, 0.5 * kDegree) << "case " << n;
        ASSERT_LT(angleBetween(zenith.rightAscension, m.siderealAngle), 0.5 * kDegree)
            << "case " << n;
    }
    EXPECT_EQ(southern, 1000);
    EXPECT_GT(compared, 2000 * 200);
}

// Setting the date against the hour turns the wheel by the chart's own
// sidereal angle (the Sun's right ascension one turn in 365 days from 21
// March, then 15 degrees an hour): the date's mark turned by it falls on the
// hour's mark, for every day of the year and every hour, in both
// hemispheres; at longitude 0 the two agree to a few hundredths of a degree.
TEST_F(PlanisphereGeometryTest, DateAgainstHourIsTheChartsSiderealAngle) {
    const MonthTable months = tables().monthTable;
    for (int latitude : {40, -34}) {
        const PlanisphereGeometry g =
            planisphereGeometry(latitude * kDegree, kitStarRadius(Paper::Letter));
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 28; day += 9) {
                for (int hour = 0; hour < 24; hour += 5) {
                    const Observation o = observation(day, month, 1999, hour, 30, latitude, 0, 0, 0);
                    const Moment m = momentOf(o, months);
                    const double equinoxDays = day + months[static_cast<std::size_t>(month)];
                    const KitPoint date = turned(wheelPoint(g, dateRightAscension(equinoxDays), 0),
                                                 wheelTurnDegrees(g, m.siderealAngle));
                    const KitPoint time = holderPoint(g, solarTimeHourAngle(m.solarHours), 0);
                    const double gap = angleBetween(std::atan2(date.y, date.x),
                                                    std::atan2(time.y, time.x));
                    EXPECT_LT(gap, 0.05 * kDegree)
                        << latitude << " " << day << "-" << month << " " << hour << "h";
                }
            }
        }
    }
}

// The window's corners where the sky puts them: north of the pole by the
// latitude (the pole's altitude), the far point on the stars' rim, east and
// west on the equator's circle, on the left and the right; the wheel's rim
// the lowest declination that rises.
TEST(PlanisphereShape, WindowCornersAndRim) {
    for (double lat : {40.0, 10.0, 85.0, -33.0, -10.0, -85.0}) {
        const double phi = lat * kDegree;
        const PlanisphereGeometry g = planisphereGeometry(phi, 72);
        const double k = g.millimetresPerRadian;
        EXPECT_NEAR(g.starRadius, k * (kPi - std::fabs(phi)), 1e-9);
        EXPECT_NEAR(rimPolarDistance(g), kPi - std::fabs(phi), 1e-12);
        const KitPoint n = horizonPoint(g, 0);
        const KitPoint e = horizonPoint(g, kPi / 2);
        const KitPoint s = horizonPoint(g, kPi);
        const KitPoint w = horizonPoint(g, 3 * kPi / 2);
        // Near edge (the visible pole's side) at |latitude| from the pole;
        // far edge on the rim. North is up (y smaller).
        const double nearDistance = k * std::fabs(phi);
        const KitPoint nearExpected = lat > 0 ? KitPoint{0, -nearDistance} : KitPoint{0, nearDistance};
        const KitPoint farExpected = lat > 0 ? KitPoint{0, g.starRadius} : KitPoint{0, -g.starRadius};
        const KitPoint& nearPoint = lat > 0 ? n : s;
        const KitPoint& farPoint = lat > 0 ? s : n;
        EXPECT_NEAR(nearPoint.x, nearExpected.x, 1e-9) << lat;
        EXPECT_NEAR(nearPoint.y, nearExpected.y, 1e-9) << lat;
        EXPECT_NEAR(farPoint.x, farExpected.x, 1e-9) << lat;
        EXPECT_NEAR(farPoint.y, farExpected.y, 1e-9) << lat;
        EXPECT_LT(n.y, s.y) << "north above south at " << lat;
        // East on the left, west on the right, both on the equator's circle.
        EXPECT_NEAR(e.x, -k * kPi / 2, 1e-9) << lat;
        EXPECT_NEAR(e.y, 0, 1e-9) << lat;
        EXPECT_NEAR(w.x, k * kPi / 2, 1e-9) << lat;
        EXPECT_NEAR(w.y, 0, 1e-9) << lat;
        // The pole is inside the window, the zenith too, a point past the
        // far edge is not.
        const std::vector<KitPoint> window = horizonWindow(g);
        EXPECT_TRUE(insideWindow(window, KitPoint{0, 0}));
        EXPECT_TRUE(insideWindow(window, zenithPoint(g)));
        EXPECT_FALSE(insideWindow(window, KitPoint{farPoint.x, farPoint.y * 1.02}));
        EXPECT_FALSE(insideWindow(window, KitPoint{nearPoint.x, nearPoint.y * 1.1}));
        // The southernmost (northernmost) star that rises is on the rim.
        const double lowest = lat > 0 ? -(kPi / 2 - phi) : kPi / 2 + phi;
        EXPECT_TRUE(onWheel(g, lowest + 1e-9 * (lat > 0 ? 1 : -1)));
        EXPECT_FALSE(onWheel(g, lowest - 0.01 * (lat > 0 ? 1 : -1)));
    }
}

// The bridge that holds the pin, for latitudes 10 to 85 in both
// hemispheres: it runs from the window's polar edge to the pole, 2
// kBridgeHalfWidth wide, and what is cut out is the window less the bridge,
// so that the zenith and every point of the window farther than 5 mm from
// the bridge are open sky.
TEST(PlanisphereHolder, BridgeFromTheEdgeToThePoleAndTheSkyOpen) {
    for (int degrees = 10; degrees <= 85; degrees += 5) {
        for (const int sign : {1, -1}) {
            const int lat = sign * degrees;
            const PlanisphereGeometry g = planisphereGeometry(lat * kDegree, kitStarRadius(Paper::A4));
            const std::vector<KitPoint> window = horizonWindow(g);
            const std::vector<KitPoint> bridge = holderBridge(g, window);
            const std::vector<KitPoint> opening = holderOpening(g, window);
            const KitPoint pole{0, 0};
            // The pole on the bridge, with kBridgeHalfWidth of card all round it.
            EXPECT_TRUE(insideWindow(bridge, pole)) << lat;
            EXPECT_FALSE(insideWindow(opening, pole)) << lat;
            // (its round end is 24 chords: 5 micrometres inside the circle)
            EXPECT_NEAR(distanceToEdge(bridge, pole), kBridgeHalfWidth, 0.006) << lat;
            // Its root on the window's polar edge: the edge's point on the
            // meridian is on the bridge's edge, and just inside it is bridge.
            const KitPoint edge = horizonPoint(g, lat > 0 ? 0 : kPi);
            const double toPole = lat > 0 ? 1 : -1;  // +y is towards the pole from the edge
            EXPECT_NEAR(std::hypot(edge.x, edge.y), g.millimetresPerRadian * degrees * kDegree, 1e-9);
            EXPECT_LT(distanceToEdge(bridge, edge), 1e-9) << lat;
            EXPECT_TRUE(insideWindow(bridge, KitPoint{0, edge.y + 0.3 * toPole})) << lat;
            // Every corner of the bridge in the window or on its edge.
            for (const KitPoint& c : bridge) {
                EXPECT_TRUE(insideWindow(window, c) || distanceToEdge(window, c) < 1e-9)
                    << lat << ": corner " << c.x << " " << c.y;
            }
            // Its width, halfway from the edge to the pole.
            const double middle = edge.y / 2;
            for (const double side : {-1.0, 1.0}) {
                EXPECT_TRUE(insideWindow(bridge, KitPoint{side * (kBridgeHalfWidth - 0.05), middle}));
                EXPECT_FALSE(insideWindow(bridge, KitPoint{side * (kBridgeHalfWidth + 0.05), middle}));
                EXPECT_TRUE(insideWindow(opening, KitPoint{side * (kBridgeHalfWidth + 0.05), middle}));
            }
            // The zenith open, clear of the bridge by more than a millimetre
            // (1.29 mm at 85 degrees, where it is 3.8 mm from the pole).
            const KitPoint zenith = zenithPoint(g);
            EXPECT_TRUE(insideWindow(opening, zenith)) << lat;
            EXPECT_FALSE(insideWindow(bridge, zenith)) << lat;
            EXPECT_GT(distanceToEdge(bridge, zenith), 1.0) << lat;
            // Every point of a 1.5 mm grid over the stars: the opening and
            // the bridge share out the window, and what lies more than 5 mm
            // from the bridge is open.
            int open = 0;
            int far = 0;
            const double rs = g.starRadius;
            for (double y = -rs; y <= rs; y += 1.5) {
                for (double x = -rs + 0.37; x <= rs; x += 1.5) {
                    const KitPoint p{x, y + 0.21};
                    const bool inWindow = insideWindow(window, p);
                    const bool inBridge = insideWindow(bridge, p);
                    const bool inOpening = insideWindow(opening, p);
                    if (inOpening) ++open;
                    ASSERT_FALSE(inBridge && inOpening) << lat << ": " << x << " " << p.y;
                    ASSERT_EQ(inWindow, inBridge || inOpening) << lat << ": " << x << " " << p.y;
                    if (inWindow && distanceToEdge(bridge, p) > 5) {
                        ++far;
                        ASSERT_TRUE(inOpening) << lat << ": " << x << " " << p.y;
                    }
                }
            }
            EXPECT_GT(far, 1000) << lat;
            EXPECT_GE(open, far) << lat;
        }
    }
}

TEST(PlanisphereShape, PaperSizes) {
    EXPECT_DOUBLE_EQ(paperSize(Paper::A4).width, 210);
    EXPECT_DOUBLE_EQ(paperSize(Paper::A4).height, 297);
    EXPECT_DOUBLE_EQ(paperSize(Paper::Letter).width, 215.9);
    EXPECT_DOUBLE_EQ(paperSize(Paper::Letter).height, 279.4);
    // The wheel, stars and both rings, fits across inside the margins.
    for (Paper p : {Paper::A4, Paper::Letter}) {
        const double wheelDiameter = 2 * (kitStarRadius(p) + 22);
        EXPECT_LE(wheelDiameter, paperSize(p).width - 2 * kKitMargin);
        EXPECT_GE(kitStarRadius(p), 60);
    }
}

TEST(PlanisphereShape, FileNamesAndLatitudeText) {
    EXPECT_EQ(holderPageFile("kit.svg"), "kit-soporte.svg");
    EXPECT_EQ(holderPageFile("out/madrid"), "out/madrid-soporte.svg");
    Observation o;
    o.latitudeDegrees = -33;
    o.latitudeMinutes = -52;
    EXPECT_EQ(latitudeText(o), "33\xC2\xB0 52\xE2\x80\xB2 S");
    o.latitudeDegrees = 40;
    o.latitudeMinutes = 25;
    EXPECT_EQ(latitudeText(o), "40\xC2\xB0 25\xE2\x80\xB2 N");
}

// The command and the SVG it writes, read back as a printer would: the
// wheel's group turned by its one rotate(), the stars' centres turned by it
// and tested against the window's path. The stars inside are the CSV's and
// the stars the program's chart of the same observation draws above the
// horizon, but for those within 1.5 degrees of it.
struct Point {
    double x, y;
};

bool insidePolygon(const std::vector<Point>& poly, Point p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) +
                      poly[i].x) {
            inside = !inside;
        }
    }
    return inside;
}

struct SetCase {
    const char* date;
    const char* time;
    const char* lat;
    const char* lon;
    Observation observation;
};

TEST(PlanisphereCommand, AssembledSvgWindowHoldsTheChartsStars) {
    const SetCase cases[] = {
        {"1988-03-05", "21:30", "40:25", "-3:41", observation(5, 3, 1988, 21, 30, 40, 25, -3, 41)},
        {"2024-07-14", "3:10", "-33:52", "151:13",
         observation(14, 7, 2024, 3, 10, -33, 52, 151, 13)},
        {"1975-12-01", "18:00", "62:00", "-20:30",
         observation(1, 12, 1975, 18, 0, 62, 0, -20, 30)},
    };
    TemporaryFolder folder;
    for (const SetCase& c : cases) {
        const std::string file = (folder.path() / "set.svg").string();
        const CommandRun run = chartCommand({"--planisphere", "--date", c.date, "--time", c.time,
                                             "--lat", c.lat, "--lon", c.lon, "--svg", file,
                                             "--csv", "-"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string svg = folder.read("set.svg");

        std::smatch m;
        const std::regex group("<g id=\"wheel\" transform=\"rotate\\(([-0-9.]+) ([-0-9.]+) ([-0-9.]+)\\)\">");
        ASSERT_TRUE(std::regex_search(svg, m, group)) << c.date;
        const double angle = std::stod(m[1]) * kPi / 180;
        const double cx = std::stod(m[2]);
        const double cy = std::stod(m[3]);
        const std::size_t wheelStart = static_cast<std::size_t>(m.position(0));
        const std::size_t wheelEnd = svg.find("</g>\n<path class=\"holder", wheelStart);
        ASSERT_NE(wheelEnd, std::string::npos);

        const std::regex windowPath("<path id=\"window\"[^>]* d=\"([^\"]+)\"");
        ASSERT_TRUE(std::regex_search(svg, m, windowPath));
        std::vector<Point> window;
        std::istringstream path(m[1].str());
        std::string command;
        while (path >> command && command != "Z") {
            ASSERT_TRUE(command == "M" || command == "L") << command;
            Point p{};
            path >> p.x >> p.y;
            window.push_back(p);
        }
        ASSERT_GT(window.size(), 100u);

        std::set<std::string> inside;
        std::map<std::string, int> circles;
        const std::regex star(
            "<circle class=\"star\" data-object=\"([0-9]+)\" data-name=\"([^\"]+)\" "
            "cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\"");
        const std::string wheel = svg.substr(wheelStart, wheelEnd - wheelStart);
        for (auto it = std::sregex_iterator(wheel.begin(), wheel.end(), star);
             it != std::sregex_iterator(); ++it) {
            const double x = std::stod((*it)[3]) - cx;
            const double y = std::stod((*it)[4]) - cy;
            const Point turnedCentre{cx + x * std::cos(angle) - y * std::sin(angle),
                                     cy + x * std::sin(angle) + y * std::cos(angle)};
            circles[(*it)[2]] = std::stoi((*it)[1]);
            if (insidePolygon(window, turnedCentre)) inside.insert((*it)[2]);
        }
        ASSERT_GT(circles.size(), 300u);

        // The CSV's names are the stars inside.
        std::set<std::string> listed;
        std::istringstream csv(run.out);
        std::string line;
        std::getline(csv, line);
        EXPECT_EQ(line, "index,name,alias,magnitude,ra_hours,dec_degrees");
        while (std::getline(csv, line)) {
            const std::size_t a = line.find(',');
            listed.insert(line.substr(a + 1, line.find(',', a + 1) - a - 1));
        }
        EXPECT_EQ(inside, listed) << c.date;

        // The program's chart of the same observation.
        Harness h("");
        h.loadTables();
        h.chart(c.observation);
        const Program& p = h.program();
        int checked = 0;
        for (const VisibleObject& v : visibleObjects(p)) {
            if (v.body) continue;
            if (std::fabs(v.place.altitude) < 1.5 * kDegree) continue;
            EXPECT_EQ(inside.count(v.name), 1u) << c.date << ": " << v.name << " is on the chart";
            ++checked;
        }
        for (const std::string& name : inside) {
            const int i = circles[name];
            const ChartObject& o = p.chart.objects[static_cast<std::size_t>(i)];
            if (i > p.shared.chartObjectCount) continue;
            const HorizontalPlace place = horizontalPlace(o.rightAscension, o.declination,
                                                          p.time.siderealAngle, p.time.latitudeRad);
            if (std::fabs(place.altitude) < 1.5 * kDegree) continue;
            EXPECT_NE(o.chartX, kNotOnChart) << c.date << ": " << name << " is in the window";
        }
        EXPECT_GT(checked, 30) << c.date;
    }
}

TEST(PlanisphereCommand, KitPagesAreSheetsInMillimetres) {
    TemporaryFolder folder;
    for (const auto& [paper, size] :
         {std::pair{"a4", "width=\"210.00mm\" height=\"297.00mm\""},
          std::pair{"letter", "width=\"215.90mm\" height=\"279.40mm\""},
          std::pair{"A4", "width=\"210.00mm\" height=\"297.00mm\""},
          std::pair{"Letter", "width=\"215.90mm\" height=\"279.40mm\""},
          std::pair{"LETTER", "width=\"215.90mm\" height=\"279.40mm\""}}) {
        const std::string file = (folder.path() / "kit.svg").string();
        const CommandRun run =
            chartCommand({"--planisphere", "--lat", "-33:52", "--paper", paper, "--svg", file});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string wheel = folder.read("kit.svg");
        const std::string holder = folder.read("kit-soporte.svg");
        EXPECT_NE(wheel.find(size), std::string::npos) << paper;
        EXPECT_NE(holder.find(size), std::string::npos) << paper;
        EXPECT_NE(wheel.find("RUEDA DE ESTRELLAS"), std::string::npos);
        // In the south one faces the south pole the wheel turns about.
        EXPECT_NE(wheel.find("mira hacia el sur"), std::string::npos);
        EXPECT_NE(holder.find("mira hacia el sur"), std::string::npos);
        EXPECT_NE(holder.find("<path id=\"window\""), std::string::npos);
        EXPECT_NE(holder.find("<line class=\"fold\""), std::string::npos);
        EXPECT_NE(wheel.find(">SEPTIEMBRE</text>"), std::string::npos);
        EXPECT_NE(wheel.find(">CRUZ DEL SUR</text>"), std::string::npos);
        EXPECT_EQ(wheel.find(">OSA MENOR</text>"), std::string::npos);  // never rises at 34 S
    }
}

// The holder page read back as the one who cuts it reads it: the bridge
// holds the pole's dot, the zenith's ring is on what is cut out, the only
// dotted piece of the window's edge is the bridge's root between the
// opening's two sides, and every line is of the three kinds the printed key
// shows, drawn as the key draws it.
std::vector<Point> pathPolygon(const std::string& d) {
    std::vector<Point> out;
    std::istringstream in(d);
    std::string command;
    while (in >> command && command != "Z") {
        Point p{};
        in >> p.x >> p.y;
        out.push_back(p);
    }
    return out;
}

double distanceToPolygonEdge(const std::vector<Point>& poly, Point p) {
    double best = 1e9;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double dx = poly[i].x - poly[j].x;
        const double dy = poly[i].y - poly[j].y;
        const double t = std::clamp(((p.x - poly[j].x) * dx + (p.y - poly[j].y) * dy) /
                                        (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - poly[j].x - t * dx, p.y - poly[j].y - t * dy));
    }
    return best;
}

TEST(PlanisphereCommand, TheHolderIsCutAsItIsDrawn) {
    TemporaryFolder folder;
    for (const char* lat : {"40:25", "-33:52", "85", "-10"}) {
        const std::string file = (folder.path() / "kit.svg").string();
        const CommandRun run = chartCommand({"--planisphere", "--lat", lat, "--svg", file});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string wheel = folder.read("kit.svg");
        const std::string holder = folder.read("kit-soporte.svg");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(holder, m, std::regex("<path id=\"bridge\" d=\"([^\"]+)\"")));
        const std::vector<Point> bridge = pathPolygon(m[1]);
        // The opening follows the disc's edge in the one cut path.
        ASSERT_TRUE(std::regex_search(holder, m, std::regex("<path id=\"opening\" class=\"cut\" d=\"[^\"]*? Z (M [^\"]+)\"")));
        const std::vector<Point> opening = pathPolygon(m[1]);
        ASSERT_GT(opening.size(), 100u) << lat;
        ASSERT_TRUE(std::regex_search(holder, m, std::regex("<g class=\"pole\"><circle cx=\"([0-9.]+)\" cy=\"([0-9.]+)\" r=\"0.60\" fill=\"#000000\"")));
        const Point pole{std::stod(m[1]), std::stod(m[2])};
        EXPECT_TRUE(insidePolygon(bridge, pole)) << lat;
        EXPECT_FALSE(insidePolygon(opening, pole)) << lat;
        ASSERT_TRUE(std::regex_search(holder, m, std::regex("<g class=\"zenith\"><circle cx=\"([0-9.]+)\" cy=\"([0-9.]+)\" r=\"1.00\" class=\"uncut\"")));
        const Point zenith{std::stod(m[1]), std::stod(m[2])};
        EXPECT_TRUE(insidePolygon(opening, zenith)) << lat;
        EXPECT_FALSE(insidePolygon(bridge, zenith)) << lat;
        EXPECT_GT(distanceToPolygonEdge(opening, zenith), 1.0) << lat << ": the ring is on the sky";
        // The dotted root: across the bridge, its ends where the opening's
        // sides meet the window's edge.
        ASSERT_TRUE(std::regex_search(holder, m, std::regex("<path class=\"uncut\" d=\"([^\"]+)\"")));
        const std::vector<Point> root = pathPolygon(m[1].str() + " Z");
        ASSERT_GT(root.size(), 2u);
        for (const Point& end : {root.front(), root.back()}) {
            EXPECT_LT(distanceToPolygonEdge(opening, end), 0.002) << lat;
            EXPECT_NEAR(std::fabs(end.x - pole.x), kBridgeHalfWidth, 0.002) << lat;
        }
        for (const Point& p : root) {
            EXPECT_LE(std::fabs(p.x - pole.x), kBridgeHalfWidth + 0.002) << lat;
            EXPECT_LT(distanceToPolygonEdge(bridge, p), 0.002) << lat;
        }

        // Every dashed or dotted line is a fold or a line left alone, with
        // the key's own pattern; continuous black lines are the cuts.
        struct Kind {
            const char* cls;
            const char* dashes;  // "" for a continuous line
            const char* said;
        };
        const Kind kinds[] = {{"cut", "", "línea negra continua: recorta por ella"},
                              {"fold", "2.5 1.5", "línea de trazos: dóblala"},
                              {"uncut", "0.01 0.7", "línea de puntos: ni la cortes ni la dobles"}};
        const std::regex element("<(path|line|circle|rect)[^>]*>");
        const std::regex dashes("stroke-dasharray=\"([^\"]+)\"");
        const std::regex cls("class=\"([a-z -]+)\"");
        std::map<std::string, int> counted;
        for (const std::string* page : {&wheel, &holder}) {
            for (auto it = std::sregex_iterator(page->begin(), page->end(), element);
                 it != std::sregex_iterator(); ++it) {
                const std::string tag = (*it)[0];
                std::smatch d;
                std::smatch c;
                const bool dashed = std::regex_search(tag, d, dashes);
                const std::string kind = std::regex_search(tag, c, cls) ? c[1].str() : "";
                if (!dashed && kind != "cut" && kind != "fold") continue;
                bool known = false;
                for (const Kind& k : kinds) {
                    if (dashed && d[1] == k.dashes) {
                        known = true;
                        // A dashed line is only ever the fold.
                        if (std::string(k.cls) == "fold") {
                            EXPECT_EQ(kind, "fold") << tag;
                        }
                    }
                    if (!dashed && kind == k.cls) known = std::string(k.dashes).empty();
                }
                EXPECT_TRUE(known) << lat << ": " << tag;
                ++counted[dashed ? d[1].str() : kind];
            }
        }
        EXPECT_GE(counted["cut"], 3) << lat << ": the wheel's rim, the holder, the reinforcement";
        EXPECT_EQ(counted["2.5 1.5"], 2) << lat << ": the fold and its key";
        EXPECT_GE(counted["0.01 0.7"], 3) << lat << ": the root, the zenith and the key";
        // The key on the holder page: each kind's sample drawn as its lines.
        for (const Kind& k : kinds) {
            std::string text = ">";  // appended: GCC 12 misreads ">" + std::string as overlapping
            text += k.said;
            text += "</text>";
            EXPECT_NE(holder.find(text), std::string::npos) << k.said;
            const std::regex sample(std::string("<line class=\"") + k.cls + "\" x1=\"12.00\"[^>]*>");
            ASSERT_TRUE(std::regex_search(holder, m, sample)) << k.cls;
            std::smatch d;
            const bool dashed = std::regex_search(m[0].first, m[0].second, d, dashes);
            EXPECT_EQ(dashed ? d[1].str() : "", k.dashes) << k.cls;
        }
        // The steps on both pages, in the key's words.
        for (const std::string* page : {&wheel, &holder}) {
            EXPECT_NE(page->find("Recorta por las líneas negras continuas"), std::string::npos);
            EXPECT_NE(page->find("El puente que va del borde de la ventana al polo queda unido"),
                      std::string::npos);
        }
        EXPECT_NE(holder.find("Pincha"), std::string::npos);
        EXPECT_NE(holder.find("Dobla el refuerzo por su línea de trazos"), std::string::npos);
        EXPECT_NE(holder.find("frente a la hora solar"), std::string::npos);
        EXPECT_NE(holder.find(lat[0] == '-' ? "mira hacia el sur" : "mira hacia el norte"),
                  std::string::npos);
        // No text smaller than 2.1 mm on either page.
        for (const std::string* page : {&wheel, &holder}) {
            const std::regex size("font-size=\"([0-9.]+)\"");
            for (auto it = std::sregex_iterator(page->begin(), page->end(), size);
                 it != std::sregex_iterator(); ++it) {
                EXPECT_GE(std::stod((*it)[1]), 2.1) << lat;
            }
        }
    }
}

TEST(PlanisphereCommand, RefusedArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"--planisphere", "--lat", "5", "--svg", "k.svg"}, "--lat 5: within 10 degrees"},
        {{"--planisphere", "--lat", "-9:59", "--svg", "k.svg"}, "--lat -9:59"},
        {{"--planisphere", "--lat", "85:01", "--svg", "k.svg"}, "--lat 85:01: within 5 degrees"},
        {{"--planisphere", "--lat", "-90", "--svg", "k.svg"}, "--lat -90"},
        {{"--planisphere", "--lat", "40", "--svg", "k.svg", "--paper", "a3"}, "--paper a3"},
        {{"--planisphere", "--lat", "40", "--svg", "k.svg", "--paper", "A3"}, "--paper A3: give a4 or letter"},
        // The holder's page is one of the kit's outputs.
        {{"--planisphere", "--lat", "40", "--svg", "k.svg", "--pdf", "k-soporte.svg"},
         "the holder page of --svg and --pdf name the same file k-soporte.svg"},
        {{"--planisphere", "--lat", "40", "--pdf", "./k-soporte.svg", "--svg", "k.svg"},
         "the holder page of --svg and --pdf name the same file ./k-soporte.svg"},
        {{"--planisphere", "--lat", "40", "--svg", "k", "--pdf", "k-soporte.svg"},
         "the holder page of --svg and --pdf name the same file k-soporte.svg"},
        {{"--lat", "40", "--lon", "0", "--date", "2000-1-1", "--time", "1:00", "--png", "k.png",
          "--paper", "a4"},
         "--paper goes with --svg, --pdf or --planisphere"},
        {{"--lat", "40", "--lon", "0", "--date", "2000-1-1", "--time", "1:00", "--svg", "k.svg",
          "--paper", "a5"},
         "--paper a5: give a4 or letter"},
        {{"--planisphere", "--lat", "40", "--png", "k.png"}, "--png does not go"},
        {{"--planisphere", "--lat", "40", "--svg", "k.svg", "--night"}, "--night does not go"},
        {{"--planisphere", "--lat", "40", "--date", "2000-01-01", "--svg", "k.svg"},
         "--date goes with --time"},
        {{"--planisphere", "--lat", "40", "--svg", "k.svg", "--csv", "-"}, "--csv goes with"},
        {{"--planisphere", "--lat", "40", "--svg", "k.svg", "--lon", "3"}, "--lon goes with"},
        {{"--planisphere", "--lat", "40"}, "give --svg or --pdf"},
        {{"--planisphere", "--svg", "k.svg"}, "--lat is missing"},
        {{"--planisphere", "--lat", "40", "--date", "2000-02-30", "--time", "1:00", "--svg",
          "k.svg"},
         "--date 2000-02-30"},
        {{"--planisphere=yes", "--lat", "40", "--svg", "k.svg"}, "--planisphere takes no value"},
    };
    for (const Case& c : cases) {
        const CommandRun run = chartCommand(c.args);
        EXPECT_EQ(run.status, 2) << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
    // The ends of the range are served.
    TemporaryFolder folder;
    for (const char* lat : {"10", "-10:00", "85", "-85"}) {
        const CommandRun run = chartCommand(
            {"--planisphere", "--lat", lat, "--svg", (folder.path() / "k.svg").string()});
        EXPECT_EQ(run.status, 0) << lat << ": " << run.err;
    }
}

// A build without a PDF writer refuses --pdf with the arguments, before any
// other output of the run is written; with a writer the same arguments
// write every file, the PDF the writer's bytes.
TEST(PlanisphereCommand, PdfWithoutAWriterIsRefusedBeforeAnythingIsWritten) {
    const PdfWriter fake = [](const std::vector<std::string>& pages, std::string& pdf,
                              std::string&) {
        pdf = "%PDF fake of " + std::to_string(pages.size()) + " pages";
        return true;
    };
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> files;  // written with a writer
        const char* pdfBytes;
    };
    const Case cases[] = {
        {{"--planisphere", "--lat", "40", "--svg", "k.svg", "--pdf", "k.pdf"},
         {"k-soporte.svg", "k.pdf", "k.svg"}, "%PDF fake of 2 pages"},
        {{"--date", "1988-03-05", "--time", "21:30", "--lat", "40:25", "--lon", "-3:41", "--png",
          "a.png", "--svg", "b.svg", "--csv", "c.csv", "--pdf", "k.pdf"},
         {"a.png", "b.svg", "c.csv", "k.pdf"}, "%PDF fake of 1 pages"},
    };
    for (const Case& c : cases) {
        for (const bool writer : {false, true}) {
            TemporaryFolder folder;
            std::vector<std::string> args{"noctivisora-chart"};
            for (const std::string& a : c.args) {
                const bool file = a.find('.') != std::string::npos && a.find(':') == std::string::npos &&
                                  a.find('-') == std::string::npos;
                args.push_back(file ? (folder.path() / a).string() : a);
            }
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            std::ostringstream out;
            std::ostringstream err;
            const int status = runChartCommand(static_cast<int>(argv.size()), argv.data(), out, err,
                                               writer ? fake : PdfWriter{});
            std::vector<std::string> written;
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                written.push_back(entry.path().filename().string());
            }
            std::sort(written.begin(), written.end());
            if (writer) {
                EXPECT_EQ(status, 0) << err.str();
                EXPECT_EQ(written, c.files);
                EXPECT_EQ(folder.read("k.pdf"), c.pdfBytes);
            } else {
                EXPECT_EQ(status, 2);
                EXPECT_NE(err.str().find("--pdf " + (folder.path() / "k.pdf").string() +
                                         ": this build writes no PDF"),
                          std::string::npos)
                    << err.str();
                EXPECT_TRUE(written.empty()) << written.size() << " files written";
                EXPECT_EQ(out.str(), "");
            }
        }
    }
}

TEST(PlanisphereCommand, PdfWithoutAWriterIsRefused) {
    TemporaryFolder folder;
    const std::string file = (folder.path() / "k.pdf").string();
    const CommandRun run = chartCommand({"--planisphere", "--lat", "40", "--pdf", file});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--pdf " + file + ": this build writes no PDF"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(file));

    // The chart's PDF the same; its background goes with --pdf as with --svg.
    const CommandRun chart = chartCommand({"--date", "1988-03-05", "--time", "21:30", "--lat",
                                           "40:25", "--lon", "-3:41", "--pdf", file});
    EXPECT_EQ(chart.status, 2);
    EXPECT_NE(chart.err.find("this build writes no PDF"), std::string::npos) << chart.err;
    std::string error;
    const auto request = parseChartArguments({"--date", "1988-03-05", "--time", "21:30", "--lat",
                                              "40:25", "--lon", "-3:41", "--pdf", file,
                                              "--background", "black"},
                                             error);
    ASSERT_TRUE(request.has_value()) << error;
    EXPECT_EQ(request->background, SvgBackground::Black);
    EXPECT_EQ(request->pdfFile, file);
}

}  // namespace
}  // namespace nv::test

namespace nv::test {
namespace {

// What the web page offers: the kit for the latitude of the chart drawn.
TEST(PlanisphereForTheChart, PagesForTheLatitudeOnScreen) {
    Harness h("");
    h.loadTables();
    EXPECT_TRUE(kitPagesForChart(h.program()).empty()) << "no chart yet";
    h.chart(observation(5, 3, 1988, 21, 30, -33, 52, 151, 13));
    const std::vector<std::string> pages = kitPagesForChart(h.program());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("PLANISFERIO PARA 33\xC2\xB0 52\xE2\x80\xB2 S"), std::string::npos);
    EXPECT_NE(pages[1].find("<path id=\"window\""), std::string::npos);
    h.chart(observation(5, 3, 1988, 21, 30, 5, 0, 0, 0));
    EXPECT_TRUE(kitPagesForChart(h.program()).empty()) << "5 degrees north";
}

}  // namespace
}  // namespace nv::test
