// The chart's objects in the precise sky. The projection stays the classic
// one: each object's apparent place of date and the local apparent sidereal
// time go where the classic theory puts its own.
#include "chart/PreciseChart.h"

#include <cstddef>

namespace nv {

namespace {

// The catalogue's own (J2000) places, kept before the first precise chart
// replaces them.
void keepCatalogue(Program& program) {
    SkyChoice& sky = program.sky;
    if (!sky.catalogue.empty()) return;
    sky.catalogue.resize(kObjectCount + 1);
    sky.directions.resize(kObjectCount + 1);
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const AstroObject& star = program.tables.astro[index];
        sky.catalogue[index] = {star.rightAscension, star.declination};
        sky.directions[index] = precise::unitVector(star.rightAscension, star.declination);
    }
}

// A place lifted by the refraction of its true altitude, back on the equator of date.
void refract(const precise::Site& site, precise::AltAz place, double& ra, double& dec) {
    place.altitude += precise::refraction(place.altitude);
    precise::equatorialOfAltAz(site, place, ra, dec);
}

}  // namespace

precise::Site preciseSiteOf(const Observation& obs, double solarHours) {
    const double day0 = precise::julianDayOfDate(obs.year, obs.month, obs.day);
    const double latitude = (obs.latitudeDegrees + obs.latitudeMinutes / 60) * precise::kDegree;
    return precise::makeSite(precise::universalFromSolar(day0, solarHours, obs.longitude), latitude,
                             obs.longitude);
}

void applyPreciseSky(Program& program) {
    keepCatalogue(program);
    const precise::Site site = preciseSiteOf(program.observation, program.time.solarHours);
    const bool refraction = program.sky.refraction;
    auto& astro = program.tables.astro;
    for (int body = precise::kFirstBody; body <= precise::kLastBody; ++body) {
        AstroObject& object = astro[static_cast<std::size_t>(body)];
        const precise::Place place = precise::bodyPlace(site, body);
        object.rightAscension = place.rightAscension;
        object.declination = place.declination;
        if (refraction) refract(site, place.horizontal, object.rightAscension, object.declination);
    }
    program.sky.site = site;
    // Unrefracted, the chart pass places the stars from the site itself and
    // their apparent places wait until something asks for them.
    program.sky.starsPending = !refraction;
    if (refraction) {
        for (int i = kFirstStar; i <= kObjectCount; ++i) {
            const auto index = static_cast<std::size_t>(i);
            const Equatorial& j2000 = program.sky.catalogue[index];
            refract(site, precise::starAltAz(site, j2000.rightAscension, j2000.declination),
                    astro[index].rightAscension, astro[index].declination);
        }
    }
    program.time.siderealAngle = site.localSidereal;
    program.shared.moonPhase = computeMoonPhase(astro[1].rightAscension, astro[2].rightAscension);
}

void settlePreciseStars(Program& program) {
    SkyChoice& sky = program.sky;
    if (!sky.starsPending) return;
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        AstroObject& object = program.tables.astro[index];
        precise::starApparent(sky.site, sky.directions[index], object.rightAscension,
                              object.declination);
    }
    sky.starsPending = false;
}

void projectPreciseStars(const Program& program, int firstStar, ProjectionJob* jobs,
                         std::size_t count) {
    precise::projectStars(program.sky.site,
                          program.sky.directions.data() + static_cast<std::size_t>(firstStar),
                          jobs, count);
}

void restoreCatalogue(Program& program) {
    SkyChoice& sky = program.sky;
    sky.starsPending = false;
    if (sky.catalogue.empty()) return;
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        program.tables.astro[index].rightAscension = sky.catalogue[index].rightAscension;
        program.tables.astro[index].declination = sky.catalogue[index].declination;
    }
    sky.catalogue.clear();
    sky.directions.clear();
}

void printPreciseMark(Platform& io) { io.printLineAt(16, 63, "CIELO PRECISO"); }

}  // namespace nv
