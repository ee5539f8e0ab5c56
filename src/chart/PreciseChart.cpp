// The chart's objects in the precise sky. The projection stays the classic
// one: each object's apparent place of date and the local apparent sidereal
// time go where the classic theory puts its own.
#include "chart/PreciseChart.h"

#include <cstddef>

namespace nv {

namespace {

// The unit vectors of the catalogue places, once: the catalogue does not change.
const std::vector<precise::Vector3>& catalogueDirections(const Tables& catalogue,
                                                         ChartState& chart) {
    // The vectors are kept in the chart's state and filled only while that list is empty, so a
    // ChartState stays with the catalogue it was first used with.
    std::vector<precise::Vector3>& directions = chart.catalogueDirections;
    if (!directions.empty()) return directions;
    // One slot more than the objects, so that a vector's index is the object's own number; the
    // slots below kFirstStar stay unset and are not to be read.
    directions.resize(kObjectCount + 1);
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const AstroObject& star = catalogue.astro[index];
        directions[index] = precise::unitVector(star.rightAscension, star.declination);
    }
    return directions;
}

// A place lifted by the refraction of its true altitude, back on the equator of date.
void refract(const precise::Site& site, precise::AltAz place, double& ra, double& dec) {
    // The place is a copy, so the caller's true altitude stays as it was; the refraction is taken
    // from the altitude before it is raised.
    place.altitude += precise::refraction(place.altitude);
    precise::equatorialOfAltAz(site, place, ra, dec);
}

}  // namespace

precise::Site preciseSiteOf(const Observation& obs, double solarHours) {
    const double day0 = precise::julianDayOfDate(obs.year, obs.month, obs.day);
    // Degrees and minutes are simply added, so for a southern latitude both must carry the minus
    // sign.
    const double latitude = (obs.latitudeDegrees + obs.latitudeMinutes / 60) * precise::kDegree;
    return precise::makeSite(precise::universalFromSolar(day0, solarHours, obs.longitude), latitude,
                             obs.longitude);
}

ExactMoment exactMomentOf(const Observation& obs, const std::optional<CivilMoment>& universal) {
    ExactMoment moment;
    moment.observation = obs;
    // Without a universal moment only the observation is recorded, and preciseChartUniversal then
    // works from the solar time.
    if (universal) {
        const CivilMoment& u = *universal;
        const double seconds = u.hour * 3600.0 + u.minute * 60.0 + u.second;
        // 2440587.5 is the Julian day of 1 January 1970 at 0h, from which the civil days are
        // counted: noon on 2 January 1970 gives 2440587.5 + 1 + 0.5 = 2440589.0.
        moment.julianDayUt = 2440587.5 +
                             static_cast<double>(daysFromCivil(u.year, u.month, u.day)) +
                             seconds / 86400;
    }
    return moment;
}

double preciseChartUniversal(const Observation& obs, double solarHours, const ExactMoment& given) {
    // The stored moment holds only for the observation it came with. Once the observation differs,
    // the moment is passed over and the instant follows from date, solar time and longitude; when
    // it is used, solarHours plays no part.
    if (given.julianDayUt && sameObservation(obs, given.observation)) return *given.julianDayUt;
    const double day0 = precise::julianDayOfDate(obs.year, obs.month, obs.day);
    return precise::universalFromSolar(day0, solarHours, obs.longitude);
}

void startPreciseChart(const Observation& obs, double solarHours, ChartState& chart) {
    // The instant and the solar hours are stored as a pair for the same moment, and
    // placePreciseObjects needs both: call this before it, and never change one without the other.
    chart.preciseStartUt = preciseChartUniversal(obs, solarHours, chart.exactMoment);
    chart.preciseStartSolarHours = solarHours;
}

