// The chart plane: an azimuthal equidistant projection of the sky above the
// horizon onto 10000 x 10000 units, zenith at (5000, 5000), horizon the circle
// of radius 5000, north up and east on the left; and its mapping to pixels.
#include <cmath>

#include "ephemeris/Ephemeris.h"
#include "ephemeris/Numeric.h"

namespace nv {

// Chart position of an object for the given sidereal angle and latitude.
// In: right ascension and declination of the object, the local sidereal angle
// and the latitude (radians). Out: chartX, chartY in 0..10000, at a distance of
// 10000 z / PI from (5000, 5000) for the zenith distance z; an object below the
// horizon sets chartX to -5 and leaves chartY as it was. An object exactly on
// the horizon counts as visible.
// Reference: horizontal coordinates from the hour angle by spherical trigonometry.
void projectObject(double rightAscension, double declination, double siderealAngle,
                   double latitudeRad, int& chartX, int& chartY) {
    const double phi = latitudeRad;
    double h = siderealAngle - rightAscension;
    h = h - 2 * basicInt(h / (2 * PI)) * PI;  // hour angle into 0..2 PI
    const double delta = declination;
    const double sinAlt =
        std::cos(phi) * std::cos(delta) * std::cos(h) + std::sin(phi) * std::sin(delta);
    if (sinAlt < 0) {
        chartX = -5;
        return;
    }
    const double cosAlt = std::sqrt(std::fabs(1 - sinAlt * sinAlt));
    const double z = sinAlt == 0 ? PI / 2 : atn(cosAlt / sinAlt);
    double k = std::cos(phi) * cosAlt;
    if (k == 0) k = 1e-07;  // at the zenith the azimuth is undefined and z is 0
    const double cosAz = (std::sin(delta) - std::sin(phi) * sinAlt) / k;
    const double sinAz = std::sqrt(std::fabs(1 - cosAz * cosAz));
    int x = cint((sinAz * z / PI + 0.5) * 10000);
    const int y = cint((cosAz * z / PI + 0.5) * 10000);
    if (h > PI) x = 10000 - x;  // east of the meridian: left half
    chartX = x;
    chartY = y;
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
