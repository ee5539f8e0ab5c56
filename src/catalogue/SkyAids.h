// What the printed planisphere draws besides the stars: the data file
// "GUIAS", with the constellation lines, the Milky Way's outline and the
// Messier objects, all at their J2000 places.
//
// The file, text with LF line ends:
//   line 1      GUIAS<TAB>1
//   then lines of three kinds, in any order, fields parted by tabs:
//   LINEA<TAB>ABR<TAB>POINTS     a constellation's line through POINTS, ABR
//                                one of the 88 abbreviations ("ORI")
//   VIA<TAB>STEP<TAB>POINTS      a ring of the Milky Way's outline at
//                                brightness STEP 1..5 (1 the faint edge);
//                                the rings of one step fill by the even-odd
//                                rule (the inner ones are its holes)
//   MESSIER<TAB>N<TAB>RA<TAB>DEC<TAB>MAG<TAB>KIND
//                                object M N (1..110, each once, in order), its
//                                magnitude and kind: G a galaxy, A an open
//                                cluster, C a globular cluster, N a nebula,
//                                P a planetary nebula, R a supernova
//                                remnant, E a group of stars
//   POINTS are "RA,DEC" parted by single spaces (a line two at least, a ring
//   three); RA 0 to 360 (not 360), DEC -90 to 90, degrees as plain decimals.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace nv {

inline constexpr const char* kSkyAidsFile = "GUIAS";
inline constexpr int kMessierCount = 110;
inline constexpr int kMilkyWaySteps = 5;

struct SkyPoint {
    double rightAscension = 0;  // degrees, 0..360
    double declination = 0;     // degrees, -90..90
};

struct ConstellationLine {
    std::string constellation;  // the abbreviation in capitals, as the catalogue writes it
    std::vector<SkyPoint> points;
};

struct MilkyWayRing {
    int step = 1;  // 1..kMilkyWaySteps
    std::vector<SkyPoint> points;
};

enum class DeepSkyKind { Galaxy, OpenCluster, GlobularCluster, Nebula, PlanetaryNebula, Remnant, Stars };

struct MessierObject {
    int number = 0;  // M1..M110
    SkyPoint place;
    double magnitude = 0;
    DeepSkyKind kind = DeepSkyKind::Galaxy;
};

struct SkyAids {
    std::vector<ConstellationLine> lines;
    std::vector<MilkyWayRing> milkyWay;
    std::vector<MessierObject> messier;
};

// Every line checked; a bad one throws ProgramError naming the file, the line
// and what is wrong. where: the file as the reports name it.
SkyAids parseSkyAids(std::string_view text, const std::string& where = "\"GUIAS\"");
// "GUIAS" from the data folders, as the other data files are found.
SkyAids loadSkyAids(const FileService& files);
// The same when the data folders hold "GUIAS" (and then checked as
// strictly), none when they do not.
std::shared_ptr<const SkyAids> loadSkyAidsIfShipped(const FileService& files);

}  // namespace nv
