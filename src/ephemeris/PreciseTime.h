// The precise sky's time: Julian days, the time scales (UT1, TT and Delta T),
// the Earth's rotation angle and sidereal time, the obliquity and the
// nutation. Pure functions of plain values in double precision.
#pragma once

#include "ephemeris/PreciseConstants.h"

namespace nv::precise {

// Julian day number of 0 h of a Gregorian calendar date (proleptic before 1582).
// In: year (astronomical, 0 = 1 BC), month 1..12, day 1..31.
// Result: JD, ends in .5. Reference: Meeus, Astronomical Algorithms, ch. 7
// (Example 7.a: 1957 October 4.81 = 2436116.31).
double julianDayOfDate(double year, double month, double day);

// Universal Time of a local mean solar time.
// In: the date's JD at 0 h, local mean solar time in hours, longitude in
// degrees WEST positive. Result: JD (UT1), solar time + longitude / 15 h later.
double universalFromSolar(double julianDay0h, double solarHours, double longitudeWestDegrees);

// The decimal year of a UT Julian day, for the polynomials of Delta T.
double decimalYear(double julianDayUt);

// Delta T = TT - UT1 in seconds. In: decimal year. Result: seconds (about
// 13.7 in 1800, -2.8 in 1900, 63.8 in 2000). Reference: Espenak & Meeus 2006,
// "Five Millennium Canon of Solar Eclipses", the polynomial expressions.
double deltaTSeconds(double year);

// Terrestrial Time of a UT1 Julian day: JD (TT).
double terrestrialFromUniversal(double julianDayUt);

// Earth rotation angle. In: JD (UT1). Result: radians, 0..2 pi.
// Reference: IERS Conventions 2010 eq. 5.15, ERFA eraEra00.
double earthRotationAngle(double julianDayUt);

// Greenwich mean sidereal time, IAU 2006. In: JD (UT1) and JD (TT).
// Result: radians, 0..2 pi. Reference: Capitaine et al. 2003/2005, ERFA eraGmst06.
double greenwichMeanSidereal(double julianDayUt, double julianDayTt);

// Mean obliquity of the ecliptic, IAU 2006. In: JD (TT). Result: radians
// (0.40909280 at J2000). Reference: Hilton et al. 2006, ERFA eraObl06.
double meanObliquity(double julianDayTt);

// Nutation in longitude and obliquity.
struct Nutation {
    double longitude = 0;  // delta psi, radians
    double obliquity = 0;  // delta epsilon, radians
};
// In: JD (TT). Result: radians, within +-0.0001. Reference: the IAU 1980
// series as given in Meeus ch. 22, table 22.A (Example 22.a: 1987 April 10
// 0h TD, delta psi = -3.788", delta epsilon = +9.443").
Nutation nutation(double julianDayTt);

// Equation of the equinoxes (apparent minus mean sidereal time). In: delta psi
// (radians), mean obliquity (radians), JD (TT). Result: radians, within
// +-0.00009. Reference: IERS Conventions 2003 eq. 5.33, ERFA eraEe06a, with
// the two largest complementary terms.
double equationOfEquinoxes(const Nutation& n, double meanObliquityRad, double julianDayTt);

}  // namespace nv::precise
