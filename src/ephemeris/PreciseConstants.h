// The constants of the precise sky: angles, epochs, the astronomical unit,
// the speed of light and the Earth's figure. Angles in radians.
#pragma once

namespace nv::precise {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;
inline constexpr double kDegree = kPi / 180;
inline constexpr double kArcsecond = kDegree / 3600;
inline constexpr double kJ2000 = 2451545.0;             // JD of 2000 January 1.5 TT
inline constexpr double kDaysPerCentury = 36525.0;
inline constexpr double kAuKm = 149597870.7;            // IAU 2012
inline constexpr double kLightAuPerDay = 173.1446326846693;
inline constexpr double kEarthRadiusKm = 6378.137;      // WGS84 equatorial radius
inline constexpr double kEarthFlattening = 1 / 298.257223563;

}  // namespace nv::precise
