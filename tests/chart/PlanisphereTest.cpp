// The planisphere kit against the program: what its window shows, set by the
// kit's own geometry, is what the chart of the same moment draws above the
// horizon; the zenith mark, the rings of dates and hours, the window's
// corners, the paper, and the arguments the command refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "base/Numeric.h"
#include "catalogue/SkyAids.h"
#include "chart/Export.h"
#include "chart/Labels.h"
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
        // The lines' tags found by hand: a regular expression over the
        // Milky Way's long paths would recurse too deep.
        const std::regex dashes("stroke-dasharray=\"([^\"]+)\"");
        const std::regex cls("class=\"([a-z -]+)\"");
        std::map<std::string, int> counted;
        for (const std::string* page : {&wheel, &holder}) {
            std::vector<std::string> tags;
            for (std::size_t at = page->find('<'); at != std::string::npos; at = page->find('<', at + 1)) {
                for (const char* name : {"path", "line", "circle", "rect"}) {
                    const std::string start = std::string("<") + name;
                    if (page->compare(at, start.size(), start) == 0 &&
                        (page->at(at + start.size()) == ' ' || page->at(at + start.size()) == '/')) {
                        tags.push_back(page->substr(at, page->find('>', at) - at + 1));
                    }
                }
            }
            for (const std::string& tag : tags) {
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

namespace nv::test {
namespace {

// The wheel read back as its reader reads it: each name beside what it
// names, by the data-name of the mark its data-label-for gives. A text's
// box: its width in the face the page names first, from 0.75 em above the
// baseline to 0.25 em below.
struct WheelText {
    std::string cls, labelFor, text;
    double x = 0, y = 0, size = 0;
    bool ends = false;  // text-anchor="end": x is where it ends
    LabelBox box() const {
        const double w = sansTextWidth(text, size);
        const double left = ends ? x - w : x;
        return LabelBox{left, y - 0.75 * size, left + w, y + 0.25 * size};
    }
};

// The widths against DejaVu Sans's own advances (units of 2048 an em, read
// from the font file), with the twentieth added.
TEST(PlanisphereLabelWidths, DejaVuSansAdvances) {
    struct Case {
        const char* text;
        int units;
    };
    const Case cases[] = {{"ALNILAM", 1401 + 1141 + 1532 + 604 + 1141 + 1401 + 1767},
                          {"ORIÓN", 1612 + 1423 + 604 + 1612 + 1532},
                          {"M31", 1767 + 1303 + 1303},
                          {"\xE2\x88\x92" "30", 1716 + 1303 + 1303},
                          {"CRUZ DEL SUR", 1430 + 1423 + 1499 + 1403 + 651 + 1577 + 1294 + 1141 +
                                               651 + 1300 + 1499 + 1423}};
    for (const Case& c : cases) {
        EXPECT_NEAR(sansTextWidth(c.text, 2.1), 1.05 * 2.1 * c.units / 2048.0, 0.01) << c.text;
    }
}

struct WheelMark {
    double x = 0, y = 0, r = 0;
    int magnitudeHundredths = 9999;
};

double distanceToBox(double x, double y, const LabelBox& b) {
    return std::hypot(std::max({b.left - x, 0.0, x - b.right}), std::max({b.top - y, 0.0, y - b.bottom}));
}

class PlanisphereLabels : public PlanisphereGeometryTest {};

// At latitudes 10 to 85, north and south, on both papers: every named star
// of magnitude 2 or brighter on the wheel has its name within 3 mm of its
// dot's edge (but for one left out, in Orion's crowd at 10 degrees north);
// the deep-sky objects' and the months' marks theirs within 3 mm; each
// constellation's name within 5 mm of one of its stars' dots; no two names
// overlap, none lies over a dot brighter than magnitude 3 or the pole's
// mark, and no text of the page is under 2.1 mm.
TEST_F(PlanisphereLabels, EveryNameNextToWhatItNamesAndClearOfTheOthers) {
    ASSERT_TRUE(tables().skyAids) << "GUIAS is among the test's data files";
    const std::regex star("<circle class=\"star\" data-object=\"([0-9]+)\" data-name=\"([^\"]+)\" "
                          "cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" r=\"([0-9.]+)\"");
    const std::regex messier("<g class=\"messier\" data-name=\"([^\"]+)\"[^>]* transform=\"translate\\(([-0-9.]+) ([-0-9.]+)\\)\"");
    const std::regex month("<line class=\"sun-month\" data-name=\"([^\"]+)\" x1=\"([-0-9.]+)\" y1=\"([-0-9.]+)\" x2=\"([-0-9.]+)\" y2=\"([-0-9.]+)\"");
    const std::regex label("<text class=\"([a-z-]+)\" data-label-for=\"([^\"]+)\" x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" font-size=\"([0-9.]+)\"( text-anchor=\"end\")?[^>]*>([^<]+)</text>");
    const std::regex pole("<g class=\"pole\" [^>]*><line x1=\"([-0-9.]+)\" y1=\"([-0-9.]+)\" x2=\"([-0-9.]+)\"");
    const std::regex size("font-size=\"([0-9.]+)\"");
    struct Case {
        int latitude;
        Paper paper;
    };
    std::vector<Case> cases;
    for (int degrees : {10, 25, 40, 55, 70, 85}) {
        for (int sign : {1, -1}) cases.push_back({sign * degrees, Paper::A4});
    }
    cases.push_back({-34, Paper::Letter});
    cases.push_back({52, Paper::Letter});
    double farthestStarName = 0;    // from the dot's edge
    int leftOut = 0;
    double farthestFromCentre = 0;  // from its centre
    for (const Case& c : cases) {
        KitSettings kit;
        kit.latitude = c.latitude * kDegree;
        kit.latitudeText = std::to_string(c.latitude);
        kit.paper = c.paper;
        const std::string wheel = planisphereKitSvg(tables(), kit)[0];
        const std::string at = std::to_string(c.latitude) + (c.paper == Paper::A4 ? " A4" : " Letter");

        std::map<std::string, WheelMark> marks;
        std::vector<WheelMark> brightDots;
        std::set<std::string> namedStars;
        for (auto it = std::sregex_iterator(wheel.begin(), wheel.end(), star); it != std::sregex_iterator(); ++it) {
            const AstroObject& o = tables().astro[static_cast<std::size_t>(std::stoi((*it)[1]))];
            const WheelMark m{std::stod((*it)[3]), std::stod((*it)[4]), std::stod((*it)[5]), o.magnitudeHundredths};
            marks[(*it)[2]] = m;
            if (m.magnitudeHundredths < 300) brightDots.push_back(m);
            if (!o.aliasName.empty() && o.magnitudeHundredths <= 200) namedStars.insert((*it)[2]);
        }
        ASSERT_GT(marks.size(), 200u) << at;
        for (auto it = std::sregex_iterator(wheel.begin(), wheel.end(), messier); it != std::sregex_iterator(); ++it) {
            marks[(*it)[1]] = WheelMark{std::stod((*it)[2]), std::stod((*it)[3]), 0.8};
        }
        for (auto it = std::sregex_iterator(wheel.begin(), wheel.end(), month); it != std::sregex_iterator(); ++it) {
            marks[(*it)[1]] = WheelMark{(std::stod((*it)[2]) + std::stod((*it)[4])) / 2,
                                        (std::stod((*it)[3]) + std::stod((*it)[5])) / 2, 0.7};
        }
        std::smatch m;
        ASSERT_TRUE(std::regex_search(wheel, m, pole)) << at;
        const double poleX = (std::stod(m[1]) + std::stod(m[3])) / 2;
        const double poleY = std::stod(m[2]);
        const LabelBox poleMark{poleX - 2, poleY - 2, poleX + 2, poleY + 2};

        std::vector<WheelText> texts;
        for (auto it = std::sregex_iterator(wheel.begin(), wheel.end(), label); it != std::sregex_iterator(); ++it) {
            texts.push_back(WheelText{(*it)[1], (*it)[2], (*it)[7], std::stod((*it)[3]),
                                      std::stod((*it)[4]), std::stod((*it)[5]), (*it)[6].matched});
        }
        std::set<std::string> starLabels;
        int constellations = 0;
        int deepSky = 0;
        for (const WheelText& t : texts) {
            const LabelBox box = t.box();
            if (t.cls == "constellation") {
                ++constellations;
                double nearest = 1e9;
                for (const auto& [name, mark] : marks) {
                    if (belongsToConstellation(name, t.labelFor) && mark.magnitudeHundredths < 9999) {
                        nearest = std::min(nearest, distanceToBox(mark.x, mark.y, box) - mark.r);
                    }
                }
                EXPECT_LE(nearest, 5.0) << at << ": " << t.text;
            } else {
                ASSERT_EQ(marks.count(t.labelFor), 1u) << at << ": " << t.text << " names no mark";
                const WheelMark& mark = marks[t.labelFor];
                const double d = distanceToBox(mark.x, mark.y, box);
                EXPECT_LE(d - mark.r, 3.0) << at << ": " << t.text;
                EXPECT_GT(d, mark.r) << at << ": " << t.text << " on its own mark";
                if (t.cls == "star-name") {
                    starLabels.insert(t.labelFor);
                    farthestStarName = std::max(farthestStarName, d - mark.r);
                    farthestFromCentre = std::max(farthestFromCentre, d);
                }
                if (t.cls == "deep-sky-name") ++deepSky;
            }
            for (const WheelMark& dot : brightDots) {
                EXPECT_GT(distanceToBox(dot.x, dot.y, box), dot.r) << at << ": " << t.text << " over a bright star";
            }
            EXPECT_FALSE(boxesOverlap(box, poleMark)) << at << ": " << t.text << " over the pole";
        }
        // A name with no room by these rules is left out: at most one a
        // wheel, never one of the stars of magnitude 1.5 or brighter.
        std::string unnamed;
        for (const std::string& name : namedStars) {
            if (starLabels.count(name) != 0) continue;
            unnamed += " " + name;
            EXPECT_GT(marks[name].magnitudeHundredths, 150) << at << ": " << name << " unnamed";
            ++leftOut;
        }
        EXPECT_LE(namedStars.size() - starLabels.size(), 1u) << at << ": left out" << unnamed;
        if (!unnamed.empty()) std::printf("%s: left out%s\n", at.c_str(), unnamed.c_str());
        EXPECT_GT(constellations, 25) << at;
        EXPECT_GT(deepSky, 5) << at;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                // (the places printed to the hundredth of a millimetre)
                LabelBox a = texts[i].box();
                a = LabelBox{a.left + 0.011, a.top + 0.011, a.right - 0.011, a.bottom - 0.011};
                EXPECT_FALSE(boxesOverlap(a, texts[j].box()))
                    << at << ": " << texts[i].text << " over " << texts[j].text;
            }
        }
        double smallest = 1e9;
        for (auto it = std::sregex_iterator(wheel.begin(), wheel.end(), size); it != std::sregex_iterator(); ++it) {
            smallest = std::min(smallest, std::stod((*it)[1]));
        }
        EXPECT_DOUBLE_EQ(smallest, 2.1) << at;
    }
    EXPECT_LE(farthestStarName, 3.0);
    EXPECT_LE(farthestFromCentre, 4.6);  // the brightest dot's radius and 3 mm
    EXPECT_LE(leftOut, 1) << "names left out in all the wheels";
    std::printf("names: the farthest %.2f mm from its dot's edge, %.2f from its centre; %d left out\n",
                farthestStarName, farthestFromCentre, leftOut);
}

}  // namespace
}  // namespace nv::test

