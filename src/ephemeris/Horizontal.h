// Altitude and azimuth of an object by the chart projection's own steps.
#pragma once

#include "ephemeris/Ephemeris.h"

namespace nv {

// The horizontal coordinates behind projectObject's chart position, by the
// same steps: visible as projectObject decides it; the zenith distance z
// (radians, the chart distance from the centre is 10000 z / PI), the
// altitude PI / 2 - z, and the azimuth from north through east (0..2 PI).
struct HorizontalPlace {
    bool visible = false;
    double zenithDistance = 0;
    double altitude = 0;
    double azimuth = 0;
};
HorizontalPlace horizontalPlace(double rightAscension, double declination, double siderealAngle,
                                double latitudeRad);

}  // namespace nv