int placePreciseObjects(const Tables& catalogue, const Observation& obs, TimeBase& time,
                        bool refraction, ChartState& chart) {
    // Called for its effect on the chart: settleStarPlaces and projectPreciseStars read the
    // vectors without filling them.
    catalogueDirections(catalogue, chart);
    const double latitude = (obs.latitudeDegrees + obs.latitudeMinutes / 60) * precise::kDegree;
    // Only the difference in solar hours moves the instant: a chart begun at 22 h and now at 23.5
    // h lies 1.5 / 24 = 0.0625 day after its start. The date in obs is not read here.
    const precise::Site site = precise::makeSite(
        chart.preciseStartUt + (time.solarHours - chart.preciseStartSolarHours) / 24, latitude,
        obs.longitude);
    auto& objects = chart.objects;
    for (int body = precise::kFirstBody; body <= precise::kLastBody; ++body) {
        ChartObject& object = objects[static_cast<std::size_t>(body)];
        const precise::Place place = precise::bodyPlace(site, body);
        object.rightAscension = place.rightAscension;
        object.declination = place.declination;
        // Replaces the two coordinates just written with the refracted ones, worked from the
        // body's horizontal place.
        if (refraction) refract(site, place.horizontal, object.rightAscension, object.declination);
    }
    // Kept for the later calls: settling and projecting the stars must use the very site the
    // bodies were placed for.
    chart.preciseSite = site;
    // Unrefracted, the chart pass places the stars from the site itself and
    // their apparent places wait until something asks for them.
    chart.stars = refraction ? StarPlaces::ofDate : StarPlaces::fromSite;
    if (refraction) {
        for (int i = kFirstStar; i <= kObjectCount; ++i) {
            const auto index = static_cast<std::size_t>(i);
            const AstroObject& star = catalogue.astro[index];
            // Refraction depends on each star's altitude, so the stars cannot wait here as they do
            // in the unrefracted case; each is written at once.
            refract(site, precise::starAltAz(site, star.rightAscension, star.declination),
                    objects[index].rightAscension, objects[index].declination);
        }
    }
    time.siderealAngle = site.localSidereal;
    // Objects 1 and 2 are the Moon and the Sun; the phase comes from their right ascensions as now
    // stored, refracted ones included, so this must follow the loop over the bodies.
    return computeMoonPhase(objects[1].rightAscension, objects[2].rightAscension);
}

void settleStarPlaces(ChartState& chart) {
    // Makes repeated calls harmless, and leaves refracted places from being overwritten by
    // unrefracted ones.
    if (chart.stars != StarPlaces::fromSite) return;
    for (int i = kFirstStar; i <= kObjectCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        ChartObject& object = chart.objects[index];
        precise::starApparent(chart.preciseSite, chart.catalogueDirections[index],
                              object.rightAscension, object.declination);
    }
    // Marked only after the whole loop, when every star has its place.
    chart.stars = StarPlaces::ofDate;
}

void settlePreciseStars(Program& program) { settleStarPlaces(program.chart); }

void projectPreciseStars(const ChartState& chart, int firstStar, ProjectionJob* jobs,
                         std::size_t count) {
    // The vectors and the jobs advance together: jobs[0] takes firstStar, jobs[1] the next.
    // firstStar + count may not exceed kObjectCount + 1, and the vectors must already be filled.
    precise::projectStars(chart.preciseSite,
                          chart.catalogueDirections.data() + static_cast<std::size_t>(firstStar),
                          jobs, count);
}

void printPreciseMark(Platform& io) { io.printLineAt(16, 63, "CIELO PRECISO"); }

std::string classicForTheYearNote() {
    return "CIELO PRECISO SOLO DE " + std::to_string(static_cast<int>(precise::kPreciseFirstYear)) +
           " A " + std::to_string(static_cast<int>(precise::kPreciseLastYear)) +
           ": ESTA CARTA ES LA CLASICA. PULSA M: MENU";
}

void printClassicForTheYear(Platform& io) {
    // Thirteen blanks, the exact length of the mark that printPreciseMark writes at this spot.
    io.printLineAt(16, 63, std::string(13, ' '));
    std::string note = classicForTheYearNote();
    // With four-digit years the note has 74 characters, so five blanks are added; a text longer
    // than 79 would be cut. It has no accents, so bytes and columns agree.
    note.resize(79, ' ');  // over the whole idle prompt
    io.printAt(25, 1, note);
}

}  // namespace nv
