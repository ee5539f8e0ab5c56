// Calendar arithmetic for the solar time of a place.
#include "ephemeris/SolarTime.h"

#include <cmath>

namespace nv {

namespace {

// Turns a date and time into one count of minutes since 1 January 1970, shifts it by the longitude
// and splits it back into date and clock. The two calendar functions are inverses that share a
// year starting in March and the offset 719468. Both rely on floorDiv, so dates before 1970 or
// before year 0 follow the same path.
constexpr std::int64_t kMinutesPerDay = 24 * 60;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // C++ division truncates towards zero, so an inexact negative quotient is lowered by one: -50
    // / 1440 gives -1, not 0.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

// The proleptic Gregorian calendar counted in eras of 400 years.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    // Gives the month starts 0, 31, 61 for March, April, May without a table.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing; the last term keeps day 146096 in year 399 instead
    // of 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

CivilMoment localSolarTime(const CivilMoment& universal, double eastLongitude) {
    // One degree is four minutes of time. 00:10 at longitude -15 gives -50, which ends as 23:10 of
    // the day before.
    const double minutesOfDay = universal.hour * 60.0 + universal.minute +
                                universal.second / 60.0 + eastLongitude * 4.0;
    const auto rounded = static_cast<std::int64_t>(std::floor(minutesOfDay + 0.5));
    const std::int64_t total =
        daysFromCivil(universal.year, universal.month, universal.day) * kMinutesPerDay + rounded;
    const std::int64_t days = floorDiv(total, kMinutesPerDay);
    const std::int64_t minutes = total - days * kMinutesPerDay;
    CivilMoment solar;
    civilFromDays(days, solar.year, solar.month, solar.day);
    solar.hour = static_cast<int>(minutes / 60);
    solar.minute = static_cast<int>(minutes % 60);
    solar.second = 0;
    return solar;
}

DegreesMinutes toDegreesMinutes(double degrees) {
    // Rounding before the split keeps the minutes below 60: 59.995 becomes 60 degrees 0 minutes.
    const double arcMinutes = std::floor(std::fabs(degrees) * 60.0 + 0.5);
    const auto whole = static_cast<long long>(arcMinutes);
    DegreesMinutes out;
    out.degrees = static_cast<int>(whole / 60);
    out.minutes = static_cast<int>(whole % 60);
    out.negative = degrees < 0 && whole != 0;
    return out;
}

}  // namespace nv
