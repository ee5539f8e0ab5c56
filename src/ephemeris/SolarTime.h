// From the clock to the answers of the data entry: the local mean solar time
// of a place from Universal Time, and an angle as whole degrees and minutes.
#pragma once

#include <cstdint>

namespace nv {

// A date of the Gregorian calendar (extended to every year, with a year 0)
// and a time of day.
struct CivilMoment {
    std::int64_t year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    double second = 0;  // 0 <= second < 60
};

// The local mean solar time at a longitude (degrees, east positive) for a
// moment of Universal Time: UT + longitude / 15 hours, to the nearest whole
// minute (half a minute rounds up), the date moved across midnight either way.
// The seconds of the result are 0.
CivilMoment localSolarTime(const CivilMoment& universal, double eastLongitude);

// Days from 1 January 1970 of a date, and back.
std::int64_t daysFromCivil(std::int64_t year, int month, int day);
void civilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day);

// An angle in degrees as a person types it: a sign, whole degrees and whole
// minutes of arc, rounded to the nearest minute (half a minute away from 0).
struct DegreesMinutes {
    bool negative = false;  // never for 0 degrees 0 minutes
    int degrees = 0;
    int minutes = 0;  // 0..59
};
DegreesMinutes toDegreesMinutes(double degrees);

}  // namespace nv
