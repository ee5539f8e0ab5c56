// The time base of a chart: decimal solar time, days from the March equinox,
// Julian centuries since 1900 January 0.5, the local sidereal angle, the
// latitude in radians and the official clock time in Spain.
#include <cstddef>

#include "base/Numeric.h"
#include "ephemeris/TimeBase.h"

namespace nv {

namespace {

// The month of a date as an index into the month table (1..12).
std::size_t monthIndex(double month) {
    return static_cast<std::size_t>(cint(month));
}

constexpr std::size_t kMonthLengthBase = 12;  // entries 13..24 hold the month lengths

}  // namespace

// Days elapsed since 21 March, counted modulo 365 from the month table's offsets
// (21 March gives 365, 1 April 11), plus the longitude's fraction of a day.
// In: the date, longitude in degrees west positive. Out: about 1..366.
// Reference: mean Sun moving one turn in 365 days from the March equinox.
double computeEquinoxDays(const Observation& obs, const MonthTable& months) {
    return obs.day + months[monthIndex(obs.month)] + obs.longitude / 360;
}

// Local mean solar time in decimal hours. In: hour and minute as typed.
// Out: hours, 0..24 for typed values.
double mergeSolarTime(const Observation& obs) {
    return obs.hour + obs.minute / 60;
}

// Official clock time in Spain: Universal Time plus one hour, plus one more
// from April to September ("VERANO"), otherwise "INVIERNO".
// In: local mean solar time (hours), longitude (degrees, west positive), month 1..12.
// Out: hour 0..23, minute 0..59.
// A minute that rounds up to 60 is carried into the hour (minute 0, hour + 1,
// 23 going to 0), so the clock never shows 60 minutes.
OfficialTime computeOfficialTime(double solarHours, double longitude, double month) {
    OfficialTime result;
    double t = solarHours + 1 + longitude / 15;
    if (3 < month && month < 10) {
        result.seasonWord = "VERANO";
        t = t + 1;
    }
    int hour = saturatingInt(basicInt(t - 24 * basicInt(t / 24)));
    int minute = cint(60 * (t - basicInt(t)));
    if (minute >= 60) {
        minute -= 60;
        hour += 1;
    }
    // t - 24 INT(t / 24) can round up to exactly 24 for a t just below a
    // multiple of 24; the hour is kept on the clock face either way.
    result.officialHour = hour % 24;
    result.officialMinute = minute;
    return result;
}

// Latitude in radians, limited to -1.57..1.57 so that its cosine never vanishes.
// In: degrees and minutes as typed (the minutes carry the sign of the degrees).
double computeLatitudeRad(const Observation& obs) {
    double latitudeRad = degreesToRadians * (obs.latitudeDegrees + obs.latitudeMinutes / 60);
    if (latitudeRad > 1.57 || latitudeRad < -1.57) latitudeRad = sgn(latitudeRad) * 1.57;
    return latitudeRad;
}

// Julian centuries of 36525 days since 1900 January 0.5 UT.
// In: the date (Gregorian), local mean solar time in hours, longitude in degrees
// west positive, and the month table with February's length for the year.
// Out: T, about 0.9 for 1990. Reference: Gregorian day count, epoch JD 2415020.0.
double computeCenturies(const Observation& obs, double solarHours, const MonthTable& months) {
    const double y1 = obs.year - 1;
    const double d = obs.day + solarHours / 24 + obs.longitude / 360;
    const double a = basicInt(y1 / 100);
    double days = d + basicInt(36525 * y1 / 100 + 0.1) - 694023.5 - a + basicInt(a / 4) + 428;
    const std::size_t month = monthIndex(obs.month);
    for (std::size_t m = 1; m < month; ++m) days = days + months[kMonthLengthBase + m];
    return days / 36525;
}

// Local sidereal angle: the mean Sun's right ascension (one turn in 365 days
// from 21 March) plus its hour angle (15 degrees an hour from local noon).
// In: equinoxDays, local mean solar time in hours. Out: radians, not reduced.
double computeSiderealAngle(double equinoxDays, double solarHours) {
    return PI * equinoxDays / 182.5 + PI * (solarHours - 12) / 12;
}

// One step of a time-lapse: moves the solar time by the given hours and the
// centuries by as many hours of 1.1407711e-06 centuries; equinoxDays stays.
void advanceHours(TimeBase& time, double hours) {
    time.solarHours = time.solarHours + hours;
    time.centuries = time.centuries + hours * 1.1407711e-06;
}

}  // namespace nv
