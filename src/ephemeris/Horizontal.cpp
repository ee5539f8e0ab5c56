// Altitude and azimuth of an object, from the same hour angle and spherical
// triangle as the chart projection, for lists of what is in the sky.
#include <cmath>
#include <numbers>

#include "base/Numeric.h"
#include "ephemeris/Horizontal.h"

namespace nv {

HorizontalPlace horizontalPlace(double rightAscension, double declination, double siderealAngle,
                                double latitudeRad) {
    const double phi = latitudeRad;
    double h = siderealAngle - rightAscension;
    h = h - 2 * basicInt(h / (2 * PI)) * PI;
    const double sinAlt =
        std::cos(phi) * std::cos(declination) * std::cos(h) + std::sin(phi) * std::sin(declination);
    HorizontalPlace place;
    if (sinAlt < 0) return place;
    place.visible = true;
    const double cosAlt = std::sqrt(std::fabs(1 - sinAlt * sinAlt));
    place.zenithDistance = sinAlt == 0 ? PI / 2 : atn(cosAlt / sinAlt);
    // The outputs are true angles; the program's PI only scales the chart.
    constexpr double pi = std::numbers::pi;
    place.altitude = pi / 2 - place.zenithDistance;
    double k = std::cos(phi) * cosAlt;
    if (k == 0) k = 1e-07;
    const double cosAz = (std::sin(declination) - std::sin(phi) * sinAlt) / k;
    const double sinAz = std::sqrt(std::fabs(1 - cosAz * cosAz));
    // The angle from north, 0..PI; objects west of the meridian (hour angle
    // up to PI) lie on the far side, 2 PI minus it.
    const double fromNorth = std::atan2(sinAz, cosAz);
    place.azimuth = h > PI ? fromNorth : 2 * pi - fromNorth;
    if (place.azimuth >= 2 * pi) place.azimuth -= 2 * pi;
    return place;
}

}  // namespace nv
