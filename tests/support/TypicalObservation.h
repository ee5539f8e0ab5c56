// The typical run's observation: 5 March 1988, 21 h 30 m solar time,
// 40 25 N, 3 41 W (Madrid), as the data entry leaves it. Shared by the test
// harness and the fuzz targets, which build without the test framework.
#pragma once

#include "ephemeris/Ephemeris.h"

namespace nv::test {

inline Observation madrid1988() {
    Observation obs;
    obs.day = 5;
    obs.month = 3;
    obs.year = 1988;
    obs.hour = 21;
    obs.minute = 30;
    obs.latitudeDegrees = 40;
    obs.latitudeMinutes = 25;
    obs.longitudeMinutes = 41;
    obs.longitude = 3 + 41.0 / 60;
    return obs;
}

// The same place at another date and solar time.
inline Observation madridAt(double day, double month, double year, double hour, double minute) {
    Observation obs = madrid1988();
    obs.day = day;
    obs.month = month;
    obs.year = year;
    obs.hour = hour;
    obs.minute = minute;
    return obs;
}

}  // namespace nv::test
