// The precise sky of one instant and place, from the time scales, the frames and the
// bodies of the precise sky.
#include "ephemeris/PreciseSky.h"

#include <cmath>

#include "ephemeris/FastTrig.h"
#include "ephemeris/PreciseBodies.h"

namespace nv::precise {

namespace {

Vector3 scaled(const Vector3& v, double k) { return {v[0] * k, v[1] * k, v[2] * k}; }

// Right ascension 0..2 pi and declination of a direction, by the batch's
// arctangent polynomial: two square roots and two divisions.
void toSpherical(const Vector3& v, double& rightAscension, double& declination) {
    const double across = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    const double length = std::sqrt(across * across + v[2] * v[2]);
    if (!(across > 0)) {
        rightAscension = 0;
        declination = v[2] > 0 ? kPi / 2 : (v[2] < 0 ? -kPi / 2 : 0);
        return;
    }
    const double inverse = 1 / across;
    const double a = fasttrig::zenithAngle(std::fabs(v[0]) * inverse, std::fabs(v[1]) * inverse);
    const double quadrant = v[0] < 0 ? kPi - a : a;
    rightAscension = v[1] < 0 ? kTwoPi - quadrant : quadrant;
    if (rightAscension >= kTwoPi) rightAscension = 0;
    const double inverseLength = 1 / length;
    const double d = fasttrig::zenithAngle(across * inverseLength, std::fabs(v[2]) * inverseLength);
    declination = v[2] < 0 ? -d : d;
}

// The geocentric position of a body in the true equator of date, AU.
Vector3 geocentricTrueOfDate(const Site& site, int body) {
    if (body == 1) {
        const MoonEcliptic moon = moonEcliptic(site.julianDayTt);
        const Vector3 u = trueEquatorialFromEcliptic(moon.longitude, moon.latitude, site.nutation,
                                                     site.meanObliquity);
        return scaled(u, moon.distanceKm / kAuKm);
    }
    static constexpr VsopBody kPlanets[5] = {VsopBody::Mercury, VsopBody::Venus, VsopBody::Mars,
                                             VsopBody::Jupiter, VsopBody::Saturn};
    const Vector3 g = body == 2 ? sunGeocentric(site.earthEcliptic)
                                : planetGeocentric(kPlanets[body - 3], site.julianDayTt,
                                                   site.earthEcliptic);
    const Vector3 apparent = aberrated(g, site.velocityOverC);
    return scaled(multiply(site.precessionNutation, apparent), lengthOf(g));
}

}  // namespace

double angleOf(double y, double x) {
    const double r = std::sqrt(x * x + y * y);
    if (!(r > 0)) return 0;
    const double a = fasttrig::zenithAngle(std::fabs(x) / r, std::fabs(y) / r);
    const double quadrant = x < 0 ? kPi - a : a;
    return y < 0 ? -quadrant : quadrant;
}

Site makeSite(double julianDayUt, double geodeticLatitude, double longitudeWestDegrees) {
    Site site;
    site.julianDayUt = julianDayUt;
    site.julianDayTt = terrestrialFromUniversal(julianDayUt);
    site.geodeticLatitude = geodeticLatitude;
    site.nutation = nutation(site.julianDayTt);
    site.meanObliquity = meanObliquity(site.julianDayTt);
    const double gast = greenwichMeanSidereal(julianDayUt, site.julianDayTt) +
                        equationOfEquinoxes(site.nutation, site.meanObliquity, site.julianDayTt);
    double last = std::fmod(gast - longitudeWestDegrees * kDegree, kTwoPi);
    if (last < 0) last += kTwoPi;
    site.localSidereal = last;
    site.precessionNutation = precessionNutationMatrix(site.julianDayTt, site.nutation);
    site.icrsToHorizon =
        multiply(horizonMatrix(site.localSidereal, geodeticLatitude), site.precessionNutation);
    const EclipticState earth = heliocentricState(VsopBody::Earth, site.julianDayTt);
    site.velocityOverC = scaled(eclipticJ2000ToEquatorial(earth.velocity), 1 / kLightAuPerDay);
    site.aberrationHorizon = multiply(site.icrsToHorizon, site.velocityOverC);
    site.aberrationOfDate = multiply(site.precessionNutation, site.velocityOverC);
    site.earthEcliptic = earth.position;
    site.observerAu = scaled(observerPosition(geodeticLatitude, site.localSidereal), 1 / kAuKm);
    return site;
}

Place bodyPlace(const Site& site, int body) {
    const Vector3 g = geocentricTrueOfDate(site, body);
    Place place;
    for (std::size_t i = 0; i < 3; ++i) place.trueOfDate[i] = g[i] - site.observerAu[i];
    place.distanceAu = lengthOf(place.trueOfDate);
    toSpherical(place.trueOfDate, place.rightAscension, place.declination);
    place.horizontal = altAzOf(place.trueOfDate, site.localSidereal, site.geodeticLatitude);
    return place;
}

double moonIlluminatedFraction(const Site& site) {
    const Vector3 moon = geocentricTrueOfDate(site, 1);
    const Vector3 sun = geocentricTrueOfDate(site, 2);
    const double moonDistance = lengthOf(moon);
    const double sunDistance = lengthOf(sun);
    const double cosElongation =
        (moon[0] * sun[0] + moon[1] * sun[1] + moon[2] * sun[2]) / (moonDistance * sunDistance);
    const double elongation = std::acos(std::fmax(-1.0, std::fmin(1.0, cosElongation)));
    // The phase angle at the Moon (48.3), then k = (1 + cos i) / 2 (48.1).
    const double phaseAngle = std::atan2(sunDistance * std::sin(elongation),
                                         moonDistance - sunDistance * std::cos(elongation));
    return (1 + std::cos(phaseAngle)) / 2;
}

AltAz starAltAz(const Site& site, double rightAscension, double declination) {
    return starAltAz(site, unitVector(rightAscension, declination));
}

AltAz starAltAz(const Site& site, const Vector3& u) {
    const Vector3 h = multiply(site.icrsToHorizon, u);
    const double north = h[0] + site.aberrationHorizon[0];
    const double east = h[1] + site.aberrationHorizon[1];
    const double up = h[2] + site.aberrationHorizon[2];
    AltAz result;
    result.altitude = angleOf(up, std::sqrt(north * north + east * east));
    double az = angleOf(east, north);
    if (az < 0) az += kTwoPi;
    result.azimuth = az;
    return result;
}

void starApparent(const Site& site, double rightAscension, double declination,
                  double& apparentRightAscension, double& apparentDeclination) {
    const Vector3 u = aberrated(unitVector(rightAscension, declination), site.velocityOverC);
    toSpherical(multiply(site.precessionNutation, u), apparentRightAscension, apparentDeclination);
}

void starApparent(const Site& site, const Vector3& u, double& apparentRightAscension,
                  double& apparentDeclination) {
    // The first-order aberration's u + v / c, turned: only its direction counts.
    const Matrix3& m = site.precessionNutation;
    const Vector3& b = site.aberrationOfDate;
    const Vector3 w = {m[0][0] * u[0] + m[0][1] * u[1] + m[0][2] * u[2] + b[0],
                       m[1][0] * u[0] + m[1][1] * u[1] + m[1][2] * u[2] + b[1],
                       m[2][0] * u[0] + m[2][1] * u[1] + m[2][2] * u[2] + b[2]};
    toSpherical(w, apparentRightAscension, apparentDeclination);
}

void equatorialOfAltAz(const Site& site, const AltAz& place, double& rightAscension,
                       double& declination) {
    // (north, east, up) back to the true equator by the transposed turn.
    const double c = std::cos(place.altitude);
    const Vector3 h = {c * std::cos(place.azimuth), c * std::sin(place.azimuth),
                       std::sin(place.altitude)};
    const Matrix3 m = horizonMatrix(site.localSidereal, site.geodeticLatitude);
    const Vector3 v = {m[0][0] * h[0] + m[1][0] * h[1] + m[2][0] * h[2],
                       m[0][1] * h[0] + m[1][1] * h[1] + m[2][1] * h[2],
                       m[0][2] * h[0] + m[1][2] * h[1] + m[2][2] * h[2]};
    toSpherical(v, rightAscension, declination);
}

}  // namespace nv::precise
