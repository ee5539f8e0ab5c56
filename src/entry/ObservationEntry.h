// The data entry screen: date, local solar time, latitude and longitude.
#pragma once

#include "state/Program.h"

namespace nv {

// The years the data entry accepts: every body of the theory stays finite
// far beyond them, and the panel prints them, a time-lapse's year of
// roll-over included, within its columns.
inline constexpr double kFirstYear = -99999;
inline constexpr double kLastYear = 99999;

// Resets the shared state, asks for the four groups until each is accepted
// and leaves them in program.observation. The caller then draws the chart.
void enterObservation(Program& program);

// The reset of the shared state that every data entry starts with.
void resetForNewObservation(Program& program);

// The rule of each group on the values as typed: true when it is accepted.
// acceptDate first sets February's length in months for the year; the
// latitude and the longitude first give the minutes the sign of the degrees.
bool acceptDate(const Observation& obs, MonthTable& months);
bool acceptSolarTime(const Observation& obs);
bool acceptLatitude(Observation& obs);
bool acceptLongitude(Observation& obs, double degrees);

// True for a year divisible by 4 and not by 100, or divisible by 400; a year
// with a fraction is never a leap year.
bool isLeapYear(double year);

}  // namespace nv