namespace nv::test {
namespace {

// The card set to a moment, read back: the holder's hour ticks end on its
// edge, where the wheel's date ticks begin, so a date is set against an hour
// with no text between them; the hours' names lie inside the ticks, clear of
// them and of the stars (every dot inside the stars' rim, under the names).
TEST(PlanisphereRings, HoursAndDatesMeetAtTheHoldersEdge) {
    const std::regex line("<line x1=\"([-0-9.]+)\" y1=\"([-0-9.]+)\" x2=\"([-0-9.]+)\" y2=\"([-0-9.]+)\"/>");
    const std::regex name("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" font-size=\"([0-9.]+)\"");
    const std::regex dot("<circle class=\"star\" [^>]*cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" r=\"([0-9.]+)\"");
    TemporaryFolder folder;
    for (const char* lat : {"40:25", "-33:52", "10", "-85"}) {
        const std::string file = (folder.path() / "set.svg").string();
        const CommandRun run = chartCommand({"--planisphere", "--date", "2024-07-14", "--time", "3:10",
                                             "--lat", lat, "--lon", "0", "--svg", file});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string svg = folder.read("set.svg");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(svg, m, std::regex("<g id=\"wheel\" transform=\"rotate\\([-0-9.]+ ([-0-9.]+) ([-0-9.]+)\\)\">")));
        const double cx = std::stod(m[1]);
        const double cy = std::stod(m[2]);
        auto group = [&](const std::string& cls) {
            const std::size_t from = svg.find("<g class=\"" + cls + "\"");
            EXPECT_NE(from, std::string::npos) << cls;
            return svg.substr(from, svg.find("</g>", from) - from);
        };
        auto radii = [&](const std::string& text, double& inner, double& outer) {
            inner = 1e9;
            outer = 0;
            int count = 0;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
                const double a = std::hypot(std::stod((*it)[1]) - cx, std::stod((*it)[2]) - cy);
                const double b = std::hypot(std::stod((*it)[3]) - cx, std::stod((*it)[4]) - cy);
                inner = std::min({inner, a, b});
                outer = std::max({outer, a, b});
                ++count;
            }
            return count;
        };
        double hourInner = 0, hourOuter = 0, dateInner = 0, dateOuter = 0;
        ASSERT_EQ(radii(group("hours"), hourInner, hourOuter), 144) << lat;
        ASSERT_EQ(radii(group("dates"), dateInner, dateOuter), 365) << lat;
        // Every hour tick ends on the edge, every date tick starts there.
        const std::string hours = group("hours");
        for (auto it = std::sregex_iterator(hours.begin(), hours.end(), line); it != std::sregex_iterator(); ++it) {
            EXPECT_NEAR(std::hypot(std::stod((*it)[3]) - cx, std::stod((*it)[4]) - cy), hourOuter, 0.015) << lat;  // printed to the hundredth
        }
        EXPECT_NEAR(hourOuter, dateInner, 0.015) << lat;
        // The stars' rim: the dots inside it.
        double farthestDot = 0;
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), dot); it != std::sregex_iterator(); ++it) {
            farthestDot = std::max(farthestDot, std::hypot(std::stod((*it)[1]) - cx, std::stod((*it)[2]) - cy) +
                                                    std::stod((*it)[3]));
        }
        // The hours' names: baselines (their tops outwards) beyond every dot,
        // their tops (0.73 em) short of the longest tick's inner end.
        const std::string names = group("hour-names");
        int count = 0;
        for (auto it = std::sregex_iterator(names.begin(), names.end(), name); it != std::sregex_iterator(); ++it) {
            const double baseline = std::hypot(std::stod((*it)[1]) - cx, std::stod((*it)[2]) - cy);
            EXPECT_GT(baseline, farthestDot + 1) << lat;
            EXPECT_LT(baseline + 0.73 * std::stod((*it)[3]), hourInner - 0.5) << lat;
            ++count;
        }
        EXPECT_EQ(count, 24) << lat;
    }
}

