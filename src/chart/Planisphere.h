// The planisphere on paper: a star wheel turned under a holder with the
// horizon window of one latitude, drawn at true size for printing, and the
// geometry both parts share. The geometry is pure: millimetres on the card,
// the pole at the origin, x to the right and y down as on the printed page,
// north up and east on the left as on the program's chart.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/Tables.h"

namespace nv {

struct KitPoint {
    double x = 0, y = 0;  // mm
};

struct PlanisphereGeometry {
    double latitude = 0;    // rad, as the chart takes it
    bool south = false;     // the wheel turns about the south pole
    double starRadius = 0;  // mm: the rim of the stars, the lowest declination that rises
    double millimetresPerRadian = 0;  // of polar distance
};

// The smallest and largest latitudes a one-pole card serves, degrees.
inline constexpr double kKitLowestLatitude = 10;
inline constexpr double kKitHighestLatitude = 85;

// The geometry for a latitude (rad) with the stars' rim at starRadius mm.
PlanisphereGeometry planisphereGeometry(double latitude, double starRadius);

// The angle from the visible pole, rad; the rim's is PI - |latitude|.
double polarDistance(const PlanisphereGeometry& g, double declination);
double rimPolarDistance(const PlanisphereGeometry& g);
bool onWheel(const PlanisphereGeometry& g, double declination);

// A star's place on the wheel as printed (not turned), from its right
// ascension and declination (rad).
KitPoint wheelPoint(const PlanisphereGeometry& g, double rightAscension, double declination);
// The place on the holder of a point of the sky of hour angle H (rad,
// growing westwards) and declination (rad).
KitPoint holderPoint(const PlanisphereGeometry& g, double hourAngle, double declination);
// The turn of the wheel for a sidereal angle (rad): degrees clockwise on the
// page, as SVG's rotate() takes them.
double wheelTurnDegrees(const PlanisphereGeometry& g, double siderealAngle);
// A wheel point turned about the pole by degrees clockwise on the page.
KitPoint turned(const KitPoint& p, double degrees);
// The sky under a point of the holder when the wheel is set to a sidereal
// angle: right ascension 0..2 PI and declination, rad.
Equatorial skyUnderHolder(const PlanisphereGeometry& g, const KitPoint& p, double siderealAngle);
// The zenith mark on the holder.
KitPoint zenithPoint(const PlanisphereGeometry& g);

// The horizon window: the curve of altitude 0 on the holder, `points`
// corners at equal steps of azimuth from north through east.
std::vector<KitPoint> horizonWindow(const PlanisphereGeometry& g, int points = 720);
// Whether a holder point lies inside a closed polygon (crossing rule).
bool insideWindow(const std::vector<KitPoint>& window, const KitPoint& p);
// The holder point of an azimuth (rad from north through east) on the horizon.
KitPoint horizonPoint(const PlanisphereGeometry& g, double azimuth);

// The bridge the pin goes through: a band of card kBridgeHalfWidth either
// side of the meridian, left uncut from the window's polar edge to the pole
// and rounded about it, so that the zenith and the rest of the window are
// open. The pole is always inside the window: the bridge's root lies on the
// window's edge, between the two points where the band's sides meet it.
inline constexpr double kBridgeHalfWidth = 2.5;  // mm
// The bridge as a closed polygon: its root along the window's edge, then
// its sides and its round end about the pole.
std::vector<KitPoint> holderBridge(const PlanisphereGeometry& g,
                                   const std::vector<KitPoint>& window);
// What is cut out of the holder: the window less the bridge, one closed
// polygon whose edge is the window's but for the bridge's sides and end.
std::vector<KitPoint> holderOpening(const PlanisphereGeometry& g,
                                    const std::vector<KitPoint>& window);
// The distance from a point to the edge of a closed polygon, mm.
double distanceToEdge(const std::vector<KitPoint>& polygon, const KitPoint& p);

// The wheel's direction for a date and the holder's for a solar time: the
// date's mark sits at the right ascension on the meridian at midnight, the
// Sun's right ascension (one turn in 365 days from 0 at 21 March) plus half
// a turn; the hour's mark at hour angle 15 degrees an hour from midnight.
double dateRightAscension(double equinoxDays);
double solarTimeHourAngle(double solarHours);

// The Spanish name of a constellation in capitals with its accents, as the
// printed charts label it ("CRU": "CRUZ DEL SUR", "AQL": "ÁGUILA"), or the
// abbreviation when it is not one of the 88.
std::string constellationLabel(const std::string& abbreviation);

// Paper.
enum class Paper { A4, Letter };
struct PaperSize {
    double width = 0, height = 0;  // mm, portrait
};
PaperSize paperSize(Paper paper);
inline constexpr double kKitMargin = 10;  // mm on every side

// What a kit is drawn for.
// The holder's ring in a zone's clock time rather than local mean solar time.
struct KitClock {
    std::string zone;             // "Europe/Madrid"
    std::string longitudeText;    // "3° 41′ O"
    int standardOffset = 0;       // seconds east of UTC, the zone's winter (smaller) offset
    std::optional<int> summerOffset;  // its summer offset, when it has one
    double longitudeEast = 0;     // degrees
    // Solar hours = clock hours + shiftHours: the longitude's hours less the offset's.
    double shiftHours() const { return longitudeEast / 15 - standardOffset / 3600.0; }
};

struct KitSettings {
    double latitude = 0;           // rad
    std::string latitudeText;      // "40° 25′ N"
    Paper paper = Paper::A4;
    std::optional<KitClock> clock; // none: the ring in local mean solar time
};

// The star radius that lets both parts fit the sheet inside its margins.
double kitStarRadius(Paper paper);

// The two pages of the kit, each a whole SVG document of the sheet's size in
// millimetres: the star wheel with the instructions, then the holder.
std::vector<std::string> planisphereKitSvg(const Tables& tables, const KitSettings& kit);

// A star seen through the window.
struct WindowStar {
    int index = 0;
    std::string name;  // the catalogue's designation
    std::string alias;
    int magnitudeHundredths = 0;
    double rightAscension = 0, declination = 0;  // rad
};

// The catalogue stars the window shows with the wheel set to a sidereal angle,
// brightest first, from the kit's own geometry.
std::vector<WindowStar> starsInWindow(const Tables& tables, const PlanisphereGeometry& g,
                                      double siderealAngle);
// "index,name,alias,magnitude,ra_hours,dec_degrees", one line per star, LF-ended.
std::string windowStarsCsv(const std::vector<WindowStar>& stars);

// The assembled planisphere set to a sidereal angle, on one sheet: the wheel
// in one group turned by a single rotate() about the pole, each star a circle
// with its designation in data-name, and the window one path of straight
// segments in the page's coordinates; title: the moment and the place.
std::string planisphereSetSvg(const Tables& tables, const KitSettings& kit, double siderealAngle,
                              double solarHours, const std::string& title);

}  // namespace nv
