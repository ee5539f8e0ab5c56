/*
 * Turns the visible objects of a chart into Spanish sentences, one to a line. describeSky sorts
 * the list from visibleObjects into Moon, Sun, planets and stars, then writes them in a fixed
 * order, closing with the number of stars. Each place goes through placeInWords, which changes
 * radians to degrees and joins a compass direction to a height. The Moon's phase is read from the
 * program's shared state, not worked out here, so it must belong to the same chart as the objects.
 */
#include "chart/SkyDescription.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"
#include "text/SpanishCase.h"

namespace nv {

namespace {

constexpr double kDegreesPerRadian = 180 / 3.14159265358979323846;

// The brightest stars named: at most this many, of at most this magnitude.
constexpr std::size_t kStarsNamed = 8;
constexpr int kFaintestNamed = 200;  // hundredths

// The bodies' names in Spanish, with their accents (objects 1..7).
constexpr std::array<const char*, 8> kBodyNames = {"",      "La Luna", "El Sol", "Mercurio",
                                                   "Venus", "Marte",   "Júpiter", "Saturno"};

// The names of the catalogue that Spanish writes with an accent.
constexpr std::array<std::pair<const char*, const char*>, 5> kAccented = {{
    {"PROCION", "Proción"},
    {"ALDEBARAN", "Aldebarán"},
    {"POLUX", "Pólux"},
    {"REGULO", "Régulo"},
    {"CASTOR", "Cástor"},
}};

// The match is exact, on the catalogue's unaccented capitals: "POLUX" gives "Pólux", while a name
// not in the table only has its case changed.
std::string starName(const std::string& alias) {
    for (const auto& [plain, accented] : kAccented) {
        if (alias == plain) return accented;
    }
    return spanishTitleCase(alias);
}

// The constellation of a designation ("A1 CEN": "Centauro"), or "".
std::string constellationOf(const std::string& designation) {
    // The abbreviation is whatever follows the last blank; a designation without a blank looks up
    // an empty one. A null answer becomes an empty string, since a std::string cannot be built
    // from null.
    const std::size_t blank = designation.rfind(' ');
    const char* name = constellationName(
        blank == std::string::npos ? std::string_view() : std::string_view(designation).substr(blank + 1));
    return name != nullptr ? name : "";
}

// "al sudoeste, a 28 grados sobre el horizonte", or "cerca del cenit".
std::string placeInWords(const VisibleObject& v) {
    const double altitude = v.place.altitude * kDegreesPerRadian;
    const std::string height = heightInWords(altitude);
    // Close to the zenith a compass direction says little, so the height stands alone.
    if (nearZenith(altitude)) return height;
    return std::string(directionInWords(v.place.azimuth * kDegreesPerRadian)) + ", " + height;
}

std::string_view moonPhaseInWords(int phase) {
    switch (phase) {
        case 0: return "nueva";
        case 1: return "en cuarto creciente";
        case 2: return "llena";
        // Phase 3, and any value outside 0 to 2, reads as waning.
        default: return "en cuarto menguante";
    }
}

}  // namespace

std::string_view directionInWords(double azimuthDegrees) {
    static constexpr std::array<std::string_view, 8> kDirections = {
        "al norte", "al nordeste", "al este",  "al sudeste",
        "al sur",   "al sudoeste", "al oeste", "al noroeste"};
    // NaN or infinity would reach the conversion to an integer below, which is undefined for them.
    if (!std::isfinite(azimuthDegrees)) return kDirections[0];
    // Half a sector is added so that each direction is centred on its own azimuth: 350 becomes
    // 372.5, then 12.5, sector 0, north; 22.5 becomes 45, sector 1, north-east.
    const double turned = std::fmod(azimuthDegrees + 22.5, 360.0);
    // fmod keeps the sign of its argument: -90 gives -67.5, then 292.5, sector 6, west.
    const double positive = turned < 0 ? turned + 360 : turned;
    const auto sector = static_cast<std::size_t>(positive / 45);
    // A tiny negative angle plus 360 can round to 360 itself, which is sector 8; the remainder
    // brings it back to north.
    return kDirections[sector % 8];
}

std::string heightInWords(double altitudeDegrees) {
    if (nearZenith(altitudeDegrees)) return "cerca del cenit";
    // Written as a negation so that a NaN which is not near the zenith ends here too. From 0.5 up
    // the rounding gives at least 1, so "0 grados" cannot appear.
    if (!(altitudeDegrees >= 0.5)) return "rozando el horizonte";
    const long degrees = std::lround(altitudeDegrees);
    return "a " + std::to_string(degrees) + (degrees == 1 ? " grado" : " grados") +
           " sobre el horizonte";
}

std::string describeSky(const Program& program) {
    const std::vector<VisibleObject> objects = visibleObjects(program);
    std::string text;
    const VisibleObject* moon = nullptr;
    const VisibleObject* sun = nullptr;
    // These point into objects, which must outlive them and stay unchanged.
    std::vector<const VisibleObject*> planets, stars;
    for (const VisibleObject& v : objects) {
        if (v.index == 1) moon = &v;
        else if (v.index == 2) sun = &v;
        else if (v.body) planets.push_back(&v);
        else stars.push_back(&v);
    }

    if (moon != nullptr) {
        text += std::string(kBodyNames[1]) + ", " + std::string(moonPhaseInWords(program.shared.moonPhase)) +
                ", " + placeInWords(*moon) + ".\n";
    } else {
        text += "La Luna está bajo el horizonte.\n";
    }
    for (const VisibleObject* p : planets) {
        text += std::string(kBodyNames[static_cast<std::size_t>(p->index)]) + ", " + placeInWords(*p) +
                ".\n";
    }
    if (planets.empty()) text += "Ningún planeta está sobre el horizonte.\n";
    if (sun != nullptr) {
        text += std::string(kBodyNames[2]) + ", " + placeInWords(*sun) + ": es de día.\n";
    }

    // The stars come brightest first.
    std::string named;
    std::size_t count = 0;
    for (const VisibleObject* s : stars) {
        // Stopping at the first star that is too faint is right only because of the brightness
        // order; 200 itself still passes.
        if (count == kStarsNamed || s->magnitudeHundredths > kFaintestNamed) break;
        const std::string& alias = program.tables.astro[static_cast<std::size_t>(s->index)].aliasName;
        // A star without a name of its own is skipped and does not use up one of the eight places.
        if (alias.empty()) continue;
        const std::string constellation = constellationOf(s->name);
        named += starName(alias) + (constellation.empty() ? "" : " (" + constellation + ")") + ", " +
                 placeInWords(*s) + ".\n";
        ++count;
    }
    if (count > 0) text += "Las estrellas más brillantes:\n" + named;
    // Counts all the stars above the horizon, the faint and nameless ones too, not just those
    // listed.
    text += "En total, " + std::to_string(stars.size()) +
            (stars.size() == 1 ? " estrella" : " estrellas") + " sobre el horizonte.\n";
    return text;
}

}  // namespace nv