// With a place (or a longitude and --zone) the holder's hours are the
// zone's clock in winter: its ring turned from the solar one by the hours
// the offset stands ahead of the longitude's, and the notes say how summer
// time goes.
TEST(PlanisphereRings, AZonesClockTurnsTheHours) {
    const std::regex zero("rotate\\(([-0-9.]+) [-0-9.]+ [-0-9.]+\\)\" font-weight=\"bold\">0h<");
    struct Case {
        std::vector<std::string> clock;
        const char* lat;
        double shiftHours;  // solar = clock + shift
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        // Madrid's place, 3 42' W, UTC+1: -3.7 / 15 - 1 h.
        {{"--place", "Madrid"}, "40:25", -3.7 / 15 - 1,
         {"Las horas del soporte son las del reloj en Europe/Madrid, en horario de invierno (UTC+1),",
          "para la longitud 3° 42′ O. Con horario de verano (UTC+2), pon la rueda a la hora del reloj",
          "menos 1 h: las 23h del reloj son las 22h del soporte."}},
        {{"--place", "Buenos Aires"}, "-34:37", -(58 + 23.0 / 60) / 15 + 3,
         {"Las horas del soporte son las del reloj en America/Argentina/Buenos_Aires (UTC-3),",
          "para la longitud 58° 23′ O. La zona no cambia la hora en verano."}},
        {{"--lat", "27:42", "--lon", "85:19", "--zone", "Asia/Kathmandu"}, "27:42", (85 + 19.0 / 60) / 15 - 5.75,
         {"Las horas del soporte son las del reloj en Asia/Kathmandu (UTC+5:45),",
          "para la longitud 85° 19′ E. La zona no cambia la hora en verano."}},
    };
    TemporaryFolder folder;
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--planisphere", "--svg", (folder.path() / "clock.svg").string()};
        args.insert(args.end(), c.clock.begin(), c.clock.end());
        ASSERT_EQ(chartCommand(args).status, 0) << c.clock[1];
        ASSERT_EQ(chartCommand({"--planisphere", "--lat", c.lat, "--svg", (folder.path() / "solar.svg").string()})
                      .status, 0);
        const std::string clock = folder.read("clock-soporte.svg");
        const std::string solar = folder.read("solar-soporte.svg");
        std::smatch a, b;
        ASSERT_TRUE(std::regex_search(clock, a, zero));
        ASSERT_TRUE(std::regex_search(solar, b, zero));
        const double turned = std::remainder(std::stod(a[1]) - std::stod(b[1]), 360.0);
        EXPECT_NEAR(std::fabs(turned), std::fabs(c.shiftHours) * 15, 0.011) << c.clock[1];
        for (const std::string& line : c.notes) {
            EXPECT_NE(clock.find(">" + line + "</text>"), std::string::npos) << line;
        }
        EXPECT_NE(clock.find("frente a la hora del reloj"), std::string::npos);
        EXPECT_EQ(solar.find("HORA DE "), std::string::npos);
    }
    const CommandRun noLongitude =
        chartCommand({"--planisphere", "--lat", "40", "--zone", "Europe/Madrid", "--svg", "/dev/null"});
    EXPECT_EQ(noLongitude.status, 2);
    EXPECT_NE(noLongitude.err.find("--zone Europe/Madrid goes with --lon or --place"), std::string::npos)
        << noLongitude.err;
}

}  // namespace
}  // namespace nv::test
