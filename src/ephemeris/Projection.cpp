// The chart plane: an azimuthal equidistant projection of the sky above the
// horizon onto 10000 x 10000 units, zenith at (5000, 5000), horizon the circle
// of radius 5000, north up and east on the left; and its mapping to pixels.
#include <cmath>

#include "base/Numeric.h"
#include "ephemeris/Ephemeris.h"

namespace nv {

namespace {

constexpr double kHalfTurnQuarter = 1.5707963267948966;  // a right angle, to double precision
constexpr double kNeverRisesMargin = 1e-9;
constexpr double kNeverRises = kHalfTurnQuarter + kNeverRisesMargin;

}  // namespace

// Chart position of an object for the given sidereal angle and latitude.
// In: right ascension and declination of the object, the local sidereal angle
// and the latitude (radians). Out: chartX, chartY in 0..10000, at a distance of
// 10000 z / PI from (5000, 5000) for the zenith distance z; an object below the
// horizon sets chartX to kNotOnChart and leaves chartY as it was. An object exactly on
// the horizon counts as visible.
void projectObject(double rightAscension, double declination, double siderealAngle,
                   double latitudeRad, int& chartX, int& chartY) {
    DeclinationTrig dec;
    projectObject(projectionSite(siderealAngle, latitudeRad), rightAscension,
                  refresh(dec, declination), chartX, chartY);
}

ProjectionSite projectionSite(double siderealAngle, double latitudeRad) {
    ProjectionSite site;
    site.siderealAngle = siderealAngle;
    site.latitude = latitudeRad;
    site.sinLatitude = std::sin(latitudeRad);
    site.cosLatitude = std::cos(latitudeRad);
    return site;
}

// The projection itself, with the sines and cosines of the latitude (phi)
// and of the declination (delta) worked out by the caller, once per pass and
// once per declination: sinAlt = cos phi cos delta cos H + sin phi sin delta,
// z = ATN(cosAlt / sinAlt), cosAz = (sin delta - sin phi sinAlt) / (cos phi
// cosAlt), and the point at distance z from the centre in the azimuth's
// direction, mirrored to the left for H > PI. A batch runs each step for all
// its objects before the next one; every operation and its order are those
// of one object alone, so the results agree to the last bit.
// Reference: horizontal coordinates from the hour angle by spherical trigonometry.
void projectObjects(const ProjectionSite& site, ProjectionJob* jobs, std::size_t count) {
    ProjectionJob* const end = jobs + count;
    for (ProjectionJob* j = jobs; j != end; ++j) {
        // An object whose declination differs from the latitude by more than
        // a right angle never rises: its highest sinAlt, cos(phi - delta), is
        // below -1e-9, far beyond any rounding of the sum below, so the
        // answer is known without the hour angle.
        const double apart = std::fabs(site.latitude - j->declination->declination);
        j->pending = !(apart > kNeverRises && apart < 3 * kHalfTurnQuarter - kNeverRisesMargin);
        if (!j->pending) {
            j->chartX = kNotOnChart;
            continue;
        }
        double h = site.siderealAngle - j->rightAscension;
        h = h - 2 * basicInt(h / (2 * PI)) * PI;  // hour angle into 0..2 PI
        j->hourAngle = h;
    }
    for (ProjectionJob* j = jobs; j != end; ++j) {
        if (!j->pending) continue;
        const DeclinationTrig& dec = *j->declination;
        j->sinAlt = site.cosLatitude * dec.cosDeclination * std::cos(j->hourAngle) +
                    site.sinLatitude * dec.sinDeclination;
        if (j->sinAlt < 0) {
            j->chartX = kNotOnChart;
            j->pending = false;
        }
    }
    for (ProjectionJob* j = jobs; j != end; ++j) {
        if (!j->pending) continue;
        const double sinAlt = j->sinAlt;
        const double cosAlt = std::sqrt(std::fabs(1 - sinAlt * sinAlt));
        j->zenithDistance = sinAlt == 0 ? PI / 2 : atn(cosAlt / sinAlt);
    }
    for (ProjectionJob* j = jobs; j != end; ++j) {
        if (!j->pending) continue;
        const DeclinationTrig& dec = *j->declination;
        const double sinAlt = j->sinAlt;
        const double z = j->zenithDistance;
        const double cosAlt = std::sqrt(std::fabs(1 - sinAlt * sinAlt));
        double k = site.cosLatitude * cosAlt;
        if (k == 0) k = 1e-07;  // at the zenith the azimuth is undefined and z is 0
        const double cosAz = (dec.sinDeclination - site.sinLatitude * sinAlt) / k;
        const double sinAz = std::sqrt(std::fabs(1 - cosAz * cosAz));
        int x = cint((sinAz * z / PI + 0.5) * 10000);
        const int y = cint((cosAz * z / PI + 0.5) * 10000);
        if (j->hourAngle > PI) x = 10000 - x;  // east of the meridian: left half
        j->chartX = x;
        j->chartY = y;
    }
}

void projectObject(const ProjectionSite& site, double rightAscension, const DeclinationTrig& dec,
                   int& chartX, int& chartY) {
    ProjectionJob job{};
    job.rightAscension = rightAscension;
    job.declination = &dec;
    job.chartX = chartX;
    job.chartY = chartY;
    projectObjects(site, &job, 1);
    chartX = job.chartX;
    chartY = job.chartY;
}

// Pixel position of a chart position. In: chart units and the pixels per chart
// unit across. Out: x = horizontalScale x X, y = 190 - 0.019 x Y (floats).
ScreenPoint toScreen(double chartX, double chartY, double horizontalScale) {
    ScreenPoint p;
    p.x = horizontalScale * chartX;
    p.y = 190 - verticalScale * chartY;
    return p;
}

}  // namespace nv
